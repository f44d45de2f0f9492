// The UI root, the scene-change overlay and the shared widgets.
#include <gtest/gtest.h>

#include "ads/AdmobNativeController.h"
#include "base/EventSystemManager.h"
#include "base/UIAnim.h"
#include "content/ui/GameUiHooks.h"
#include "content/ui/UIRootBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UIGaraManager.h"
#include "screens/AnimCollect.h"
#include "screens/CurrencyManager.h"
#include "screens/HideSpecificUI.h"
#include "screens/UILoading.h"
#include "screens/UISuggestCursor.h"
#include "screens/UITryMotor.h"
#include "support/AdsHarness.h"
#include "ScreensFixture.h"

using engine::GameObject;
using testing_support::ScreensTest;

namespace {

class UIRootTest : public ScreensTest {};

// Fields written on the first root act as its marker: after the second scene is loaded, the
// singleton must be the same object and still hold Rada and 3.5.
TEST_F(UIRootTest, TheRootSurvivesSceneLoadsAndASecondRootRemovesItself) {
    ASSERT_TRUE(OpenGarage());
    UIInstance* first = UIInstance::Instance();
    first->currentMission = MissionType::Rada;
    first->airTime = 3.5f;
    // The boot scene builds a root again; the live one holds on to its values.
    engine::SceneManager::Register("ExtraRoot", [] {
        GameObject* copy = GameObject::Create("UIInstance");
        copy->AddComponent<UIInstance>();
    });
    ASSERT_TRUE(tw.LoadScene("ExtraRoot"));
    // The extra root needs frames to run its own start-up and be removed; counting straight after
    // the load could still find two.
    tw.StepFrames(2);
    EXPECT_EQ(UIInstance::Instance(), first);
    EXPECT_EQ(first->currentMission, MissionType::Rada);
    EXPECT_FLOAT_EQ(first->airTime, 3.5f);
    // Only living objects without a parent count, so a removed copy that the world still lists is
    // not taken for a second root.
    int roots = 0;
    for (GameObject* o : tw.world().Objects())
        if (o->IsAlive() && !o->parent() && o->GetComponent<UIInstance>()) ++roots;
    EXPECT_EQ(roots, 1);
}

TEST_F(UIRootTest, LoadScenceRefusesUnknownScenesAndASecondLoadAndHidesTheRootsPanels) {
    ASSERT_TRUE(OpenGarage());
    UILoading* loading = UILoading::Current();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(TopmostScreen(), "uiGara");
    // A refused name must leave the overlay hidden, or it would cover the garage with no load to
    // take it away.
    EXPECT_FALSE(loading->LoadScence("NoSuchScene"));
    EXPECT_TRUE(tw.log().Contains("LoadScence refused: 'NoSuchScene'"));
    EXPECT_FALSE(Active("UIInstance/uiLoading"));

    ASSERT_TRUE(loading->LoadScence("UnlockGirl"));
    EXPECT_TRUE(Active("UIInstance/uiLoading"));
    // No frame runs between the two calls, so the first load is surely still in progress. The
    // refusal must also leave its target alone: the wait below expects UnlockGirl, not Garage.
    EXPECT_FALSE(loading->LoadScence("Garage"));
    EXPECT_TRUE(tw.log().Contains("asked while 'UnlockGirl' is loading"));
    // Both conditions are needed: the scene's name can change while the overlay is still
    // finishing.
    ASSERT_TRUE(tw.StepUntil([&] { return tw.world().activeSceneName() == "UnlockGirl" && !loading->isLoading(); }));
    tw.StepSeconds(0.5);
    // The garage screen was on the persistent root: it does not stay over the next scene.
    EXPECT_FALSE(Active("UIInstance/uiGara"));
    EXPECT_FALSE(Active("UIInstance/uiLoading"));
}

TEST_F(UIRootTest, BtnDelayBlocksInputForItsRealTimeFromTheFirstCall) {
    ASSERT_TRUE(OpenGarage());
    engine::EventSystem* es = EventSystemManager::Instance()->eventSystem.Get();
    ASSERT_NE(es, nullptr);
    ui().BtnDelay();
    tw.StepSeconds(0.3);
    ui().BtnDelay();
    EXPECT_FALSE(es->enabled());
    tw.StepSeconds(0.25);
    EXPECT_FALSE(es->enabled());
    tw.StepSeconds(0.1);
    EXPECT_TRUE(es->enabled());
}

TEST_F(UIRootTest, TheCountersCountFromZeroWhenShownAndFromTheOldBalanceOnAChange) {
    ASSERT_TRUE(OpenGarage());
    data().SetUserCoin(500);  // 2000 -> 2500
    // One second is enough for the count to reach its end, so the text can be compared with the
    // exact balance.
    tw.StepSeconds(1.0);
    EXPECT_EQ(Text("UIInstance/uiGara/main/currencyManager/coins/value"), "2500");
    EXPECT_EQ(Text("UIInstance/uiGara/main/currencyManager/km/value"), "0.0Km");
    auto* counters = engine::UiDriver::Find("UIInstance/uiGara/main/currencyManager")->GetComponent<CurrencyManager>();
    // Switching the object off and on again is what starts the count from zero. The single frame
    // after it is 1/60 s, far too short for the coins to get back to 2500.
    counters->gameObject()->SetActive(false);
    counters->gameObject()->SetActive(true);
    tw.Step();
    // Mid-count from 0 the text shows less than the balance.
    EXPECT_NE(Text("UIInstance/uiGara/main/currencyManager/coins/value"), "2500");
    tw.StepSeconds(1.0);
    EXPECT_EQ(Text("UIInstance/uiGara/main/currencyManager/gems/value"), std::to_string(data().GetUserGem()));
}

// Taps fall at about 0, 0.3, 0.4 and 0.5 s, with alpha 1, 1, 0, 1. The tap at 0.3 is too late to
// pair with the first but opens a new pair, which the one at 0.4 completes. The tap at 0.5 pairs
// with the one at 0.4, so a tap that has just toggled the images can also begin the next double
// tap.
TEST_F(UIRootTest, ADoubleTapTogglesTheImagesAndASingleTapDoesNothing) {
    ASSERT_TRUE(OpenGarage());
    GameObject* go = GameObject::Create("hide");
    auto* h = go->AddComponent<HideSpecificUI>();
    auto* img = GameObject::Create("img")->AddComponent<engine::Image>();
    h->imgUi.emplace_back(img);
    // One frame lets the new components do their first run before a tap arrives.
    tw.Step();
    engine::PointerEventData e;
    h->OnPointerDown(e);
    tw.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
    h->OnPointerDown(e);
    tw.StepSeconds(0.1);
    h->OnPointerDown(e);
    EXPECT_FLOAT_EQ(img->color.a, 0.0f);
    tw.StepSeconds(0.1);
    h->OnPointerDown(e);
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
}

TEST_F(UIRootTest, TheRewardCardShowsGemPicturesForEveryKindButCoins) {
    ASSERT_TRUE(OpenGarage());
    auto* card = engine::UiDriver::Find("UIInstance/animCollect")->GetComponent<AnimCollect>();
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // bare braces after it convert to that type.
    for (auto [type, picture] : {std::pair{RewardType::Coin, "coin"}, {RewardType::Gem, "gem"},
                                 {RewardType::Car, "gem"}, {RewardType::Skin, "gem"}}) {
        // The same card serves all four rounds, so a picture left from the coin round would show
        // up in the gem round. Each round ends with the card closed, and the next Init has to open
        // it again.
        card->Init(type, 250);
        tw.StepSeconds(2.0);
        EXPECT_EQ(engine::UiDriver::SpriteNameOf("UIInstance/animCollect/card/imgCard"), picture);
        EXPECT_EQ(Text("UIInstance/animCollect/card/txtPrice"), "250");
        card->Click();
        tw.StepSeconds(1.0);
        EXPECT_FALSE(Active("UIInstance/animCollect"));
    }
}

TEST_F(UIRootTest, ASecondCursorInitRestartsTheLoopInsteadOfDoublingIt) {
    ASSERT_TRUE(OpenGarage());
    UISuggestCursor* c = ui().suggestCursor[0].Get();
    ASSERT_NE(c, nullptr);
    // The garage may have tweens of its own running, so only the difference from this count is
    // checked. No frame is stepped before the last comparison, which keeps those others from
    // starting or ending in between.
    const int before = engine::Tweens::PlayingCount();
    c->Init();
    c->Init();
    EXPECT_EQ(engine::Tweens::PlayingCount(), before + 1);
    EXPECT_TRUE(ui().IsCursorShown(0));
    ui().HideCursor(0);
    EXPECT_FALSE(ui().IsCursorShown(0));
    EXPECT_EQ(engine::Tweens::PlayingCount(), before);
}

}  // namespace

