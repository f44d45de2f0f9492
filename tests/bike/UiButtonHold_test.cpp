/*
 * Drives one on-screen hold button with simulated pointers and checks both its own pressed flag
 * and what the bike input reads from it. SetUp builds the canvas, event system, panel and button,
 * hooks two counters to the button's events and steps once before any pointer is sent. The tests
 * then enter, slide, lift, hide or cover, and compare the flag with the counters.
 */
#include <gtest/gtest.h>

#include "bike/BikeInput.h"
#include "bike/UiButton_TQX_Pro.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using engine::UiDriver;

namespace {

// The HUD's throttle as a hold button, driven through the event system as a finger or mouse would.
class UiButtonHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Screen::SetResolution(1080, 1920);
        root = engine::UiFactory::Canvas("HUD");
        es = engine::UiFactory::EventSystemObject();
        panel = engine::UiFactory::Stretched("panel", root);
        auto* image = engine::UiFactory::ImageNode("btnGas", panel, {200, 200}, {300, -600});
        button = image->gameObject()->AddComponent<UiButton_TQX_Pro>();
        button->onButtonDown.Add([this] { ++downs; });
        button->onButtonUp.Add([this] { ++ups; });
        input.AccelerateButton = button;
        tw.Step();
        // Taken in screen coordinates after the step, so the tests can hand it straight to the
        // event system.
        centre = UiDriver::ScreenCenter(button->gameObject());
    }

    testing_support::TestWorld tw;
    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
    engine::EventSystem* es = nullptr;
    UiButton_TQX_Pro* button = nullptr;
    TorquixBP_Pro::BikeInput input;
    engine::Vector2 centre{0.0f, 0.0f};
    int downs = 0, ups = 0;
};

TEST_F(UiButtonHoldTest, PointerEnterPressesAndExitReleases) {
    ASSERT_TRUE(UiDriver::PointerEnter("HUD/panel/btnGas")) << UiDriver::lastRefusal();
    EXPECT_TRUE(button->isPressed);
    EXPECT_TRUE(input.AccelerateHeld());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    ASSERT_TRUE(UiDriver::PointerExit("HUD/panel/btnGas"));
    EXPECT_FALSE(button->isPressed);
    EXPECT_FALSE(input.AccelerateHeld());
    EXPECT_EQ(ups, 1);
}

TEST_F(UiButtonHoldTest, AFingerThatSlidesOnPressesAndOneThatSlidesOffReleases) {
    // The button is 200 wide, so half of it is 100; 400 to the left is well past its edge.
    const engine::Vector2 beside = centre + engine::Vector2{-400.0f, 0.0f};
    es->PointerDown(0, beside);
    EXPECT_FALSE(button->isPressed) << "a touch elsewhere does nothing";
    es->PointerMove(0, centre);
    EXPECT_TRUE(button->isPressed) << "sliding onto the button presses it, no pointer-down needed";
    es->PointerMove(0, beside);
    EXPECT_FALSE(button->isPressed);
    // This second slide on makes downs 2. The earlier slide off gave the first up, and the lift
    // below gives the second.
    es->PointerMove(0, centre);
    es->PointerUp(0, centre);
    EXPECT_FALSE(button->isPressed) << "lifting the finger releases";
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
}

TEST_F(UiButtonHoldTest, HidingTheHudWhileHeldReleasesSilently) {
    ASSERT_TRUE(UiDriver::PointerEnter("HUD/panel/btnGas"));
    // The parent is switched off, not the button itself, so the button must let go when its
    // hierarchy goes inactive. A hold that survived this would keep the throttle open behind the
    // popup.
    panel->SetActive(false);  // a popup takes the screen
    EXPECT_FALSE(button->isPressed);
    EXPECT_FALSE(input.AccelerateHeld());
    EXPECT_EQ(ups, 0) << "no release event on disable";
    panel->SetActive(true);
    tw.Step();
    EXPECT_FALSE(button->isPressed) << "showing it again does not press it";
}

TEST_F(UiButtonHoldTest, SomethingOnTopStopsThePress) {
    auto* popup = engine::UiFactory::Stretched("popup", root);
    // The image gives the popup something for the pointer to hit.
    popup->AddComponent<engine::Image>();
    tw.Step();
    EXPECT_FALSE(UiDriver::PointerEnter("HUD/panel/btnGas"));
    EXPECT_EQ(UiDriver::lastRefusal(), "blocked by HUD/popup");
    EXPECT_FALSE(button->isPressed);
    EXPECT_EQ(downs, 0);
}

}  // namespace
