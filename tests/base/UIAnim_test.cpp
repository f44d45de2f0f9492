/*
 * Steps UI panels through show and hide animations in a headless world and checks position, alpha,
 * status, callbacks and log output. Each test builds panels under a canvas that carries the
 * manager, lets them run a first frame, then calls Show or Hide and advances a fixed number of
 * frames. Panels meet through static state in the manager, where the lists of shown screens and
 * popups decide whether a Show is refused. With frames of 1/32 s, a default show takes 8 steps
 * (0.25 s) and a default hide ends on the sixth (0.175 s).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UIAnim.h"
#include "base/UIAnimManager.h"
#include "platform/tween/Ease.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 32.0;  // exact in binary, so timelines land on whole steps

class UIAnimTest : public ::testing::Test {
protected:
    // The resolution fixes the edge positions the tests expect. The manager's lists are static and
    // outlive a test, so they are reset before a new manager is added.
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        UIAnimManager::ResetStatics();
        root = UiFactory::Canvas("UIRoot");
        root->AddComponent<UIAnimManager>();
    }
    // Several tests freeze time with a scale of 0; restoring it keeps the freeze out of the next
    // test.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    UIAnim* Panel(const std::string& name, NavigationType nav = NavigationType::None, GameObject* parent = nullptr,
                  AnimType out = AnimType::SlideOut) {
        // The batch stays open until the function returns, so navigation and animationOut are set
        // before it closes.
        Batch batch;
        auto* go = UiFactory::Node(name, parent ? parent : root, {600, 400});
        auto* a = go->AddComponent<UIAnim>();
        a->navigation = nav;
        a->animationOut = out;
        return a;
    }
    void Steps(int n) { tw.StepFrames(n, kDt); }

    testing_support::TestWorld tw;
    GameObject* root = nullptr;
};

}  // namespace

// Edge positions are half the screen plus the panel's size times its pivot: 540 + 150 = 690
// sideways, 960 + 300 = 1260 up and down. Opposite edges differ only in sign, and the off-centre
// pivot shows that the two axes use their own pivot share.
TEST_F(UIAnimTest, GetPosByEachEdgeWithOffCentrePivot) {
    auto* rt = RectTransform::Of(UiFactory::Node("p", root, {600, 400}));
    // Lives under another canvas so that it survives the destruction of the root below, which
    // takes rt with it.
    auto* elsewhere = RectTransform::Of(UiFactory::Node("p", UiFactory::Canvas("Other"), {10, 10}));
    rt->pivot = {0.25f, 0.75f};
    RectTransform::Of(root)->anchoredPosition = {5, 6};
    // X = 1080/2 + 600*0.25, Y = 1920/2 + 400*0.75
    EXPECT_EQ(UIAnimManager::GetPosBy(rt, MovePosition::TopScreenEdge), Vector2(0, 1260));
    EXPECT_EQ(UIAnimManager::GetPosBy(rt, MovePosition::RightScreenEdge), Vector2(690, 0));
    EXPECT_EQ(UIAnimManager::GetPosBy(rt, MovePosition::BottomScreenEdge), Vector2(0, -1260));
    EXPECT_EQ(UIAnimManager::GetPosBy(rt, MovePosition::LeftScreenEdge), Vector2(-690, 0));
    EXPECT_EQ(UIAnimManager::GetPosBy(rt, MovePosition::ParentPosition), Vector2(5, 6));
    // A value outside the enum falls to the default branch, which logs the warning and returns
    // zero.
    EXPECT_EQ(UIAnimManager::GetPosBy(rt, static_cast<MovePosition>(9)), Vector2(0, 0));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning,
        "[UIAnimaion] This should not happen! DoMoveIn in UIAnimator went to the default setting!"));

    DestroyImmediate(root);  // no manager, no root rectangle
    EXPECT_EQ(UIAnimManager::GetPosBy(elsewhere, MovePosition::TopScreenEdge), Vector2(0, 0));
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "[UIAnimaion] GetPosition: p "));
}

TEST_F(UIAnimTest, DefaultSlideTimelinesOnUnscaledTime) {
    UIAnim* p = Panel("panel");
    std::vector<UIAnimStatus> statuses;
    // Subscribed before the first frame, yet the list checked at the end starts with IsShowing:
    // the hide done by the first run raises no status event.
    p->OnAnimStatusChanged.Subscribe([&](UIAnimStatus s) { statuses.push_back(s); });
    tw.Step();
    EXPECT_FALSE(p->gameObject()->activeSelf());  // hidden by its first run
    // Frozen only after the first frame; all movement from here on has to come from unscaled time.
    Time::SetTimeScale(0.0f);

    auto* rt = p->rectTransform();
    const float Y = 960.0f + 200.0f;
    p->Show();
    EXPECT_TRUE(p->gameObject()->activeSelf());
    // Show puts the panel at its start position at once, before any frame passes. The centred
    // pivot gives 960 + 200 = 1160 below the middle.
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, -Y));
    Steps(4);  // 0.125 of 0.25 s
    // Cubic out at half time is 1 - 0.5^3 = 0.875, so an eighth of the way is left: y is about
    // -145.
    EXPECT_NEAR(rt->anchoredPosition.y, -Y * (1.0f - EaseEvaluate(Ease::OutCubic, 0.5f)), 1e-3f);
    EXPECT_TRUE(p->isAnimation());
    Steps(4);
    EXPECT_EQ(p->status(), UIAnimStatus::IsShow);
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));

    p->Hide();
    Steps(3);  // 0.09375 of 0.175 s, cubic in
    EXPECT_NEAR(rt->anchoredPosition.y, -Y * EaseEvaluate(Ease::InCubic, 0.09375f / 0.175f), 1e-2f);
    // Six steps make 0.1875 s, just past the hide's end; a hide as long as the show would still
    // need two more steps.
    Steps(3);  // past 0.175 s (not 0.25)
    EXPECT_EQ(p->status(), UIAnimStatus::IsHide);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, -Y));
    EXPECT_EQ(statuses, (std::vector<UIAnimStatus>{UIAnimStatus::IsShowing, UIAnimStatus::IsShow,
                                                    UIAnimStatus::IsHiding, UIAnimStatus::IsHide}));
}

TEST_F(UIAnimTest, ShowRefusals) {
    UIAnim* a = Panel("screenA", NavigationType::Screen);
    UIAnim* b = Panel("screenB", NavigationType::Screen);
    UIAnim* pop = Panel("popup", NavigationType::Popup);
    UIAnim* free = Panel("free");
    tw.Step();
    a->Show();
    b->Show();
    // The warning ends with the refused panel's own status, not that of the screen blocking it.
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "screenB Show IsHide"));
    EXPECT_EQ(b->status(), UIAnimStatus::IsHide);
    pop->Show();  // popups are not tested against screens
    free->Show();
    EXPECT_EQ(pop->status(), UIAnimStatus::IsShowing);
    EXPECT_EQ(free->status(), UIAnimStatus::IsShowing);
    // Nine steps are 0.28125 s, one frame more than the show needs.
    Steps(9);
    bool ran = false;
    // A refused Show drops all three callbacks: ran is still false at the end, after the later
    // hide has completed.
    a->Show([&] { ran = true; }, [&] { ran = true; }, [&] { ran = true; });
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "screenA Show IsShow"));
    b->Show();  // a shown screen does not block
    EXPECT_EQ(b->status(), UIAnimStatus::IsShowing);
    a->Hide();
    a->Show();
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "screenA Show IsHiding"));
    Steps(9);
    EXPECT_FALSE(ran);
    // Screen A has finished hiding by now but is still listed, so hiding does not take a panel off
    // the list. What blocks another Show is a panel's status, not its presence here.
    EXPECT_EQ(UIAnimManager::ScreenList.size(), 2u);
}

// Only the out-animation is set to fade, yet the show fades as well: one fading direction switches
// the whole panel to alpha and leaves its position alone.
TEST_F(UIAnimTest, FadeWhenEitherDirectionFades) {
    UIAnim* p = Panel("fader", NavigationType::None, nullptr, AnimType::FadeOut);
    tw.Step();
    ASSERT_TRUE(p->isFadeMode());
    auto* cg = p->canvasGroup();
    p->Show();
    EXPECT_EQ(cg->alpha, 0.0f);
    const Vector2 start = p->rectTransform()->anchoredPosition;
    Steps(4);
    EXPECT_NEAR(cg->alpha, EaseEvaluate(Ease::OutCubic, 0.5f), 1e-3f);
    Steps(4);
    EXPECT_EQ(cg->alpha, 1.0f);
    EXPECT_EQ(p->rectTransform()->anchoredPosition, start);  // stays at the start position
    p->Hide();
    Steps(6);
    EXPECT_EQ(cg->alpha, 0.0f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

// Children start to show only once the parent has finished, at step 8, but start to hide along
// with it. A child with playWithParent off is left out.
TEST_F(UIAnimTest, ChildPanelsFollowTheParent) {
    UIAnim* parent = Panel("parent");
    UIAnim* child = Panel("child", NavigationType::None, parent->gameObject());
    UIAnim* loner = Panel("loner", NavigationType::None, parent->gameObject());
    loner->playWithParent = false;
    tw.Step();
    parent->Show();
    Steps(4);
    EXPECT_EQ(child->status(), UIAnimStatus::IsHide);
    Steps(4);
    EXPECT_EQ(child->status(), UIAnimStatus::IsShowing);
    EXPECT_EQ(loner->status(), UIAnimStatus::IsHide);
    Steps(8);
    EXPECT_EQ(child->status(), UIAnimStatus::IsShow);
    parent->Hide();
    Steps(1);
    EXPECT_EQ(child->status(), UIAnimStatus::IsHiding);
}

TEST_F(UIAnimTest, HideCallbackOrderAndForcedHide) {
    UIAnim* p = Panel("panel");
    std::vector<std::string> order;
    p->onHideCompleted.Add([&] { order.push_back("editor"); });
    tw.Step();
    bool ranOnHidden = false;
    // Hiding a panel that is already hidden does nothing and drops the callback, unless the hide
    // is forced as further down.
    p->Hide([&] { ranOnHidden = true; });
    Steps(8);
    EXPECT_FALSE(ranOnHidden);

    // The third callback of Show is kept until the next hide completes. It runs before the
    // editor's listeners and the callback given to Hide, and the object is switched off only after
    // all of them.
    p->Show({}, {}, [&] { order.push_back("stored"); });
    Steps(9);
    p->Hide([&] { order.push_back("caller"); EXPECT_TRUE(p->gameObject()->activeSelf()); });
    Steps(7);
    EXPECT_EQ(order, (std::vector<std::string>{"stored", "editor", "caller"}));
    p->Show();
    Steps(9);
    p->Hide();
    Steps(7);
    // Three entries from the first hide plus one "editor" from the second.
    EXPECT_EQ(order.size(), 4u);  // the stored callback ran once only

    order.clear();
    // Forcing a hide on a hidden panel plays the out-animation again, so the completion callbacks
    // run although the status was already IsHide.
    p->Hide([&] { order.push_back("forced"); }, true);
    Steps(7);
    EXPECT_EQ(order, (std::vector<std::string>{"editor", "forced"}));
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(UIAnimTest, InterruptedShowFinishesFirstAndStaleHideNeverHidesANewShow) {
    UIAnim* p = Panel("panel");
    tw.Step();
    bool shown = false;
    p->Show({}, [&] { shown = true; });
    Steps(2);
    // Hide first completes the running show, whose end calls the shown callback and sets IsShow
    // over the hiding status.
    p->Hide();
    EXPECT_TRUE(shown);
    EXPECT_EQ(p->status(), UIAnimStatus::IsShow);  // the out-animation runs while it reads IsShow
    // Forced hide while hiding: status IsHide at once, a second out-animation still runs.
    p->Hide({}, true);
    EXPECT_EQ(p->status(), UIAnimStatus::IsHide);
    p->Show();
    // 12 steps (0.375 s) outlast both the new show and whatever is left of the old out-animations,
    // so a late switch-off would be seen here.
    Steps(12);
    EXPECT_EQ(p->status(), UIAnimStatus::IsShow);
    EXPECT_TRUE(p->gameObject()->activeSelf());
}

TEST_F(UIAnimTest, DestroyedPanelNeverBlocksAndManagersReplaceUnlessPersistent) {
    UIAnim* a = Panel("screenA", NavigationType::Screen);
    UIAnim* b = Panel("screenB", NavigationType::Screen);
    tw.Step();
    a->Show();
    // Screen A is destroyed while still showing, the state that would otherwise refuse screen B.
    DestroyImmediate(a->gameObject());
    b->Show();
    EXPECT_EQ(b->status(), UIAnimStatus::IsShowing);

    // A Ref reads false once its object is destroyed, so it can be tested where a raw pointer
    // could not.
    Ref<GameObject> first(root);
    auto* second = UiFactory::Canvas("UIRoot2");
    second->AddComponent<UIAnimManager>();
    tw.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(UIAnimManager::instance()->gameObject(), second);

    // A persistent manager keeps its place: the third one does not take over, whereas the second
    // replaced the first and destroyed its object.
    DontDestroyOnLoad(second);
    auto* third = UiFactory::Canvas("UIRoot3");
    third->AddComponent<UIAnimManager>();
    Ref<GameObject> secondRef(second);
    tw.Step();
    EXPECT_TRUE(secondRef);
    EXPECT_EQ(UIAnimManager::instance()->gameObject(), second);
}

TEST_F(UIAnimTest, DelaysAndShowCallbackOrderWithChildren) {
    UIAnim* p = Panel("panel");
    UIAnim* child = Panel("child", NavigationType::None, p->gameObject());
    // The delays are 8 and 4 steps long and, like the animations, run while time is frozen.
    p->timeDelayIn = 0.25f;
    p->timeDelayOut = 0.125f;
    std::vector<std::string> order;
    p->onShowStart.Add([&] { order.push_back("editorStart"); });
    // Records the child's status to pin the order: by the time these listeners run, the children
    // have already begun to show.
    p->onShowCompleted.Add([&] {
        order.push_back(std::string("editorDone child ") + ToString(child->status()));
    });
    tw.Step();
    Time::SetTimeScale(0.0f);
    p->Show([&] { order.push_back("start"); }, [&] { order.push_back(std::string("done ") + ToString(p->status())); });
    Steps(7);  // inside the delay: nothing began, the panel waits at the bottom edge
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(p->rectTransform()->anchoredPosition, Vector2(0, -1160));
    Steps(1);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "editorStart"}));
    Steps(8);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "editorStart", "done IsShow", "editorDone child IsShowing"}));
    Steps(9);
    ASSERT_EQ(child->status(), UIAnimStatus::IsShow);

    p->Hide();
    Steps(3);  // the out-delay holds the children too
    EXPECT_EQ(child->status(), UIAnimStatus::IsShow);
    EXPECT_EQ(p->rectTransform()->anchoredPosition, Vector2(0, 0));
    // Five steps in, the 4-step delay has passed and parent and child hide together.
    Steps(2);
    EXPECT_EQ(child->status(), UIAnimStatus::IsHiding);
    Steps(12);
    EXPECT_EQ(p->status(), UIAnimStatus::IsHide);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

// Popups block only popups and screens only screens, so the screen gets through while the second
// popup is refused.
TEST_F(UIAnimTest, ScreenIsNotTestedAgainstAShowingPopup) {
    UIAnim* pop = Panel("popup", NavigationType::Popup);
    UIAnim* pop2 = Panel("popup2", NavigationType::Popup);
    UIAnim* screen = Panel("screen", NavigationType::Screen);
    tw.Step();
    pop->Show();
    screen->Show();
    EXPECT_EQ(screen->status(), UIAnimStatus::IsShowing);
    pop2->Show();
    EXPECT_EQ(pop2->status(), UIAnimStatus::IsHide);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "popup2 Show IsHide"));
    EXPECT_EQ(UIAnimManager::PopupList.size(), 1u);  // a refused panel does not join
    EXPECT_EQ(UIAnimManager::ScreenList.size(), 1u);
}

TEST_F(UIAnimTest, FadePanelShownAgainAfterForcedHideStaysUpWhileFrozen) {
    UIAnim* p = Panel("fader", NavigationType::None, nullptr, AnimType::FadeOut);
    tw.Step();
    Time::SetTimeScale(0.0f);
    p->Show();
    Steps(9);
    p->Hide();
    Steps(2);
    p->Hide({}, true);  // finishes the running fade-out, then fades out once more with status IsHide
    EXPECT_EQ(p->status(), UIAnimStatus::IsHide);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    p->Show();
    EXPECT_TRUE(p->gameObject()->activeSelf());  // the stale fade-out's end did not switch it off
    // The leftover fade-out would end within these 12 steps; alpha 1 at the end shows that it did
    // not pull the new show down either.
    Steps(12);
    EXPECT_EQ(p->status(), UIAnimStatus::IsShow);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->canvasGroup()->alpha, 1.0f);
}

// A panel's first run normally hides it. When Show is what activates the panel, that hide must not
// undo the show; the later Hide and second Show check that the panel then works as usual.
TEST_F(UIAnimTest, APanelFirstActivatedByShowStaysShownAndShowsAgainLater) {
    for (AnimType in : {AnimType::SlideIn, AnimType::FadeIn}) {
        SCOPED_TRACE(static_cast<int>(in));
        UIAnim* a = nullptr;
        {
            Batch batch;
            auto* go = UiFactory::Node(in == AnimType::FadeIn ? "fade" : "slide", root, {600, 400});
            a = go->AddComponent<UIAnim>();
            a->animationIn = in;
            a->animationOut = in == AnimType::FadeIn ? AnimType::FadeOut : AnimType::SlideOut;
            go->SetActive(false);  // never run: Show is its first activation
        }
        a->Show();
        Steps(20);
        EXPECT_EQ(a->status(), UIAnimStatus::IsShow);
        EXPECT_TRUE(a->gameObject()->activeSelf());
        a->Hide();
        Steps(20);
        EXPECT_EQ(a->status(), UIAnimStatus::IsHide);
        EXPECT_FALSE(a->gameObject()->activeSelf());
        a->Show();
        Steps(20);
        EXPECT_EQ(a->status(), UIAnimStatus::IsShow);
        EXPECT_TRUE(a->gameObject()->activeSelf());
    }
}

TEST_F(UIAnimTest, APanelShownBeforeItsFirstFrameIsNotHiddenByIt) {
    // Unlike the case above, the object is already active, so its first run comes in the frame
    // after Show and has to leave the running show alone.
    UIAnim* a = Panel("early");  // active, not yet run
    a->Show();
    Steps(20);
    EXPECT_EQ(a->status(), UIAnimStatus::IsShow);
    EXPECT_TRUE(a->gameObject()->activeSelf());
}
