/*
 * Finds the enabled cameras through a shared registry and turns a camera's transform and settings
 * into matrices, pixel sizes and projected points. OnEnable and OnDisable keep the registry
 * current, and main and allCameras read it. World points pass through the view matrix and then the
 * projection, whose aspect comes from the pixel size of the target texture or screen.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Screen.h"

namespace engine {

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry<Camera>::All()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry<Camera>::All())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::pixelWidth() const {
    int w = targetTexture ? targetTexture->width() : Screen::width();
    return std::max(1, static_cast<int>(w * Mathf::Clamp01(rect.width) + 0.5f));
}

int Camera::pixelHeight() const {
    int h = targetTexture ? targetTexture->height() : Screen::height();
    // At least 1, as aspect() divides by it; adding 0.5 rounds, so 801 * 0.5 gives 401.
    return std::max(1, static_cast<int>(h * Mathf::Clamp01(rect.height) + 0.5f));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(m);
}

glm::mat4 Camera::projectionMatrix() const {
    float n = std::max(1e-4f, nearClipPlane);
    // Keeps far beyond near, since equal planes would divide by zero in the projection.
    float f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        // orthographicSize is half the view's height: 5 at aspect 2 shows 20 by 10 units.
        float h = orthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad, aspect(), n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // A point level with a perspective camera has w near 0; it gets the viewport centre instead of
    // a division.
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, view.z};
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    int fullW = targetTexture ? targetTexture->width() : Screen::width();
    int fullH = targetTexture ? targetTexture->height() : Screen::height();
    // With rect.x and rect.width both 0.5, v.x = 0.5 on a 1920 pixel wide screen lands at 1440.
    return {(rect.x + v.x * rect.width) * fullW, (rect.y + v.y * rect.height) * fullH, v.z};
}

void Camera::Render() {
    if (auto* r = RenderSystem::Current()) r->RenderCamera(*this);
}

void Camera::OnEnable() { Registry<Camera>::Add(this); }
void Camera::OnDisable() { Registry<Camera>::Remove(this); }
// Covers destruction without OnDisable, which would leave a dangling pointer in the registry.
Camera::~Camera() { Registry<Camera>::Remove(this); }

}  // namespace engine
