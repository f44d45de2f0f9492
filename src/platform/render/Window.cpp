/*
 * Opens the SDL window with its GL context and turns SDL's event queue into engine input. Open
 * builds everything in the order SDL needs, and the destructor takes it down in reverse.
 * PollEvents drains the queue, sending keys and mouse state to Input, pointer events to the UI
 * event system, and quit and pause to the World. Positions are converted to drawable pixels with
 * the origin at the lower left, using the size that UpdateSize keeps in step with Screen.
 */
#include "platform/render/Window.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <SDL2/SDL.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace engine {
namespace {

// The three ranges rely on both SDL and KeyCode numbering these keys in sequence: SDLK_c is SDLK_a
// + 2, so it maps to KeyCode::A + 2. Keys without a mapping give None, which PollEvents does not
// pass on.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// Mesa's threaded dispatch names its worker "gl0" (shown as "<program>:gl0").
bool DriverRunsGlThread() {
    // Each entry in this directory is one thread of the process, and its comm file holds the
    // thread's name. If the directory cannot be opened, the error code keeps the constructor from
    // throwing and the loop has nothing to visit, so the answer is false.
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "comm");
        std::string name;
        std::getline(in, name);
        if (name == "gl0" || (name.size() > 4 && name.compare(name.size() - 4, 4, ":gl0") == 0)) return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const RenderOptions& o) {
    // Mesa runs GL on a thread of its own when asked, so the game's thread only queues each
    // frame's commands. Mesa reads the setting when video starts, so it must be in place before
    // SDL opens the display; a setting already in the environment wins.
    setenv("mesa_glthread", "true", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(std::string("Window: no video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The constructor is private, so make_unique could not call it.
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                  o.height, flags);
    if (!w->window_) {
        Debug::LogError(std::string("Window: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
    if (!w->context_) {
        Debug::LogError(std::string("Window: no OpenGL 3.3 core context: ") + SDL_GetError());
        // Returning here destroys w, whose destructor closes the window and shuts video down.
        return nullptr;
    }
    // What the driver did, not what was asked: a driver that ignores the setting runs no GL thread.
    w->threadedGl_ = DriverRunsGlThread();
    // The swap interval applies to the current context, which SDL_GL_CreateContext has just made
    // current.
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    w->fullscreen_ = o.fullscreen;
    w->scripted_ = o.scripted;
    w->UpdateSize();
    return w;
}

// The context goes before the window it was made for, and the video subsystem goes last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
    // On a high-DPI display the drawable can have more pixels than the window has points, so the
    // drawable size is what rendering and layout must use.
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
    Screen::SetResolution(width_, height_);
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

// The flag changes only if SDL accepts the switch, so a failed attempt leaves fullscreen()
// truthful and the next toggle tries the same mode again.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    UpdateSize();
}

// Maps SDL's finger id to a small touch id that stays the same until the finger lifts. With
// touches 0, 1 and 2 down, lifting 1 frees that number and the next finger gets 1, while 2 keeps
// its own. Without create, an unknown finger gives -1.
int Window::Finger(long long id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free touch id, as touch screens number their touches.
    auto used = [&](int v) {
        for (auto& [k, x] : fingers_)
            if (x == v) return true;
        return false;
    };
    int n = 0;
    while (used(n)) ++n;
    fingers_[id] = n;
    return n;
}

void Window::PollEvents() {
    SDL_Event e;
    auto* es = EventSystem::current();
    auto pixel = [&](int x, int y) {
        // Window coordinates (top left, points) to pixels with the origin at the lower left.
        int ww = 1, wh = 1;
        SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
        // For a window of 800x600 points with a 1600x1200 drawable both scales are 2, so a click
        // at (100, 50) becomes (200, 1200 - 100) = (200, 1100). The max guards against dividing by
        // a zero window size.
        float sx = static_cast<float>(width_) / std::max(1, ww), sy = static_cast<float>(height_) / std::max(1, wh);
        return Vector2(x * sx, height_ - y * sy);
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: World::Get().Quit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat events are dropped, so holding F11 does not flip fullscreen back and
                // forth.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                SDL_Keycode k = e.key.keysym.sym;
                if (down && k == SDLK_ESCAPE) World::Get().Quit();
                if (down && (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    SetFullscreen(!fullscreen_);
                KeyCode code = MapKey(k);
                if (code != KeyCode::None && !scripted_) Input::SetKey(code, down);
                break;
            }
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events out of touches; they are skipped because the finger
                // events below already report the same contact, and the UI would otherwise get it
                // twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID || scripted_) break;
                Input::SetMousePosition(pixel(e.motion.x, e.motion.y));
                if (es) es->PointerMove(-1, pixel(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || scripted_) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // Left is 0, right is 1, and every other button counts as 2.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                Vector2 p = pixel(e.button.x, e.button.y);
                Input::SetMousePosition(p);
                Input::SetMouseButton(b, down);
                // Only the left button acts as a UI pointer. The mouse uses id -1, which cannot
                // clash with touch ids, as those start at 0.
                if (es && b == 0) {
                    if (down)
                        es->PointerDown(-1, p);
                    else
                        es->PointerUp(-1, p);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (scripted_) break;
                // Only a finger-down may claim an id; motion or release of a finger no longer in
                // the map is ignored.
                int id = Finger(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                // SDL gives finger positions as fractions of the window from its top left: (0.25,
                // 0.25) on a 1600x1200 drawable becomes (400, 900).
                Vector2 p(e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_);
                if (es) {
                    if (e.type == SDL_FINGERDOWN) es->PointerDown(id, p);
                    else if (e.type == SDL_FINGERMOTION) es->PointerMove(id, p);
                    else es->PointerUp(id, p);
                }
                // The id is freed after PointerUp has used it, ready for the next touch.
                if (e.type == SDL_FINGERUP) fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
                break;
            }
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                // Looking at another window pauses a player's game, never a script's ride.
                if (scripted_) break;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Key and button releases made while another window has focus may not arrive
                    // here, so held input is let go now rather than staying stuck down.
                    Input::ReleaseAll();
                    if (es) {
                        // Presses in progress are cancelled, not released, for each finger and
                        // then for the mouse. Clearing the map afterwards means a finger still on
                        // the screen stays ignored until it touches down again.
                        for (auto& [k, v] : fingers_) es->PointerCancel(v);
                        es->PointerCancel(-1);
                    }
                    fingers_.clear();
                    World::Get().SetApplicationPaused(true);
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) World::Get().SetApplicationPaused(false);
                break;
            default: break;
        }
    }
}

}  // namespace engine
