/*
 * Renders a camera at a multiple of its size into an off-screen target, reads the pixels back and
 * writes them as a PNG. Both named saves go through SaveInto, which calls RenderScreenshot and
 * stops with an empty path if that gives null. CaptureScreenshot instead leaves the writing to a
 * routine that saves the composed frame. DOTakeAllScreenshot shows the listed objects one at a
 * time and saves each through the camera path.
 */
#include "base/CameraTakeScreenShot.h"

#include <cstdlib>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

using engine::Debug;

namespace {

// Limit in pixels for either side of a shot, checked after scaling: at UpScale 4 a 1920-pixel side
// gives 7680 and passes, a 4097-pixel side gives 16388 and is refused.
constexpr int kMaxSide = 16384;

// Names come from object names too: keep them inside the chosen folder.
std::string SafeName(std::string name) {
    // Without separators the name stays one path component: "../a" becomes ".._a". The bare dot
    // names contain no separator and need their own test.
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    if (name == "." || name == "..") name = "_";
    return name;
}

engine::RenderSystem* Renderer() {
    engine::RenderSystem* rs = engine::RenderSystem::Current();
    if (!rs) Debug::LogError("CameraTakeScreenShot: no renderer (headless run); no picture taken");
    return rs;
}

}  // namespace

std::string CameraTakeScreenShot::DefaultFileName() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y.%m.%d.%H.%M.%S", &local);
    return std::string("SS-") + buf + ".png";
}

std::filesystem::path CameraTakeScreenShot::DesktopFolder() {
    if (const char* d = std::getenv("XDG_DESKTOP_DIR"); d && *d) return d;
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / "Desktop";
    return std::filesystem::current_path();
}

std::shared_ptr<engine::Texture> CameraTakeScreenShot::RenderScreenshot() {
    engine::Camera* cam = cameraMain.Get();
    if (!cam) {
        Debug::LogError("CameraTakeScreenShot: no camera to shoot");
        return nullptr;
    }
    engine::RenderSystem* rs = Renderer();
    if (!rs) return nullptr;
    const long w = static_cast<long>(cam->pixelWidth()) * UpScale, h = static_cast<long>(cam->pixelHeight()) * UpScale;
    if (UpScale < 1 || w > kMaxSide || h > kMaxSide) {
        Debug::LogError("CameraTakeScreenShot: cannot shoot at " + std::to_string(w) + "x" + std::to_string(h) +
                        " (UpScale " + std::to_string(UpScale) + ")");
        return nullptr;
    }
    auto target = std::make_shared<engine::RenderTexture>(static_cast<int>(w), static_cast<int>(h), 32);
    // The camera's own target is put back before the read result is checked, so a failed read also
    // leaves the camera as it was.
    auto previous = cam->targetTexture;
    cam->targetTexture = target;
    cam->Render();
    auto shot = std::make_shared<engine::Texture>(static_cast<int>(w), static_cast<int>(h));
    bool ok = rs->ReadTexture(*target, shot->mutablePixels());
    cam->targetTexture = previous;
    rs->ReleaseTexture(*target);
    if (!ok) {
        Debug::LogError("CameraTakeScreenShot: the shot could not be read back");
        return nullptr;
    }
    shot->Apply();
    return shot;
}

std::string CameraTakeScreenShot::SaveInto(const std::filesystem::path& folder, const std::string& fileName) {
    auto shot = RenderScreenshot();
    if (!shot) return {};
    const auto path = folder / SafeName(fileName.empty() ? DefaultFileName() : fileName);
    // Blended geometry leaves partial alpha in the target; a shot is an opaque picture.
    if (!engine::PngWriter::Write(path, shot->width(), shot->height(), shot->pixels(), true)) return {};
    Debug::Log("CameraTakeScreenShot: " + path.string());
    return path.string();
}

std::string CameraTakeScreenShot::SaveScreenshot(const std::string& fileName) {
    return SaveInto(DesktopFolder(), fileName);
}

std::string CameraTakeScreenShot::SaveScreenshotToPersistentData(const std::string& fileName) {
    return SaveInto(engine::World::Get().dataDir(), fileName);
}

std::string CameraTakeScreenShot::CaptureScreenshot() {
    if (!Renderer()) return {};
    // The name is fixed here so that the returned path matches the file even if the clock passes
    // into the next second before the frame ends.
    auto path = DesktopFolder() / DefaultFileName();
    StartRoutine(CaptureAtEndOfFrame(path));
    return path.string();
}

engine::Routine CameraTakeScreenShot::CaptureAtEndOfFrame(std::filesystem::path path) {
    co_await engine::EndOfFrame{};
    // The renderer is looked up again because it may have gone during the wait.
    if (auto* rs = engine::RenderSystem::Current()) rs->SaveFrame(path);
}

void CameraTakeScreenShot::SaveAllScreenshot() { StartRoutine(DOTakeAllScreenshot()); }

engine::Routine CameraTakeScreenShot::DOTakeAllScreenshot() {
    // A copy: the list may change while the shots wait for frames.
    const auto objects = gameObjects;
    for (const auto& shown : objects) {
        if (!shown) continue;
        shown->SetActive(true);
        // Comparing by object, not by position, keeps an object that is listed twice from being
        // switched off in its own turn.
        for (const auto& other : objects)
            if (other && !other.Is(shown.Get())) other->SetActive(false);
        co_await engine::EndOfFrame{};
        // The object may have been destroyed while the routine waited.
        if (!shown) continue;
        SaveScreenshot(shown->name() + ".png");
        co_await engine::EndOfFrame{};
    }
}
