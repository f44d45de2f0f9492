/*
 * Drives a small canvas with one button, both through presses by object path and through raw
 * pointer events, and checks what reaches the handlers. The fixture builds Root/panel/btnClaim
 * before each test, and its click counter is the shared evidence that a press went through or was
 * refused. The pointer tests talk to the event system by pointer id, so they also cover hover, the
 * held state, slider drags and input being switched off in the middle of a click.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The counters are never reset, so the tests compare running totals across gestures.
struct Probe : Component, IPointerEnterHandler, IPointerExitHandler {
    int enters = 0, exits = 0;
    void OnPointerEnter(PointerEventData&) override { ++enters; }
    void OnPointerExit(PointerEventData&) override { ++exits; }
};

class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        root = UiFactory::Canvas("Root");
        es = UiFactory::EventSystemObject();
        panel = UiFactory::Stretched("panel", root);
        btn = UiFactory::ButtonNode("btnClaim", panel);
        btn->onClick.Add([this] { ++clicks; }, "Claim");
        tw.Step();
    }
    testing_support::TestWorld tw;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    EventSystem* es = nullptr;
    Button* btn = nullptr;
    int clicks = 0;
};

}  // namespace

TEST_F(UiInputTest, PressRefusalsTable) {
    // An accepted press comes first, so that each refusal below can only come from the condition
    // its row sets.
    EXPECT_TRUE(UiDriver::Press("Root/panel/btnClaim"));
    EXPECT_EQ(clicks, 1);

    // The text in why is the exact refusal expected; for the missing object it also selects the
    // path that is pressed.
    struct Case {
        const char* why;
        std::function<void()> set, undo;
    };
    // Declared outside the table because one lambda creates it and another destroys it, both by
    // reference.
    GameObject* blocker = nullptr;
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    const Case cases[] = {
        {"inactive", [&] { panel->SetActive(false); }, [&] { panel->SetActive(true); }},
        {"not interactable", [&] { btn->interactable = false; }, [&] { btn->interactable = true; }},
        {"not interactable", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
        {"input is off", [&] { es->SetEnabled(false); }, [&] { es->SetEnabled(true); }},
        {"blocked by Root/blocker", [&] { blocker = UiFactory::Stretched("blocker", root); blocker->AddComponent<Image>(); },
         [&] { DestroyImmediate(blocker); }},
        {"no such object", [] {}, [] {}},
    };
    for (const auto& c : cases) {
        c.set();
        const char* path = std::string(c.why) == "no such object" ? "Root/panel/btnNope" : "Root/panel/btnClaim";
        EXPECT_FALSE(UiDriver::Press(path)) << c.why;
        EXPECT_EQ(UiDriver::lastRefusal(), c.why);
        // Without the undo, the next row would still meet this row's obstacle and could report the
        // wrong reason.
        c.undo();
    }
    EXPECT_EQ(clicks, 1);
    // A group that lets pointers through does not block; one that hides alpha does not either.
    auto* overlay = UiFactory::Stretched("overlay", root);
    overlay->AddComponent<Image>();
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    group->alpha = 0.0f;
    EXPECT_TRUE(UiDriver::Press("Root/panel/btnClaim"));
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, TouchReleaseSendsExitMouseKeepsHover) {
    auto* probe = btn->gameObject()->AddComponent<Probe>();
    const Vector2 centre = UiDriver::ScreenCenter(btn->gameObject());
    // Pointer 0 is a touch: it enters on the press itself, with no move before it.
    es->PointerDown(0, centre);
    EXPECT_EQ(probe->enters, 1);
    EXPECT_TRUE(btn->isPressed());
    es->PointerUp(0, centre);
    EXPECT_EQ(probe->exits, 1);
    EXPECT_EQ(clicks, 1);

    // Pointer -1 is the mouse: the move enters a second time, and the release adds a click but no
    // exit.
    es->PointerMove(-1, centre);
    es->PointerDown(-1, centre);
    es->PointerUp(-1, centre);
    EXPECT_EQ(probe->enters, 2);
    EXPECT_EQ(probe->exits, 1);
    EXPECT_EQ(clicks, 2);

    // Two fingers: one on the button, one elsewhere; lifting the other one leaves the button held.
    es->PointerDown(1, centre);
    es->PointerDown(2, {10, 10});
    es->PointerUp(2, {10, 10});
    EXPECT_TRUE(btn->isPressed());
    // Released away from the button: no click.
    es->PointerUp(1, {10, 10});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInputTest, ToggleAndSliderFromPointers) {
    auto* tgo = UiFactory::Node("toggle", panel, {100, 100}, {0, 300});
    tgo->AddComponent<Image>();
    auto* toggle = tgo->AddComponent<Toggle>();
    std::vector<bool> seen;
    toggle->onValueChanged.Subscribe([&](bool v) { seen.push_back(v); });
    EXPECT_TRUE(UiDriver::Press("Root/panel/toggle"));
    EXPECT_TRUE(UiDriver::Press("Root/panel/toggle"));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    auto* sgo = UiFactory::Node("slider", panel, {400, 40}, {0, -300});
    auto* slider = sgo->AddComponent<Slider>();
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    const Vector2 c = UiDriver::ScreenCenter(sgo);
    // The track is 400 wide and c is its middle, so +100 lies 300 from the left end: 300 / 400 of
    // 10 is 7.5.
    es->PointerDown(3, c + Vector2{100, 0});  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);    // 7.5 rounded half away from zero
    // The first move reaches the left end exactly and the second goes 50 beyond it, where the
    // value must stay at 0.
    es->PointerMove(3, c + Vector2{-200, 0});
    es->PointerMove(3, c + Vector2{-250, 0});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    es->PointerUp(3, c);
}

TEST_F(UiInputTest, AClickThatSwitchesInputOffEndsCleanlyAndInputComesBack) {
    // An input block from the click itself: the pointers are dropped only after the event.
    btn->onClick.Add([this] { es->SetEnabled(false); }, "Block");
    // Each pass clicks once and leaves input off, so it must be switched on again before the next
    // pointer id can press.
    for (int pointer : {1, 1000}) {
        SCOPED_TRACE(pointer);
        es->PointerDown(pointer, UiDriver::ScreenCenter(btn->gameObject()));
        es->PointerUp(pointer, UiDriver::ScreenCenter(btn->gameObject()));
        EXPECT_FALSE(es->isActiveAndEnabled());
        EXPECT_FALSE(es->IsPointerDown(pointer));
        es->SetEnabled(true);
    }
    EXPECT_EQ(clicks, 2);
    // Both listeners are still attached: this press is counted as the third click, then switches
    // input off again.
    EXPECT_TRUE(UiDriver::Press("Root/panel/btnClaim"));
    EXPECT_EQ(clicks, 3);
}
