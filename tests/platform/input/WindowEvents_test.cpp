// Window events as SDL delivers them, under a virtual X server: keys reach Input, focus changes
// reach the application-paused callbacks (letting go of held keys), Escape and the close button quit.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "support/RenderXvfb.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Environment variable that splits the two roles of this test program. When set, the windowed
// tests run and the launcher skips; when unset, the reverse. This keeps the child run from
// launching another child.
constexpr const char* kChildFlag = "MOTOMETRO_WINDOW_EVENTS_CHILD";

class PauseRecorder : public Component {
public:
    // Keeps each call in order, so a repeated or missing notification shows up as well as a wrong
    // value.
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    std::vector<bool> calls;
};

// Only queues the event; Input sees it when the next Step handles the SDL queue. SDL copies the
// event on push, so a local is enough.
void PushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

class WindowEventsWindowed : public ::testing::Test {
protected:
    virtual bool scripted() const { return false; }
    void SetUp() override {
        if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs under Xvfb through WindowEvents.UnderXvfb";
        Input::Reset();
        ASSERT_TRUE(testing_support::AdoptHiddenWindow(tw, 64, 64, scripted())) << "no window under Xvfb";
        // Input's own system joins the world on first use; as in the game, after the window.
        Input::SetKey(KeyCode::F12, false);
        tw.Step();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever the window's creation queued
    }
    void TearDown() override { Input::Reset(); }
    testing_support::TestWorld tw;
};

TEST_F(WindowEventsWindowed, KeysReachInputAndFocusPausesAndResumes) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    tw.Step();
    PushKey(SDLK_UP, true);
    PushKey(SDLK_w, true);
    tw.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::UpArrow));
    EXPECT_TRUE(Input::GetKey(KeyCode::W));

    // No SDL_KEYUP is pushed for either key, so the released state checked below can only come
    // from the handling of the focus loss.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    tw.Step();
    EXPECT_EQ(recorder->calls, std::vector<bool>{true});
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow)) << "a key held when the window lost focus never sees its release";
    EXPECT_FALSE(Input::GetKey(KeyCode::W));

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    tw.Step();
    // Exactly one pause and one resume. Neither focus change counts as a request to quit.
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(tw.world().quitRequested());
}

TEST_F(WindowEventsWindowed, EscapeQuits) {
    PushKey(SDLK_ESCAPE, true);
    tw.Step();
    EXPECT_TRUE(tw.world().quitRequested());
}

TEST_F(WindowEventsWindowed, TheCloseButtonQuits) {
    SDL_Event e{};
    // The close button arrives as SDL_QUIT, a separate route from the Escape key but with the same
    // result.
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    tw.Step();
    EXPECT_TRUE(tw.world().quitRequested());
}

// A scripted ride in a window must ride as the headless one does: the player's keys, clicks and
// a look at another window reach nothing, while Escape and the close button still end it.
class WindowEventsScriptedWindowed : public WindowEventsWindowed {
protected:
    bool scripted() const override { return true; }
};

TEST_F(WindowEventsScriptedWindowed, ThePlayersInputAndFocusReachNothingButQuitsStillQuit) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    tw.Step();
    PushKey(SDLK_UP, true);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    click.button.x = 10;
    click.button.y = 10;
    SDL_PushEvent(&click);
    tw.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::UpArrow));
    EXPECT_FALSE(Input::GetMouseButton(0));

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    tw.Step();
    EXPECT_TRUE(recorder->calls.empty()) << "the scripted run was paused";
    EXPECT_FALSE(tw.world().applicationPaused());

    PushKey(SDLK_ESCAPE, true);
    tw.Step();
    EXPECT_TRUE(tw.world().quitRequested());
}

TEST(WindowEvents, UnderXvfb) {
    if (std::getenv(kChildFlag)) GTEST_SKIP() << "this is the child run";
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::ExpectWindowedTestsPass(kChildFlag, "WindowEventsWindowed.*:WindowEventsScriptedWindowed.*", 4);
}

}  // namespace
