#pragma once
// A view into the world. Cameras draw in ascending depth (stacking: a later camera that clears
// only depth draws over an earlier one), into their viewport rectangle of the screen or into
// their target texture. Matrices follow the engine's left-handed frame; the renderer maps them
// onto the GPU's conventions.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // normalised viewport
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;  // layers drawn
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null if none.
    static Camera* main();
    // Enabled cameras, lowest depth first (enable order within one depth).
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    // Screen pixels (origin lower left) and z = distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;

    // Draws this camera now into its target texture (no-op without a renderer).
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
};

}  // namespace engine
