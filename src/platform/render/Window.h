#pragma once
// The SDL2 window and its OpenGL 3.3 core context. PollEvents routes keys to Input, mouse and
// touches to the UI event system, focus changes to the application-paused callbacks, and the
// close button or Escape to a clean quit. A scripted run keeps only the quits (and the size).
#include <map>
#include <memory>
#include <string>

#include "platform/render/RenderSystem.h"

namespace engine {

class Window {
public:
    // Null, with an error line, when SDL video, the window or the context cannot be made.
    static std::unique_ptr<Window> Open(const RenderOptions& options);
    ~Window();

    void PollEvents();
    void Swap();
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // GL calls are queued to the driver's own thread (Mesa's threaded dispatch).
    bool threadedGl() const { return threadedGl_; }

private:
    Window() = default;
    void UpdateSize();
    int Finger(long long fingerId, bool create);
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool threadedGl_ = false;
    bool scripted_ = false;
    std::map<long long, int> fingers_;
};

}  // namespace engine
