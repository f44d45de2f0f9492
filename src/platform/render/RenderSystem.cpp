/*
 * Draws each frame into an off-screen target and copies it to the window at the end, so the
 * finished picture can still be read back after the swap. Render takes the texture cameras first,
 * then the screen cameras, post-processing and the canvas, adding up one set of statistics on the
 * way. The canvas borrows the scene renderer's texture cache and stream buffer, and the post pass
 * its stream. All GL work relies on the context of the window opened in Create.
 */
#include "platform/render/RenderSystem.h"

#include <chrono>
#include <ctime>

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/render/PngWriter.h"
#include "platform/render/PostProcessPass.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/time/Time.h"

namespace engine {
namespace {
RenderSystem* g_current = nullptr;

// Only differences between two readings mean anything. Seconds and nanoseconds are joined into one
// number: 2 s and 500000000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

struct RenderSystem::Impl {
    // Members are destroyed in reverse order, so the window has to stay the first one declared.
    std::unique_ptr<Window> window;
    SceneRenderer scene;
    CanvasRenderer canvas;
    PostProcessPass post;
    gl::Target frame;
    gl::TargetCache targets;
    unsigned vao = 0;
    RenderStats stats;
    // Set once the first frame has been presented and never cleared; until then ReadFrame refuses.
    bool composed = false;
};

RenderSystem::RenderSystem() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<RenderSystem> RenderSystem::Create(const RenderOptions& options) {
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    auto& im = *rs->impl_;
    im.window = Window::Open(options);
    if (!im.window) return nullptr;
    // The version comes as major times ten plus minor, so 3.3 is 33 and a 2.1 context is reported
    // as "2.1". It can only be asked once the window has made its context.
    int major = epoxy_gl_version();
    if (major < 33) {
        Debug::LogError("Renderer: OpenGL 3.3 is needed, the context offers " + std::to_string(major / 10) + "." +
                        std::to_string(major % 10));
        return nullptr;
    }
    gl::StreamBuffer::SetThreadedDriver(im.window->threadedGl());
    if (!im.scene.Init() || !im.canvas.Init() || !im.post.Init()) return nullptr;
    glGenVertexArrays(1, &im.vao);
    if (!im.frame.Resize(im.window->width(), im.window->height())) return nullptr;
    Debug::Log(std::string("Renderer: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
               std::to_string(im.window->width()) + "x" + std::to_string(im.window->height()));
    // Published last, so a Create that fails part way leaves Current as it was.
    g_current = rs.get();
    return rs;
}

RenderSystem* RenderSystem::Current() { return g_current; }

bool RenderSystem::threadedGl() const { return impl_->window && impl_->window->threadedGl(); }

RenderSystem::~RenderSystem() {
    if (g_current == this) g_current = nullptr;
    // The window (declared first) goes last, after the GL objects that live in its context.
    if (impl_->window) {
        impl_->frame.Release();
        if (impl_->vao) glDeleteVertexArrays(1, &impl_->vao);
    }
}

void RenderSystem::Input() { impl_->window->PollEvents(); }

// Ignores a camera without a target texture. Called outside Render, its draws are added to the
// last frame's statistics, which the next Render clears.
void RenderSystem::RenderCamera(Camera& camera) {
    auto& im = *impl_;
    if (!camera.targetTexture) return;
    if (gl::Target* t = im.targets.Get(camera.targetTexture)) im.scene.Draw(camera, *t, im.stats);
}

void RenderSystem::SceneUnloaded() { RenderSettings::Reset(); }

void RenderSystem::Render() {
    auto& im = *impl_;
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    im.stats = {};
    if (!im.frame.Resize(im.window->width(), im.window->height())) return;
    auto cameras = Camera::allCameras();
    // Texture targets first (minimap, shots), so screen cameras may show them.
    for (Camera* c : cameras)
        if (c->targetTexture) RenderCamera(*c);
    glBindFramebuffer(GL_FRAMEBUFFER, im.frame.fbo);
    glViewport(0, 0, im.frame.width, im.frame.height);
    bool any = false;
    for (Camera* c : cameras)
        if (!c->targetTexture) {
            im.scene.Draw(*c, im.frame, im.stats);
            any = true;
        }
    glBindFramebuffer(GL_FRAMEBUFFER, im.frame.fbo);
    // With no screen camera nothing has cleared the target, so the previous picture would stay
    // under the canvas.
    if (!any) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Runs before the canvas, so the interface is neither distorted nor recoloured.
    if (any && QualitySettings::PostProcessing()) im.post.Apply(im.frame, im.scene.stream(), im.stats);
    im.canvas.Draw(im.frame.width, im.frame.height, im.scene.textures(), im.scene.stream(), im.stats);
    // Submission ends here; the blit waits for the rasteriser (the CPU itself with Mesa's llvmpipe).
    im.stats.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    im.stats.submitCpuSeconds = ThreadCpuSeconds() - cpuStart;
    // Only colour is copied. SceneRenderer::Draw leaves the scissor test off, which matters
    // because a blit is clipped by it.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, im.frame.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, im.frame.width, im.frame.height, 0, 0, im.window->width(), im.window->height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    im.window->Swap();
    im.composed = true;
    // The caches are swept every 120 frames, about every two seconds at 60 frames per second.
    if (Time::frameCount() % 120 == 0) {
        im.scene.Sweep();
        im.targets.Sweep();
    }
}

bool RenderSystem::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    auto& im = *impl_;
    if (!im.composed) return false;
    width = im.frame.width;
    height = im.frame.height;
    return im.frame.Read(rgba);
}

bool RenderSystem::ReadTexture(const RenderTexture& texture, std::vector<uint8_t>& rgba) {
    gl::Target* t = impl_->targets.Find(&texture);
    return t && t->Read(rgba);
}

void RenderSystem::ReleaseTexture(const RenderTexture& texture) { impl_->targets.Release(&texture); }

bool RenderSystem::SaveFrame(const std::filesystem::path& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadFrame(rgba, w, h)) {
        Debug::LogError("Renderer: no frame to save to " + path.string());
        return false;
    }
    // Rows come from GL bottom first, hence the true; alpha is left out of the file by default.
    return PngWriter::Write(path, w, h, rgba, true);
}

void RenderSystem::SetFullscreen(bool on) { impl_->window->SetFullscreen(on); }
bool RenderSystem::fullscreen() const { return impl_->window->fullscreen(); }
int RenderSystem::width() const { return impl_->window->width(); }
int RenderSystem::height() const { return impl_->window->height(); }
const RenderStats& RenderSystem::stats() const { return impl_->stats; }
void RenderSystem::Finish() { glFinish(); }

}  // namespace engine
