// The HUD's gifts in the city: the gift-box cycle, the bonus-coin offer after a money pickup and
// the commercial gift after a city interstitial, each paying what it promises once.
#include <gtest/gtest.h>

#include "city/CollectItem.h"
#include "data/UserDataManager.h"
#include "platform/ui/UiFactory.h"
#include "support/DataTestWorld.h"
#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/AnimCollect.h"
#include "screens/Panels.h"
#include "screens/RideOverlays.h"
#include "screens/UICormercialGift.h"
#include "screens/UIGameOtherGift.h"
#include "screens/UIShop.h"
#include "GiftsFixture.h"

using namespace engine;

namespace {

class HudGiftsTest : public testing_support::GiftsTest {
protected:
    void SetUp() override {
        GiftsTest::SetUp();
        if (HasFatalFailure()) return;
        gifts = hud->uIGameOtherGift.Get();
        ASSERT_NE(gifts, nullptr);
    }
    Money* Pile() {
        for (Money* m : FindObjectsOfType<Money>())
            if (m->collectItemType == CollectItemType::MoutainMoney) return m;
        return nullptr;
    }
    RectTransform* Offer() { return gifts->bonusCoin.Get(); }
    RectTransform* Box() { return gifts->gift.Get(); }
    bool OfferShown() { return Offer()->gameObject()->activeInHierarchy() && Offer()->anchoredPosition.x < 0.0f; }
    bool BoxShown() { return Box()->gameObject()->activeInHierarchy() && Box()->anchoredPosition.x < 0.0f; }
    AnimCollect* Card() { return hud->animCollect.Get(); }