// The root's native ad loads when the root starts; the trial-bike intro's only when a new
// player's rider is built.
class UIRootNativeAdsTest : public ScreensTest {
protected:
    using Status = Vantorix::Base::Ads::AdsEvents;
    // False at once for a null view. Otherwise it waits up to StepUntil's default of 6000 frames,
    // 100 s of world time, and accepts either status because the view may already have moved from
    // loaded to shown.
    bool Loads(Vantorix::Base::Ads::AdmobNativeController* view) {
        // A view shows its ad as soon as it has loaded.
        return view && tw.StepUntil([view] {
            return view->Status() == Status::LoadAvailable || view->Status() == Status::ShowSuccess;
        });
    }
    // Built from the base class's world, so it is constructed after that world and destroyed
    // before it.
    testing_support::AdsHarness ads{tw};
};

TEST_F(UIRootNativeAdsTest, AReturningPlayerSeesTheRootsNativeAdButTheTrialIntroLoadsNone) {
    // The ads layer has to be up before the garage opens, since the root asks for its ad as it
    // starts.
    ASSERT_TRUE(ads.Start());
    ASSERT_TRUE(OpenGarage());
    EXPECT_TRUE(Loads(ui().nativeAds.Get()));
    EXPECT_TRUE(Active("UIInstance/uiGara/nativeAds/container"));
    // It belongs to the garage screen: once that screen is gone (a ride) it covers nothing.
    ui().uiGara->gameObject()->SetActive(false);
    EXPECT_FALSE(Active("UIInstance/uiGara/nativeAds/container"));
    ui().uiGara->gameObject()->SetActive(true);
    ASSERT_NE(ui().uITryMotor->admobNativeUI.Get(), nullptr);
    // Gives a load time to show itself; without the wait, a status of None would prove little.
    tw.StepSeconds(2.0);
    EXPECT_EQ(ui().uITryMotor->admobNativeUI->Status(), Status::None);
}

