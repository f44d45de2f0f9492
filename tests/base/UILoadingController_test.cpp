/*
 * Drives the loading overlay and the toast through their static calls and checks fill, text, alpha
 * and the moment continuations run. Show fills the bar on unscaled time, runs its continuation and
 * then hides, while SetProgress moves the bar on scaled time and leaves the overlay up. Both share
 * one bar and one pending continuation, so a newer request or a Hide first settles the one that is
 * waiting. With frames of 1/32 s a fill takes 32 steps, and many tests step 33 to be past its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UILoadingController.h"
#include "base/UIToatsController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 32.0;

// Builds the overlay with three backgrounds. The container is a child of the controller's node,
// and it is the container, not that node, which the tests see switched on and off.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = UiFactory::Canvas("Root");
        Batch batch;
        auto* go = UiFactory::Stretched("loading", root);
        loading = go->AddComponent<UILoadingController>();
        container = UiFactory::Stretched("container", go);
        loading->container = container;
        loading->backgroundImg = UiFactory::ImageNode("bg", container);
        loading->fillImg = UiFactory::ImageNode("fill", container);
        loading->statusTxt = UiFactory::TextNode("status", container, "");
        for (int i = 1; i <= 3; ++i) loading->backgroundSprites.push_back({"bg" + std::to_string(i), "bg" + std::to_string(i)});
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }
    float Fill() { return loading->fillImg->fillAmount(); }
    void Steps(int n) { tw.StepFrames(n, kDt); }

    testing_support::TestWorld tw;
    UILoadingController* loading = nullptr;
    GameObject* container = nullptr;
};

}  // namespace

TEST_F(OverlayTest, ShowFillsInOneSecondRunsContinuationThenHides) {
    tw.Step();
    EXPECT_FALSE(container->activeSelf());
    bool upWhenRun = false;
    int runs = 0;
    // The continuation notes whether the overlay is still up, because it has to run before the
    // container is hidden and the fill goes back to 0.
    UILoadingController::Show(1.0f, [&] { ++runs; upWhenRun = container->activeSelf(); });
    EXPECT_TRUE(container->activeSelf());
    Steps(16);
    EXPECT_NEAR(Fill(), 0.5f, 1e-3f);
    Steps(16);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(upWhenRun);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(Fill(), 0.0f);
}

TEST_F(OverlayTest, AdOverlayRunsWhileTimeIsFrozenSplashBarWaits) {
    tw.Step();
    Time::SetTimeScale(0.0f);
    int paid = 0;
    UILoadingController::Show(1.0f, [&] { ++paid; });
    Steps(33);
    EXPECT_EQ(paid, 1);

    // Here the bar follows scaled time: 64 frozen steps (2 s) leave it at 0, and it moves only
    // once the scale is back at 1.
    UILoadingController::SetProgress(0.5f);
    Steps(64);
    EXPECT_EQ(Fill(), 0.0f);
    Time::SetTimeScale(1.0f);
    Steps(33);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

TEST_F(OverlayTest, ProgressStepsFromWhereTheBarStands) {
    tw.Step();
    std::vector<float> ends;
    int finished = 0;
    for (float p : {0.2f, 0.4f, 0.6f}) {
        UILoadingController::SetProgress(p);
        // A quarter of the way into each move the bar must already be past its last end, which a
        // restart from 0 would fail.
        Steps(8);
        EXPECT_GT(Fill(), ends.empty() ? 0.0f : ends.back());  // never back to 0
        Steps(25);
        ends.push_back(Fill());
    }
    UILoadingController::SetProgress(1.0f, [&] { ++finished; });
    Steps(33);
    EXPECT_EQ(ends, (std::vector<float>{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(Fill(), 1.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(container->activeSelf());  // the overlay stays up
}

TEST_F(OverlayTest, BackgroundsInTurnAndDots) {
    tw.Step();
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        // Each Show replaces the one before without a frame in between; the picture advances per
        // call, wraps after the third, and does not depend on an overlay finishing.
        UILoadingController::Show(5.0f);
        seen.push_back(loading->backgroundImg->spriteName());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"bg1", "bg2", "bg3", "bg1", "bg2"}));
    std::vector<std::string> dots;
    for (int s = 0; s < 4; ++s) {
        // Samples at 0.5, 1.5, 2.5 and 3.5 s, the middle of each second, because the dots change
        // once a second. The 5 s overlay is still up for all four.
        Steps(16);
        dots.push_back(loading->statusTxt->text());
        Steps(16);
    }
    EXPECT_EQ(dots, (std::vector<std::string>{"Loading... please wait! .", "Loading... please wait! ..",
                                              "Loading... please wait! ...", "Loading... please wait! ."}));

    // With an empty list there is no next picture to pick, so the one from the fifth call above
    // remains.
    loading->backgroundSprites.clear();
    UILoadingController::Show(1.0f);  // no backgrounds: the picture stays as it is
    EXPECT_EQ(loading->backgroundImg->spriteName(), "bg2");
}

TEST_F(OverlayTest, NewerRequestRunsThePendingContinuation) {
    tw.Step();
    std::vector<std::string> order;
    UILoadingController::Show(1.0f, [&] { order.push_back("reward"); });
    Steps(8);
    // The waiting continuation runs inside this call, not a frame later, so a reward is not lost
    // when another overlay takes over. The new fill then needs its own full second.
    UILoadingController::Show(1.0f, [&] { order.push_back("close"); });
    EXPECT_EQ(order, std::vector<std::string>{"reward"});
    EXPECT_TRUE(container->activeSelf());
    Steps(33);
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "close"}));
}

TEST_F(OverlayTest, SplashContinuationHidesAndHideRunsAPendingContinuationOnce) {
    tw.Step();
    int finished = 0;
    UILoadingController::SetProgress(1.0f, [&] {
        // Hide runs a pending continuation, and here it is called from within one. The count of 1
        // shows that the continuation is taken off before it runs; otherwise Hide would call it
        // again.
        UILoadingController::Hide();
        ++finished;
    });
    Steps(33);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(loading->isStart());

    // A Hide while an ad's overlay is filling still pays what was waiting on it.
    int paid = 0;
    UILoadingController::Show(1.0f, [&] { ++paid; });
    Steps(8);
    UILoadingController::Hide();
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(container->activeSelf());
    // Goes beyond the end of the cancelled fill, to show that its tween does not pay a second
    // time.
    Steps(40);
    EXPECT_EQ(paid, 1);
}

// The old continuation is run by the newer Show and itself calls Hide. That Hide belongs to the
// old request and must not close the overlay just being opened.
TEST_F(OverlayTest, SupersededContinuationThatHidesLeavesTheNewerOverlayUp) {
    tw.Step();
    std::vector<std::string> order;
    UILoadingController::SetProgress(0.6f, [&] {
        order.push_back("splash");
        UILoadingController::Hide();
    });
    Steps(8);
    UILoadingController::Show(1.0f, [&] { order.push_back("reward"); });
    EXPECT_EQ(order, std::vector<std::string>{"splash"});
    EXPECT_TRUE(container->activeSelf());
    EXPECT_TRUE(loading->isStart());
    Steps(16);
    EXPECT_NEAR(Fill(), 0.5f, 1e-3f);  // the newer overlay fills from empty
    EXPECT_TRUE(container->activeSelf());
    Steps(17);
    EXPECT_EQ(order, (std::vector<std::string>{"splash", "reward"}));
    EXPECT_FALSE(container->activeSelf());
}

TEST_F(OverlayTest, SplashBarAndDotsStandStillWhileFrozen) {
    tw.Step();
    loading->fillImg->SetFillAmount(0.0f);  // as the splash scene has it
    Time::SetTimeScale(0.0f);
    UILoadingController::SetProgress(0.4f);
    // About 3 s of frozen frames: neither the bar nor the dots may move.
    Steps(100);
    EXPECT_EQ(Fill(), 0.0f);
    EXPECT_EQ(loading->statusTxt->text(), "Loading... please wait! .");
    Time::SetTimeScale(1.0f);
    // 1.5 s of running time: the bar reached its target after 1 s, and the dots are in the middle
    // of their second step.
    Steps(48);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_EQ(loading->statusTxt->text(), "Loading... please wait! ..");
}

namespace {

// Sets up a toast whose layout group sits on the outer area and whose alpha belongs to the box
// inside it.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = UiFactory::Canvas("Root");
        Batch batch;
        auto* area = UiFactory::Stretched("toastArea", root);
        auto* group = area->AddComponent<VerticalLayoutGroup>();
        toast = area->AddComponent<UIToatsController>();
        toast->_uiContentVerticalLayoutGroup = group;
        auto* box = UiFactory::Node("box", area, {400, 80});
        toast->_canvasGroup = box->AddComponent<CanvasGroup>();
        toast->_toastText = UiFactory::TextNode("txt", box, "");
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }
    float Alpha() { return toast->_canvasGroup->alpha; }
    testing_support::TestWorld tw;
    UIToatsController* toast = nullptr;
};

}  // namespace

// The limit counts UTF-16 units and leaves out the added dots: 20 units pass unchanged, 21 are cut
// to 20 plus "...". The last case has 5 bytes but 4 units, so a byte count would cut it wrongly.
TEST_F(ToastTest, TruncatesByUtf16UnitsWithoutSplittingPairs) {
    EXPECT_EQ(UIToatsController::Truncate("Ads not available", 20), "Ads not available");
    EXPECT_EQ(UIToatsController::Truncate("12345678901234567890", 20), "12345678901234567890");
    EXPECT_EQ(UIToatsController::Truncate("123456789012345678901", 20), "12345678901234567890...");
    // 19 units then an emoji (2 units): the pair stays out whole.
    EXPECT_EQ(UIToatsController::Truncate("1234567890123456789\xF0\x9F\x8F\x8D!", 20), "1234567890123456789...");
    EXPECT_EQ(UIToatsController::Truncate("caf\xC3\xA9", 4), "caf\xC3\xA9");
}

TEST_F(ToastTest, FadesInHoldsFadesOutOnUnscaledTime) {
    tw.Step();
    // The fixture sets no padding; the controller has done so by the end of its first frame.
    EXPECT_EQ(toast->_uiContentVerticalLayoutGroup->padding.bottom, 20);
    Time::SetTimeScale(0.0f);
    UIToatsController::Show("Ads not available", 0.5f, ToastPosition::BottomCenter);
    EXPECT_EQ(toast->_uiContentVerticalLayoutGroup->childAlignment, TextAnchor::LowerCenter);
    EXPECT_EQ(toast->_toastText->text(), "Ads not available");
    // The 0.5 s is the length of each fade, 16 steps. Alpha then holds from step 16 to about 48
    // and is gone by 64, which the counts below follow: 8, 16, 47, 56 and 65.
    tw.StepFrames(8, 1.0 / 32);
    EXPECT_NEAR(Alpha(), 0.5f, 1e-3f);
    tw.StepFrames(8, 1.0 / 32);
    EXPECT_EQ(Alpha(), 1.0f);
    tw.StepFrames(31, 1.0 / 32);
    EXPECT_EQ(Alpha(), 1.0f);  // holding
    tw.StepFrames(9, 1.0 / 32);
    EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
    tw.StepFrames(9, 1.0 / 32);
    EXPECT_EQ(Alpha(), 0.0f);

    UIToatsController::Show("first", 0.5f, ToastPosition::TopLeft);
    tw.StepFrames(16, 1.0 / 32);
    UIToatsController::Show("second", 0.5f, ToastPosition::TopLeft);
    EXPECT_EQ(Alpha(), 0.0f);  // starts over
    UIToatsController::Dismiss();
    // Longer than a whole toast of about 2 s, so a fade that survived Dismiss would show up.
    tw.StepFrames(100, 1.0 / 32);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(OverlayTest, AContinuationThatOpensANewOverlayGetsAWholeOne) {
    tw.Step();
    std::vector<std::string> order;
    // Each continuation opens the next overlay while the previous one is still finishing, so the
    // hide that follows a continuation must tell its own overlay from a newer one.
    UILoadingController::Show(1.0f, [&] {
        order.push_back("first");
        UILoadingController::Show(1.0f, [&] {
            order.push_back("second");
            UILoadingController::Show(1.0f, [&] { order.push_back("third"); });
        });
    });
    Steps(33);
    ASSERT_EQ(order, std::vector<std::string>{"first"});
    // The second overlay is up and filling: the first one's trailing hide left it alone.
    EXPECT_TRUE(container->activeSelf());
    Steps(16);
    // The wider tolerance covers the extra frame in the 33 steps above: the second overlay is 17
    // steps in, about 0.53.
    EXPECT_NEAR(Fill(), 0.5f, 0.05f);
    EXPECT_EQ(order.size(), 1u);
    Steps(17);
    ASSERT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(container->activeSelf());
    Steps(33);
    ASSERT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    // The third continuation opens nothing, so this time the closing hide takes effect.
    EXPECT_FALSE(container->activeSelf());
}
