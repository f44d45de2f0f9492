/*
 * Turns command-line switches into render options and then into the world's render and audio
 * systems. RegisterOptions gives AppHooks the handlers that fill the shared options object and the
 * screenshot path, so parsing has to fall between it and Start, which reads both. Finish asks the
 * current RenderSystem to save the frame, so it must run while that system still exists.
 */
#include "platform/render/WindowApp.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/app/AppHooks.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/render/TextMeasure.h"

namespace engine {
namespace {

std::string g_screenshot;
bool g_headless = true;

// The whole string must be a decimal number from 64 to 16384: "800" is stored, while "800px" stops
// before the end, "32" is too small and an empty string has no digits. A refused value leaves out
// untouched.
bool ParseSize(const std::string& v, int& out) {
    int n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < 64 || n > 16384) return false;
    out = n;
    return true;
}

}  // namespace

// Built on the first call, so the option handlers and Start share one object without depending on
// initialization order across source files.
RenderOptions& WindowApp::options() {
    static RenderOptions o;
    return o;
}

void WindowApp::RegisterOptions() {
    static bool done = false;
    if (done) return;
    done = true;
    AppHooks::AddOption({"--width", "PIXELS", "window width (default 1280)",
                         [](const std::string& v) { return ParseSize(v, options().width); }});
    AppHooks::AddOption({"--height", "PIXELS", "window height (default 720)",
                         [](const std::string& v) { return ParseSize(v, options().height); }});
    AppHooks::AddOption({"--fullscreen", "", "start full screen (F11 or Alt+Enter toggles)",
                         [](const std::string&) {
                             options().fullscreen = true;
                             return true;
                         }});
    AppHooks::AddOption({"--screenshot", "FILE", "write a PNG of the run's final frame (windowed runs)",
                         [](const std::string& v) {
                             if (v.empty()) return false;
                             g_screenshot = v;
                             return true;
                         }});
}

bool WindowApp::Start(World& world, bool headless) {
    g_headless = headless;
    // Before any scene: text is laid out with the font's metrics, window or not.
    static const bool measuring = TextMeasure::Install();
    (void)measuring;
    if (headless) {
        if (!g_screenshot.empty())
            std::fprintf(stderr, "motometro: --screenshot needs a window; no picture in a headless run\n");
        world.AdoptSystem(AudioSystem::CreateSilent());
        return true;
    }
    // Tried before any system is adopted, so a failed window leaves the world with neither device.
    auto rs = RenderSystem::Create(options());
    if (!rs) {
        std::fprintf(stderr, "motometro: cannot open a window with OpenGL 3.3 (is DISPLAY set?); "
                             "use --headless to run without one\n");
        return false;
    }
    world.AdoptSystem(std::move(rs));
    world.AdoptSystem(AudioSystem::CreateDevice());
    return true;
}

bool WindowApp::presenting() { return RenderSystem::Current() != nullptr; }

bool WindowApp::Finish() {
    // g_headless starts out true, so a Finish without a Start also counts as success.
    if (g_screenshot.empty() || g_headless) return true;
    auto* rs = RenderSystem::Current();
    if (!rs || !rs->SaveFrame(g_screenshot)) {
        std::fprintf(stderr, "motometro: cannot write the screenshot %s\n", g_screenshot.c_str());
        return false;
    }
    std::fprintf(stderr, "motometro: screenshot written to %s\n", g_screenshot.c_str());
    return true;
}

}  // namespace engine
