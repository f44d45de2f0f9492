/*
 * Checks how raw key and button changes become per-frame input state. Setters only queue a change;
 * the next Step applies it and works out the held state and the down and up edges, which tests
 * then read back. That state is static and shared by the whole process, so the fixture resets it
 * on both sides of each test.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/TestWorld.h"

using engine::Input;
using engine::KeyCode;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    testing_support::TestWorld tw;
};

TEST_F(InputTest, PressIsDownForExactlyOneFrameAndHeldUntilRelease) {
    Input::SetKey(KeyCode::Space, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "a change waits for the next frame's input phase";
    tw.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    tw.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    Input::SetKey(KeyCode::Space, false);
    // The up edge follows the same rule as the down edge: it is set in the frame that applies the
    // release and gone in the one after.
    tw.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    tw.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, TapBetweenFramesStillReportsDownAndUp) {
    Input::SetKey(KeyCode::W, true);
    // Both changes reach the same frame. Keeping only the final state would lose the tap, so the
    // two edges are recorded separately while the key itself reads as released.
    Input::SetKey(KeyCode::W, false);
    tw.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingWithUpEdges) {
    Input::SetKey(KeyCode::A, true);
    // Mouse buttons count towards anyKey and are let go by ReleaseAll just as keys are.
    Input::SetMouseButton(0, true);
    tw.Step();
    EXPECT_TRUE(Input::anyKey());
    Input::ReleaseAll();
    tw.Step();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, ReleaseAllAlsoLetsGoOfPressesNotYetApplied) {
    tw.Step();
    // Down and focus lost in one batch of window events: a tap, not a key held for ever.
    Input::SetKey(KeyCode::LeftAlt, true);
    // The press is still queued at this point, so ReleaseAll has to cover pending presses as well
    // as keys already held.
    Input::ReleaseAll();
    tw.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftAlt));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftAlt));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftAlt));
    tw.Step();
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, AxesFromArrowsAndWasd) {
    struct Case {
        KeyCode key;
        const char* axis;
        float value;
    };
    // The last two rows check the zero cases: a key belonging to the other axis, and an axis name
    // that does not exist.
    const Case cases[] = {{KeyCode::RightArrow, "Horizontal", 1},  {KeyCode::D, "Horizontal", 1},
                          {KeyCode::LeftArrow, "Horizontal", -1},  {KeyCode::A, "Horizontal", -1},
                          {KeyCode::UpArrow, "Vertical", 1},       {KeyCode::W, "Vertical", 1},
                          {KeyCode::DownArrow, "Vertical", -1},    {KeyCode::S, "Vertical", -1},
                          {KeyCode::UpArrow, "Horizontal", 0},     {KeyCode::D, "NoSuchAxis", 0}};
    for (const Case& c : cases) {
        Input::SetKey(c.key, true);
        tw.Step();
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value) << c.axis << " key " << static_cast<int>(c.key);
        // Without this release and the Step after it, keys would carry over between rows: a held
        // RightArrow would cancel the later LeftArrow and give 0 instead of -1.
        Input::SetKey(c.key, false);
        tw.Step();
    }
    Input::SetKey(KeyCode::LeftArrow, true);
    Input::SetKey(KeyCode::RightArrow, true);
    tw.Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "opposite keys cancel";
}

TEST_F(InputTest, OutOfRangeKeysAndButtonsReadReleased) {
    // None, Count and button 7 are ignored when set as well as when read, so they do not make
    // anyKey true either.
    Input::SetKey(KeyCode::None, true);
    Input::SetKey(KeyCode::Count, true);
    Input::SetMouseButton(7, true);
    tw.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::anyKey());
}

}  // namespace
