/*
 * Exercises UI hiding, layout refitting and the kept event system with small object trees, each
 * test in its own TestWorld that moves only when stepped. Components are added and their fields
 * filled inside a Batch scope where they depend on each other, then one Step brings them to life
 * before the test acts. The hide tests send a Toggle change through HideUIManager to its listeners
 * and read the result straight after the call, with no further step, so that path has to work
 * synchronously.
 */
#include <gtest/gtest.h>

#include "base/ContentFitterRefresh.h"
#include "base/EventSystemManager.h"
#include "base/HideUIManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(HideUITest, ToggleHidesListedObjectsAndFadesTheListener) {
    testing_support::TestWorld tw;
    auto* root = UiFactory::Canvas("Root");
    auto* toggle = UiFactory::Node("toggle", root)->AddComponent<Toggle>();
    GameObject* hud = UiFactory::Node("hud", root);
    GameObject* coin = UiFactory::Node("coin", hud);
    {
        Batch batch;
        root->AddComponent<HideUIManager>()->toggle = toggle;
        auto* listener = hud->AddComponent<HideUIListener>();
        listener->gameObjects.emplace_back(coin);
        listener->gameObjects.emplace_back(nullptr);  // an empty slot is skipped
    }
    tw.Step();
    EXPECT_FALSE(HideUIManager::IsHide());
    toggle->SetIsOn(true);
    // No Step lies between the switch and these checks, so the static flag, the listed object and
    // the alpha must all have changed when SetIsOn returns.
    EXPECT_TRUE(HideUIManager::IsHide());
    EXPECT_FALSE(coin->activeSelf());
    // The test adds no CanvasGroup to hud, so the listener has to supply one; without it this line
    // would dereference null.
    EXPECT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 0.0f);
    toggle->SetIsOn(false);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(hud->GetComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST(ContentFitterRefreshTest, TextChangeRefitsNestedGroupsSkippingInactiveBranches) {
    testing_support::TestWorld tw;
    auto* root = UiFactory::Canvas("Root");
    auto* box = UiFactory::Node("box", root, {10, 10});
    auto* group = box->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    auto* fit = box->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Text* label = UiFactory::TextNode("label", box, "ab");
    label->SetFontSize(20);
    auto* off = UiFactory::Node("off", box, {10, 10});
    // If the inactive child were measured, its 500 would be added to the label's 60 and the box
    // would end far too wide.
    off->AddComponent<LayoutElement>()->preferredWidth = 500.0f;
    off->SetActive(false);
    {
        Batch batch;
        box->AddComponent<ContentFitterRefresh>()->contentText = label;
    }
    tw.Step();
    label->SetText("abcdef");  // six characters at 10 px each
    // Read without another Step, so the text change itself must trigger the refit. The box started
    // 10 wide and now fits the label: 6 x 10 = 60.
    EXPECT_FLOAT_EQ(RectTransform::Of(box)->rect().width, 60.0f);
}

TEST(HideUITest, ListenerEnabledWhileHiddenAppliesAtOnceAndLeavesAlphaAloneWhenTold) {
    testing_support::TestWorld tw;
    auto* root = UiFactory::Canvas("Root");
    auto* toggle = UiFactory::Node("toggle", root)->AddComponent<Toggle>();
    GameObject* late = UiFactory::Node("late", root);
    GameObject* badge = UiFactory::Node("badge", late);
    GameObject* plain = UiFactory::Node("plain", root);
    // Switched off before the listener is added, so this listener is not active when the toggle
    // changes.
    late->SetActive(false);
    {
        Batch batch;
        root->AddComponent<HideUIManager>()->toggle = toggle;
        late->AddComponent<HideUIListener>()->gameObjects.emplace_back(badge);
        plain->AddComponent<HideUIListener>()->autoAlphaWithCanvasGroup = false;
    }
    tw.Step();
    toggle->SetIsOn(true);
    // With autoAlphaWithCanvasGroup off, hiding must not even add a CanvasGroup, let alone fade
    // one.
    EXPECT_EQ(plain->GetComponent<CanvasGroup>(), nullptr);
    late->SetActive(true);  // missed the change while inactive
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(late->GetComponent<CanvasGroup>()->alpha, 0.0f);
}

TEST(EventSystemManagerTest, FirstOneIsKeptAcrossScenesLaterCopiesRemoveThemselves) {
    testing_support::TestWorld tw;
    auto* first = GameObject::Create("EventSystem");
    auto* firstManager = first->AddComponent<EventSystemManager>();
    auto* copy = GameObject::Create("EventSystemCopy");
    copy->AddComponent<EventSystemManager>();
    // The Ref reads as empty once its object is destroyed, whereas the raw copy pointer would
    // dangle after the step.
    Ref<GameObject> copyRef(copy);
    tw.Step();
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(EventSystemManager::Instance(), firstManager);
    // The survivor has moved to the persistent scene, which is what keeps it across scene changes.
    EXPECT_EQ(first->sceneHandle(), World::kPersistentScene);
}
