/*
 * Reads the bike's velocity and refreshes the panel from it. GetCarValue does the work on each
 * call: the speedometer first, then, outside missions, the record with its bar and text, the
 * achievement banner, the milestones and the speed effect. Start loads the saved km before it
 * looks for a target, because the search compares against disRecord.
 */
#include "city/UISpeedDetail.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "analytics/FirebaseManager.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/PostProcessing.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "screens/AchievementAnim.h"
#include "screens/BtnGirl.h"
#include "screens/UIInstance.h"

namespace {
// Keep these ascending: Milestones saves each one as it passes, so a larger one placed first would
// make the smaller ones count as done.
constexpr int kMilestones[] = {5, 10, 15, 20, 30, 40};
}

void UISpeedDetail::Start() {
    disRecord = UserDataManager::Instance()->GetUserKm();
    CheckDisRecord();
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (BtnGirl* girl = hud->btnGirl.Get()) girl->Init();
}

void UISpeedDetail::OnDisable() {
    if (engine::Image* f = fill.Get()) engine::Tweens::Kill(f);
}

// Takes the first unclaimed entry in list order that lies strictly beyond the record. The pointer
// refers into GameDataManager's own list, so that list must stay in place while it is held.
void UISpeedDetail::CheckDisRecord() {
    auto* data = UserDataManager::Instance();
    for (const AchievementData& a : GameDataManager::Instance()->achievementDatas.achievementData) {
        if (static_cast<float>(a.unlockPrice.unlockPrice) > disRecord && !data->GetClaimAchievement(a.id)) {
            achievementData = &a;
            nextDis = a.unlockPrice.unlockPrice;
            return;
        }
    }
    // nextDis keeps its last value here, so test achievementData, not nextDis, to learn whether a
    // target remains.
    achievementData = nullptr;
}

void UISpeedDetail::GetCarValue() {
    GameManager* gm = GameManager::Instance();
    auto* bike = gm ? gm->player.Get() : nullptr;
    if (!bike) return;
    const float velocity = engine::Vec3::Magnitude(bike->localBikeVelocity);
    speed = 5.0f * velocity;
    if (engine::Text* t = txtSpeed.Get()) t->SetText(std::to_string(std::lround(speed)));
    UIInstance* ui = UIInstance::Instance();
    // During a mission only the speedometer above is refreshed.
    if (ui && ui->currentMission != MissionType::None) return;

    // A broken distance (not a number) must not freeze the record or fire every milestone.
    if (!std::isfinite(totalDistance)) totalDistance = 0.0f;
    // Rebuilt from the saved km on each call rather than added up, so whoever saves this ride's km
    // must also take it out of totalDistance, or it counts twice.
    disRecord = UserDataManager::Instance()->GetUserKm() + totalDistance;
    if (engine::Image* f = fill.Get()) f->SetFillAmount(nextDis > 0 ? disRecord / static_cast<float>(nextDis) : 1.0f);
    if (engine::Text* t = txtRecordDis.Get()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f/%dKM", disRecord, nextDis);
        t->SetText(buf);
    }
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (BtnGirl* girl = hud->btnGirl.Get()) girl->FillProgess(disRecord);
    // Without a target ahead (none left, or one of 0 km) the record is simply shown.
    if (achievementData && disRecord >= static_cast<float>(nextDis)) {
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        if (AchievementAnim* banner = hud ? hud->achievementAnim.Get() : nullptr) banner->Init(*achievementData);
        // At exactly 5 km a 5 km target no longer passes the strict comparison, so the search
        // moves on and the same banner does not fire on the next call.
        CheckDisRecord();
    }
    Milestones();
    SpeedEffect(velocity);
}

void UISpeedDetail::Milestones() {
    // One call can pass several: at 12 km with nothing saved it logs 5 and 10, then stops counting
    // at 15.
    for (int n : kMilestones) {
        if (disRecord < static_cast<float>(n) || PlayerPreb::PassKM() >= n) continue;
        PlayerPreb::SetPassKM(n);
        Vantorix::Base::Firebase::FirebaseManager::Instance()->LogEvent("x_passkm_" + std::to_string(n));
    }
}

// Takes the raw velocity, not the displayed speed: the threshold of 15 reads as 75 on the
// speedometer.
void UISpeedDetail::SpeedEffect(float velocity) {
    GameManager* gm = GameManager::Instance();
    engine::LensDistortion* lens = gm ? gm->lensDistortion : nullptr;
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    engine::UIParticleImage* lines = hud ? hud->speedEffect.Get() : nullptr;
    if (velocity >= kSpeedEffectSpeed) {
        if (lens) {
            lens->active = true;
            // A fixed step per call, not scaled by time: from 0 the bend takes about 40 calls to
            // reach -0.4.
            if (lens->intensity > -0.4f) lens->intensity -= 0.01f;
        }
        if (lines && !lines->isPlaying()) lines->Play();
        return;
    }
    if (lens && lens->active) {
        if (lens->intensity < 0.0f) lens->intensity += 0.01f;
        // Adding steps rarely lands on zero exactly, so the value is set to 0 before the lens is
        // switched off.
        if (lens->intensity >= 0.0f) {
            lens->intensity = 0.0f;
            lens->active = false;
        }
    }
    if (lines && lines->isPlaying()) lines->Stop();
}
