#pragma once
// "BigCity" with the game's content and the ads stand-ins: a returning rider on the bike, a
// rewarded video ready, and helpers to press the HUD's and the shop's buttons and watch videos.
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiDriver.h"
#include "support/AdsHarness.h"
#include "ScreensFixture.h"

namespace testing_support {

class GiftsTest : public ScreensTest {
protected:
    void SetUp() override {
        ads_ = std::make_unique<AdsHarness>(tw);
        ASSERT_TRUE(ads_->Start());
        ASSERT_TRUE(VideoReady());
        StartData();
        PlayerPreb::SetFirstTimeOpenGame(1);
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        hud = UIGamePlayManager::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_TRUE(tw.StepUntil([] { return GameManager::Instance() && GameManager::Instance()->player.Get(); }, 60));
    }

    // Loads the next rewarded video and steps until it can be shown.
    bool VideoReady() {
        using namespace Vantorix::Base::Ads;
        ads_->Load(AdsType::Rewarded);
        return ads_->StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable);
    }
    // A video asked for plays, pays and closes; its reward continuation follows a second later.
    void WatchVideo() { tw.StepSeconds(4.0); }
    bool Tap(engine::GameObject* go) {
        const bool ok = go && engine::UiDriver::Press(go);
        tw.Step();
        return ok;
    }
    int Coins() { return data().GetUserCoin(); }
    int Gems() { return data().GetUserGem(); }
    float WatchAdsGoal() { return PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)); }
    float WatchAdsAchievement() { return PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::WatchAds)); }

    std::unique_ptr<AdsHarness> ads_;
    UIGamePlayManager* hud = nullptr;
};

}  // namespace testing_support
