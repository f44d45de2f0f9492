/*
 * Follows the rider's input from its sources to the bike: HUD buttons, the keyboard and timed
 * scripts. The first tests press buttons and keys by hand and ask BikeInput what is held; the
 * parser test feeds it good and bad lines. The last runs the whole game twice with one script and
 * compares the summaries it prints.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "BikeFixture.h"
#include "bike/BikeInputScript.h"
#include "bike/UiButton_TQX_Pro.h"
#include "support/Process.h"

using TorquixBP_Pro::BikeInput;
using TorquixBP_Pro::BikeInputScript;

TEST(UiButtonTest, PressedOnEnterReleasedOnExitAndSilentlyOnDisable) {
    testing_support::TestWorld tw;
    engine::Input::Reset();
    auto* go = engine::GameObject::Create("btnGas");
    auto* button = go->AddComponent<UiButton_TQX_Pro>();
    int downs = 0, ups = 0;
    button->onButtonDown.Add([&] { ++downs; });
    button->onButtonUp.Add([&] { ++ups; });
    BikeInput input;
    input.AccelerateButton = button;
    tw.Step();

    engine::PointerEventData data;
    button->OnPointerEnter(data);
    EXPECT_TRUE(button->isPressed);
    EXPECT_TRUE(input.AccelerateHeld());
    button->OnPointerExit(data);
    EXPECT_FALSE(button->isPressed);
    EXPECT_FALSE(input.AccelerateHeld());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);

    button->OnPointerEnter(data);
    // Disabling clears the press but raises no event, so the count of ups stays at 1.
    go->SetActive(false);  // a popup hides the HUD while held
    EXPECT_FALSE(button->isPressed);
    EXPECT_EQ(ups, 1);
    engine::Destroy(go);
    // The input still refers to the button, and the step lets the destruction take effect.
    tw.Step();
    EXPECT_FALSE(input.AccelerateHeld());  // a destroyed button reads as absent
}

TEST(BikeInputTest, ArrowsAndWasdBothDrive) {
    testing_support::TestWorld tw;
    engine::Input::Reset();
    BikeInput input;
    engine::Input::SetKey(engine::KeyCode::W, true);
    engine::Input::SetKey(engine::KeyCode::LeftArrow, true);
    tw.Step();
    EXPECT_TRUE(input.AccelerateHeld());
    EXPECT_TRUE(input.LeftHeld());
    EXPECT_FALSE(input.RightHeld() || input.ReverseHeld() || input.HandBrakeHeld() || input.WheelieHeld());
    engine::Input::Reset();
}

TEST(BikeInputScriptTest, ParsesGoodLinesAndSkipsBadOnesWithAWarning) {
    testing_support::TestWorld tw;
    const auto entries = BikeInputScript::Parse(
        "# warm-up\n"
        "0 press accelerate\n"
        "\n"
        "2.5 release accelerate\n"
        "1 press nitro\n"
        "x press left\n"
        "3 hold left\n"
        "3 press sideways\n"
        "-1 press left\n"
        "4 press left extra\n");
    // Comment and blank lines pass without a warning. The five bad ones have a time that is no
    // number, an unknown verb, an unknown action, a negative time and a word too many.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].action, BikeInputScript::Action::Accelerate);
    EXPECT_EQ(entries[1].action, BikeInputScript::Action::Nitro);  // sorted by time
    EXPECT_DOUBLE_EQ(entries[2].time, 2.5);
    EXPECT_FALSE(entries[2].press);
    EXPECT_EQ(tw.log().Count("Input script line"), 5u);
}

namespace {
// Returns the output from the summary onwards, or an empty string when the run printed none.
std::string RunGame(const std::string& args) {
    const std::string out = testing_support::RunGame(args).output;
    auto at = out.find("summary:");
    return at == std::string::npos ? std::string() : out.substr(at);
}
// Reads one value from the summary: "speed" in " speed=120 gear=4" gives "120". The leading space
// keeps a key from matching the end of a longer one, and the 2 skips that space and the equals
// sign. A missing key gives an empty string.
std::string Field(const std::string& line, const std::string& key) {
    auto at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    auto start = at + key.size() + 2;
    return line.substr(start, line.find_first_of(" \n", start) - start);
}
}  // namespace

TEST(BikeRunTest, ScriptedThrottleRidesForwardAndRepeatsExactly) {
    testing_support::TempDir dir;
    const auto script = dir.path() / "throttle.txt";
    std::ofstream(script) << "0 press accelerate\n";
    const std::string args = "--headless --scene TestGround --seconds 10 --input " + script.string() + " --data-dir ";
    const std::string a = RunGame(args + (dir.path() / "a").string());
    // A data folder of its own, so nothing saved by the first run can change the second.
    const std::string b = RunGame(args + (dir.path() / "b").string());
    ASSERT_NE(a.find("summary:"), std::string::npos) << a;
    EXPECT_GT(std::stof(Field(a, "speed")), 100.0f);
    EXPECT_GT(std::stof(Field(a, "distance")), 100.0f);
    EXPECT_EQ(Field(a, "grounded"), "true");
    EXPECT_FALSE(Field(a, "gear").empty());
    EXPECT_EQ(Field(a, "state_hash"), Field(b, "state_hash"));
}
