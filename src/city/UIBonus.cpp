/*
 * Runs a popup that ends in one of three ways: the countdown runs out, the player asks for the
 * video at once, or the player declines. The first two meet in AskVideo, and each way closes the
 * popup. open_ makes the buttons do nothing once an ending has been chosen.
 */
#include "city/UIBonus.h"

#include "base/UIAnim.h"
#include "city/UIGamePlayManager.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "screens/Counters.h"

std::string UIBonus::CountText(int t) {
    return "VIDEO STARTING IN<color=#E1E0C1> " + std::to_string(t) + " </color> SECONDS FOR X3 REWARD";
}

bool UIBonus::Init() {
    // One bonus at a time: a second opening would count down and ask for a second video.
    if (open_) {
        engine::Debug::LogWarning("UIBonus: the drift bonus is already open");
        return false;
    }
    if (UIAnim* a = GetComponent<UIAnim>()) a->Show();
    else gameObject()->SetActive(true);
    // Showing can fail, for instance under an inactive parent. Leaving before open_ is set lets a
    // later Init try again.
    if (!gameObject()->activeInHierarchy()) {
        engine::Debug::LogWarning("UIBonus: the drift bonus popup could not open");
        return false;
    }
    open_ = true;
    countDown = StartRoutine(CountTime());
    return true;
}

engine::Routine UIBonus::CountTime() {
    // Shows 5, 4, 3, 2, 1, 0 for a second each, so the video is asked for after six seconds.
    for (int t = kCountFrom; t >= 0; --t) {
        if (engine::Text* d = txtDes.Get()) d->SetText(CountText(t));
        co_await engine::WaitSeconds{1.0f};
    }
    // Cleared before AskVideo, because closing can lead to OnDisable, which would otherwise stop
    // the very routine running here.
    countDown.Clear();
    AskVideo("BONUS_DRIFT_COUNTDOWN");
}

void UIBonus::Click_Ads() {
    if (!open_) return;
    StopRoutine(countDown);
    AskVideo("BONUS_DRIFT");
}

void UIBonus::Click_GiveUp() {
    if (!open_) return;
    StopRoutine(countDown);
    UserDataManager::Instance()->SetUserCoin(kGiveUpCoins);
    Close();
}

void UIBonus::AskVideo(const std::string& position) {
    // The callback captures nothing of the popup, which closes without waiting for the reward; it
    // looks the HUD up when it runs.
    Rewarded::Show(position, [] {
        Counters::Goal(GoalType::WatchAds);
        Counters::Achievement(AchievementType::WatchAds);
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->SpawnParCoin(ParCoinType::Dritf);
    });
    Close();
}

void UIBonus::Close() {
    open_ = false;
    if (UIAnim* a = GetComponent<UIAnim>()) a->Hide();
    else gameObject()->SetActive(false);
}

void UIBonus::OnDisable() {
    // Also covers a popup switched off from outside: with open_ left true, Init would refuse from
    // then on.
    StopRoutine(countDown);
    open_ = false;
}