TEST_F(UIRootNativeAdsTest, ANewPlayersRiderLoadsTheTrialIntrosNativeAd) {
    ASSERT_TRUE(ads.Start());
    ASSERT_TRUE(OpenGarage(false));
    EXPECT_TRUE(Loads(ui().nativeAds.Get()));
    EXPECT_TRUE(Loads(ui().uITryMotor->admobNativeUI.Get()));
}

TEST_F(UIRootNativeAdsTest, TheGaragesNativeAdLiesUnderNoButtonOfTheGarageScreenWhateverTheBikeShown) {
    ASSERT_TRUE(ads.Start());
    ASSERT_TRUE(OpenGarage());
    ASSERT_TRUE(Loads(ui().nativeAds.Get()));
    GameObject* ad = engine::UiDriver::Find("UIInstance/uiGara/nativeAds/container");
    // The ad must really be on screen, or the overlap checks below would measure something the
    // player never sees.
    ASSERT_TRUE(ad && ad->activeInHierarchy());
    // Every bike in turn (owned, locked by each kind of price), and the owned one broken.
    const int owned = data().GetCurrentItemUserUse(ItemType::Car);
    data().SetCarHp(owned, 0);
    std::vector<int> ids;
    for (const auto& bike : GameDataManager::Instance()->carGameData.playerCar) ids.push_back(bike.id);
    ASSERT_FALSE(ids.empty());
    for (int id : ids) {
        SCOPED_TRACE("bike " + std::to_string(id));
        ASSERT_TRUE(Press("UIInstance/uiGara/main/list/content/cell_" + std::to_string(id)));
        // Choosing a bike changes which buttons are shown. The frames and the forced canvas update
        // bring the layout up to date before any rectangle is read.
        tw.StepFrames(3);
        engine::Canvas::ForceUpdateCanvases();
        const engine::Rect adRect = engine::RectTransform::Of(ad)->CanvasRect();
        for (engine::Button* b : ui().uiGara->gameObject()->GetComponentsInChildren<engine::Button>(false)) {
            // Buttons under the ad's own parent are left out, as they belong to the ad and may lie
            // on it.
            if (!b->gameObject()->activeInHierarchy() || b->transform().IsChildOf(&ad->parent()->transform())) continue;
            const engine::Rect r = engine::RectTransform::Of(b->gameObject())->CanvasRect();
            EXPECT_FALSE(r.Overlaps(adRect)) << b->gameObject()->Path();
        }
        // The action row's shown buttons stand side by side, 24 apart, not spread out.
        std::vector<engine::Rect> row;
        for (GameObject* c : engine::UiDriver::Find("UIInstance/uiGara/main/actions")->children())
            if (c->activeSelf()) row.push_back(engine::RectTransform::Of(c)->CanvasRect());
        // With no button or just one shown, the loop has nothing to compare. Otherwise a button
        // ending at x = 100 needs its right-hand neighbour to start between 123.5 and 124.5.
        for (size_t i = 1; i < row.size(); ++i) EXPECT_NEAR(row[i].xMin() - row[i - 1].xMax(), 24.0f, 0.5f);
    }
}

