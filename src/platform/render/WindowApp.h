#pragma once
// The executable's devices: the window (with its options --width, --height, --fullscreen and
// --screenshot) and the audio output. Headless runs get no window, no GL context and the
// silent audio device.
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace engine {

class WindowApp {
public:
    // Adds the window's command-line options (once).
    static void RegisterOptions();
    // Opens the window and the audio device into the world; false (logged) when a window was
    // wanted and none could be opened.
    static bool Start(World& world, bool headless);
    // A window presents frames; its buffer swap paces the loop.
    static bool presenting();
    // After the last frame: writes the --screenshot file of the final frame. False when one was
    // asked for and could not be written.
    static bool Finish();
    static RenderOptions& options();
};

}  // namespace engine
