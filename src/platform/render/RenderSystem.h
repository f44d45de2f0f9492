#pragma once
// The windowed renderer: an SDL2 window with an OpenGL 3.3 core context. Each frame it reads
// window events at the input phase and, at the render phase, draws every camera (depth order),
// the canvas over them, and presents. Headless runs never create one; then cameras and
// screenshots do nothing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace engine {

class Camera;
class RenderTexture;

struct RenderOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // A window that is never shown (benchmarks).
    bool hidden = false;
    // A scripted run: the script is the only player, so the window's keys, pointer, touches and
    // focus changes do not reach the game; Escape and the close button still end the run.
    bool scripted = false;
    std::string title = "Moto Metro";
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    // Time spent building and submitting the frame's draws, seconds: on the wall clock, and on
    // this thread's CPU clock (which a loaded machine's other work does not inflate).
    double submitSeconds = 0.0;
    double submitCpuSeconds = 0.0;
    // Of that, the time spent issuing the meshes' draw calls alone (no culling, sorting, canvas
    // or post-processing), on the wall clock.
    double meshDrawSeconds = 0.0;
    int meshDraws = 0;
};

class RenderSystem final : public System {
public:
    // Null, with an error line, when no window or context can be made.
    static std::unique_ptr<RenderSystem> Create(const RenderOptions& options);
    static RenderSystem* Current();
    ~RenderSystem() override;

    void Input() override;
    void Render() override;
    // Fog, ambient and sky belong to the scene that set them.
    void SceneUnloaded() override;

    // Draws one camera into its target texture now.
    void RenderCamera(Camera& camera);
    // Pixels of the last composed frame (or of a camera's target texture): RGBA rows, bottom
    // row first.
    bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    bool ReadTexture(const RenderTexture& texture, std::vector<uint8_t>& rgba);
    // Frees the texture's GPU target now (large one-off targets such as shots).
    void ReleaseTexture(const RenderTexture& texture);
    // Writes the last composed frame as a PNG.
    bool SaveFrame(const std::filesystem::path& path);

    void SetFullscreen(bool on);
    bool fullscreen() const;
    int width() const;
    int height() const;
    const RenderStats& stats() const;
    // Whether the driver really runs GL on a thread of its own (Mesa's threaded dispatch).
    bool threadedGl() const;
    // Waits for the GPU to finish (benchmarks).
    void Finish();

private:
    RenderSystem();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