    UIGameOtherGift* gifts = nullptr;
};

TEST_F(HudGiftsTest, TheGiftBoxComesEveryTenSecondsOfFreeRideAndARestartRunsOneCycle) {
    // The cycle started with the HUD; asking again halfway restarts it rather than adding one.
    tw.StepSeconds(5.0);
    gifts->CheckToShowGift();
    tw.StepSeconds(5.6);
    EXPECT_FALSE(BoxShown());
    tw.StepSeconds(5.0);  // ten seconds after the restart
    EXPECT_TRUE(BoxShown());
    EXPECT_FLOAT_EQ(Box()->anchoredPosition.x, UIGameOtherGift::kGiftIn);
    // The box leads to the gift ladder (and back).
    ASSERT_TRUE(Tap(gifts->giftBox.Get()));
    tw.StepSeconds(0.5);
    UIShop* shop = UIInstance::Instance()->uIShop.Get();
    EXPECT_TRUE(Panels::IsShown(shop));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    shop->ClickBack();
    Panels::Hide(shop);
    tw.StepSeconds(0.5);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(hud->IsShown());
    gifts->CheckToShowGift();
    tw.StepSeconds(10.6);
    EXPECT_TRUE(BoxShown());
    tw.StepSeconds(10.0);
    EXPECT_FALSE(Box()->gameObject()->activeSelf());
    tw.StepSeconds(10.5);  // and again
    EXPECT_TRUE(BoxShown());
}

TEST_F(HudGiftsTest, AMoneyPileBringsTheOfferForSevenSecondsAndASecondPileRestartsItsTime) {
    Money* pile = Pile();
    ASSERT_NE(pile, nullptr);
    const int coins = Coins();
    pile->CollectedAction();
    EXPECT_EQ(Coins(), coins + 500);
    tw.StepSeconds(4.0);
    EXPECT_TRUE(OfferShown());
    EXPECT_FLOAT_EQ(Offer()->anchoredPosition.x, UIGameOtherGift::kOfferIn);
    // One countdown: the second offer keeps the first one's timer from taking it away.
    gifts->ShowBonusCoin();
    tw.StepSeconds(6.0);
    EXPECT_TRUE(OfferShown());
    tw.StepSeconds(3.0);  // 0.5 s slide, 7 s, 1 s away
    EXPECT_FALSE(Offer()->gameObject()->activeSelf());
    EXPECT_EQ(Coins(), coins + 500);  // nothing for an offer let go
}

// During a mission the offer still shows, but no box cycle starts, then or after it; a bare
// HUD corner, since a mission's city brings its whole level.
TEST(HudGiftsInAMission, TheOfferShowsButNoGiftBoxCycleFollows) {
    testing_support::DataTestWorld tw;
    UserDataManager::Instance();
    UiFactory::Canvas("UIInstance")->AddComponent<UIInstance>()->currentMission = MissionType::Shipper;
    GameObject* canvas = UiFactory::Canvas("HUD");
    UIGameOtherGift* gifts = nullptr;
    {
        Batch batch;
        GameObject* corner = UiFactory::Stretched("uIGameOtherGift", canvas);
        gifts = corner->AddComponent<UIGameOtherGift>();
        GameObject* box = UiFactory::Node("gift", corner);
        gifts->gift = RectTransform::Of(box);
        gifts->giftBox = UiFactory::Node("giftBox", box);
        GameObject* offer = UiFactory::Node("bonusCoin", corner);
        gifts->bonusCoin = RectTransform::Of(offer);
        offer->SetActive(false);
        box->SetActive(false);
    }
    tw.StepSeconds(12.0);
    EXPECT_FALSE(gifts->gift->gameObject()->activeSelf());
    gifts->ShowBonusCoin();
    tw.StepSeconds(2.0);
    EXPECT_TRUE(gifts->bonusCoin->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gifts->bonusCoin->anchoredPosition.x, UIGameOtherGift::kOfferIn);
    tw.StepSeconds(7.0);
    EXPECT_FALSE(gifts->bonusCoin->gameObject()->activeSelf());
    EXPECT_FALSE(gifts->showGift.IsRunning());
    tw.StepSeconds(12.0);
    EXPECT_FALSE(gifts->gift->gameObject()->activeSelf());
}

TEST_F(HudGiftsTest, TheBonusVideoPays2500OnceShowsTheCardAndTakesTheOfferAway) {
    gifts->ShowBonusCoin();
    tw.StepSeconds(1.5);
    ASSERT_TRUE(OfferShown());
    const int coins = Coins();
    GameObject* button = Offer()->gameObject();
    ASSERT_TRUE(Tap(button));
    EXPECT_TRUE(Tap(button));  // a second press before the answer
    WatchVideo();
    EXPECT_EQ(Coins(), coins + UIGameOtherGift::kBonusCoins);
    EXPECT_FLOAT_EQ(Offer()->anchoredPosition.x, UIGameOtherGift::kOfferOut);
    EXPECT_FLOAT_EQ(WatchAdsGoal(), 1.0f);
    EXPECT_FLOAT_EQ(WatchAdsAchievement(), 1.0f);
    ASSERT_NE(Card(), nullptr);
    EXPECT_TRUE(Card()->gameObject()->activeSelf());
    EXPECT_EQ(Card()->txtPrice->text(), "2500");
    EXPECT_TRUE(tw.log().Contains("x6_maincity_coin"));
    // The same offer never pays again, even for another video.
    ASSERT_TRUE(VideoReady());
    gifts->ClickCoin();
    WatchVideo();
    EXPECT_EQ(Coins(), coins + UIGameOtherGift::kBonusCoins);
}

TEST_F(HudGiftsTest, TheCommercialGiftPaysOnceForWhatThePlayerChose) {
    UICormercialGift* gift = hud->uICormercialGift.Get();
    ASSERT_NE(gift, nullptr);
    struct Case {
        const char* name;
        const char* press;   // "" lets the popup close itself
        bool noThanksAfter;  // "no thanks" pressed after the video was asked for
        int paid;
        float watchAds;
    };
    const Case cases[] = {
        {"left alone", "", false, 200, 0.0f},
        {"no thanks", "btnNoThanks", false, 200, 0.0f},
        {"video", "btnAds", false, 1000, 0.0f},
        {"video, then no thanks while it plays", "btnAds", true, 200, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VideoReady());
        const int coins = Coins();
        gift->Init();
        tw.StepSeconds(0.5);
        ASSERT_TRUE(Panels::IsShown(gift));
        if (*c.press) {
            ASSERT_TRUE(Tap(gift->gameObject()->FindChild(c.press)));
        }
        if (c.noThanksAfter) {
            ASSERT_TRUE(Tap(gift->gameObject()->FindChild("btnNoThanks")));
        }
        // Past the five seconds and the coin burst's flight.
        tw.StepSeconds(9.0);
        EXPECT_EQ(Coins(), coins + c.paid);
        EXPECT_FALSE(Panels::IsShown(gift));
        EXPECT_EQ(hud->parCoinType, ParCoinType::None);
        EXPECT_FLOAT_EQ(WatchAdsGoal(), c.watchAds);
    }
}

// The video button with no video to show (the one loaded is already playing elsewhere): only
// the toast comes, and the popup still closes itself with the small gift.
TEST_F(HudGiftsTest, TheCommercialGiftWithNoVideoToShowStillClosesItself) {
    using namespace Vantorix::Base::Ads;
    UICormercialGift* gift = hud->uICormercialGift.Get();
    ASSERT_NE(gift, nullptr);
    const int coins = Coins();
    gift->Init();
    ads_->manager().ShowRewarded(PlacementOrder::One, "elsewhere", {});
    ASSERT_TRUE(tw.StepUntil([&] {
        return ads_->manager().GetAdsStatus(AdsType::Rewarded, PlacementOrder::One) != AdsEvents::LoadAvailable;
    }, 60));
    tw.StepSeconds(1.0);
    ASSERT_TRUE(Panels::IsShown(gift));
    ASSERT_TRUE(Tap(gift->gameObject()->FindChild("btnAds")));
    tw.StepSeconds(4.0);
    EXPECT_TRUE(Panels::IsShown(gift)) << "the refused show gives the full five seconds again";
    tw.StepSeconds(6.0);
    EXPECT_FALSE(Panels::IsShown(gift));
    EXPECT_EQ(Coins(), coins + 200);
}

TEST_F(HudGiftsTest, AShownCityInterstitialOpensTheCommercialGift) {
    using namespace Vantorix::Base::Ads;
    ads_->Load(AdsType::Interstitial);
    ASSERT_TRUE(ads_->StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    UIShowInterInCity* countdown = hud->uIShowInterInCity.Get();
    UICormercialGift* gift = hud->uICormercialGift.Get();
    ASSERT_TRUE(countdown && gift);
    Panels::Show(countdown);
    EXPECT_TRUE(tw.StepUntil([&] { return Panels::IsShown(gift); }, 60 * 15));
}

// The ride paused while the city's ad runs: the gift waits under the pause screen and comes when
// the ride goes on, so the pause screen keeps its way back and no frozen ride is left bare.
TEST_F(HudGiftsTest, TheCommercialGiftOfAnAdEndingUnderThePauseScreenWaitsForTheRide) {
    using namespace Vantorix::Base::Ads;
    ads_->Load(AdsType::Interstitial);
    ASSERT_TRUE(ads_->StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    UIShowInterInCity* countdown = hud->uIShowInterInCity.Get();
    UICormercialGift* gift = hud->uICormercialGift.Get();
    ASSERT_TRUE(countdown && gift);
    Panels::Show(countdown);
    ASSERT_TRUE(tw.StepUntil([&] { return Panels::IsShown(countdown); }, 60));
    // The countdown goes as it asks for the ad.
    ASSERT_TRUE(tw.StepUntil([&] { return !Panels::IsShown(countdown); }, 60 * 10));
    hud->ClickPause();
    tw.StepSeconds(4.0);
    EXPECT_FALSE(Panels::IsShown(gift));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(Tap(engine::UiDriver::Find("UIInstance/uIPause/buttons/btnContinue"))) << engine::UiDriver::lastRefusal();
    EXPECT_TRUE(tw.StepUntil([&] { return Panels::IsShown(gift); }, 60));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
