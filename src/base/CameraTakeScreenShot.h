#pragma once
// Developer shots: a camera drawn at a multiple of its resolution into PNG files on the desktop
// or in the data folder. Needs the window's renderer; headless runs write nothing and say so.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/time/Routine.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

class CameraTakeScreenShot : public engine::Component {
public:
    int UpScale = 4;
    engine::Ref<engine::Camera> cameraMain;
    std::vector<engine::Ref<engine::GameObject>> gameObjects;

    // cameraMain drawn into a new texture of UpScale times its pixel size (first row at the
    // bottom). Null, logged, without a camera or a renderer.
    std::shared_ptr<engine::Texture> RenderScreenshot();
    // Each returns the path written, or an empty string (logged) when nothing was written. An
    // empty name means DefaultFileName().
    std::string SaveScreenshot(const std::string& fileName);
    std::string SaveScreenshotToPersistentData(const std::string& fileName);
    // The screen as composed at the end of this frame, into the desktop folder; the file is
    // written after this returns. Empty (logged) without a renderer.
    std::string CaptureScreenshot();
    // One shot per object of gameObjects, each shown alone.
    void SaveAllScreenshot();
    engine::Routine DOTakeAllScreenshot();

    // "SS-yyyy.MM.dd.HH.mm.ss.png" in local time.
    static std::string DefaultFileName();
    // $XDG_DESKTOP_DIR, else ~/Desktop, else the working folder.
    static std::filesystem::path DesktopFolder();

private:
    std::string SaveInto(const std::filesystem::path& folder, const std::string& fileName);
    engine::Routine CaptureAtEndOfFrame(std::filesystem::path path);
};
