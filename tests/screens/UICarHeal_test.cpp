/*
 * Builds a hit-point display by hand and feeds it falling values, checking the text, the icon's
 * colour and the fade that runs while it is red. The icon changes only when a value passes a
 * bound, so the order of the calls matters. The fade starts once on entering red and lasts until
 * it is ended.
 */
#include <gtest/gtest.h>

#include "platform/time/Time.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "screens/UICarHeal.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(UICarHealTest, IconFollowsTheHitPointsAndPulsesOnceWhileRed) {
    testing_support::TestWorld tw;
    auto* root = UiFactory::Canvas("Root");
    auto* heal = UiFactory::Node("uICarHeal", root)->AddComponent<UICarHeal>();
    heal->hp = UiFactory::TextNode("hp", heal->gameObject(), "");
    heal->imghp = UiFactory::Node("imghp", heal->gameObject())->AddComponent<Image>();
    heal->hpGreen = Sprite{"g", "hpGreen"};
    heal->hpYellow = Sprite{"y", "hpYellow"};
    heal->hpRed = Sprite{"r", "hpRed"};
    tw.Step();
    auto sprite = [&] { return heal->imghp->sprite().name; };

    heal->showHP(100.0f);
    EXPECT_EQ(heal->hp->text(), "100%");
    EXPECT_EQ(sprite(), "hpGreen");
    heal->showHP(70.0f);  // the bounds keep the colour they had
    EXPECT_EQ(heal->hp->text(), "70%");
    EXPECT_EQ(sprite(), "hpGreen");
    heal->showHP(55.0f);
    EXPECT_EQ(sprite(), "hpYellow");
    heal->showHP(40.0f);
    EXPECT_EQ(sprite(), "hpYellow");
    EXPECT_EQ(Tweens::PlayingCount(), 0);

    const int before = Tweens::PlayingCount();
    // One point under the bound of 40 turns the icon red and starts the pulse. The later drop to
    // 20 stays in red, so the count of running tweens must not grow again.
    heal->showHP(39.0f);
    EXPECT_EQ(sprite(), "hpRed");
    auto* group = heal->imghp->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Tweens::IsTweening(group));
    heal->showHP(20.0f);
    EXPECT_EQ(heal->hp->text(), "20%");
    EXPECT_EQ(Tweens::PlayingCount(), before + 1);
    // The pulse runs while time stands still.
    Time::SetTimeScale(0.0f);
    // With the time scale at zero only real time can move the fade, so an alpha under 0.9 shows
    // that it ignores the freeze.
    tw.StepSeconds(0.35);
    EXPECT_LT(group->alpha, 0.9f);
    Time::SetTimeScale(1.0f);

    // Ending the effect must stop the tween and also restore full opacity, or the green icon would
    // stay half faded.
    heal->EndEffect();
    heal->showHP(100.0f);
    EXPECT_FALSE(Tweens::IsTweening(group));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(heal->hp->text(), "100%");
    EXPECT_EQ(sprite(), "hpGreen");
}
