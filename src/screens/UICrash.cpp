/*
 * Carries a damaged or wanted ride from popup to payment to repair, and plays the overlays around
 * it. The two paid popups share one scheme: Init numbers the opening, and a video answer or a coin
 * payment stores that number before it changes the game, so a second answer for the same opening
 * is dropped. The wasted overlay runs as two timed routines instead, one fading in and one fading
 * out, which Close can cut short. The chase overlay has to be ended through Done or OnDestroy,
 * because its light and its pulse loop without end.
 */
#include "screens/UICrash.h"

#include <string>

#include "ads/AdsManager.h"
#include "analytics/FirebaseLog.h"
#include "analytics/FirebaseManager.h"
#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "bike/BikeHP.h"
#include "bike/RagdollActivator.h"
#include "bike/SoundControl.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "city/WantedStars.h"
#include "data/Claim.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/PostProcessing.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/UICarHeal.h"
#include "screens/UIInstance.h"

using Vantorix::Base::Ads::AdsManager;
using Vantorix::Base::Ads::AdsType;
using Vantorix::Base::Ads::PlacementOrder;
using Vantorix::Base::Firebase::EventParameters;
using Vantorix::Base::Firebase::FirebaseManager;

namespace {

// A missing UIInstance counts as no mission, so events logged then carry "main_city".
MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}

// These strings are sent as the "mission" parameter, so a changed spelling splits the event data.
// CatchRob and RopeBank have no name here and leave through the shared return at the end.
std::string MissionValue() {
    switch (Mission()) {
        case MissionType::None: return "main_city";
        case MissionType::Shipper: return "ship_mission";
        case MissionType::Rada: return "rada_mission";
        case MissionType::MegaRamp: return "megaramp_mission";
        case MissionType::ZigZag: return "zigzac_mission";
        case MissionType::CatchRob:
        case MissionType::RopeBank: break;
    }
    return "";
}

void LogMission(const char* event) {
    FirebaseManager::Instance()->LogEvent(event, EventParameters{{"mission", MissionValue()}});
}

void LogLevel(const char* event, int star) {
    FirebaseManager::Instance()->LogEvent(event, EventParameters{{"level", std::to_string(star)}});
}

// Reads the stored count and writes it back one higher; callers pass an AchievementType cast to
// int.
void AddDaily(int achievement) {
    PlayerPreb::SetDailyAchievement(achievement, PlayerPreb::GetDailyAchievement(achievement) + 1.0f);
}

// Null when the popup has no UIAnim; Init and Close then switch the object on or off directly.
UIAnim* Anim(engine::Component* c) { return c->GetComponent<UIAnim>(); }

TorquixBP_Pro::TorquixBikeControllerPro* Bike() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->player.Get() : nullptr;
}

}  // namespace

// ---- crash popup ---------------------------------------------------------------------------

void UICrash::Init() {
    // The first opening is number 1 while paidOpening_ is still 0, so it can be paid. Paying sets
    // paidOpening_ to 1, and the next Init makes opening_ 2, which can be paid again.
    ++opening_;
    if (UIAnim* a = Anim(this)) a->Show();
    else gameObject()->SetActive(true);
    LogMission("x_popup_crash_show");
}

void UICrash::Close() {
    if (UIAnim* a = Anim(this)) a->Hide();
    else gameObject()->SetActive(false);
}

void UICrash::ClickAds() {
    // The number is copied now because opening_ may have moved on by the time the video answers.
    // The Ref covers the other case, a popup destroyed in the meantime.
    const uint64_t opening = opening_;
    engine::Ref<UICrash> self(this);
    AdsManager::Instance()->ShowRewarded(PlacementOrder::One, "x_popup_crash_video", [self, opening] {
        UICrash* popup = self.Get();
        // A late or repeated answer for an opening already paid repairs nothing more.
        if (!popup || popup->paidOpening_ == opening) return;
        popup->paidOpening_ = opening;
        LogMission("x_popup_crash_video");
        popup->Close();
        PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::WatchAds),
                                 PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)) + 1.0f);
        AddDaily(static_cast<int>(AchievementType::WatchAds));
        popup->FixCar();
    });
}

void UICrash::ClickCoin() {
    auto* data = UserDataManager::Instance();
    if (paidOpening_ == opening_ || !data->IsEnoughCoin(coin)) return;
    // Marked before anything is spent, so a second press, or this opening's video answering later,
    // finds it paid.
    paidOpening_ = opening_;
    LogMission("x_popup_crash_money");
    FirebaseLog::LogSpendVirtualCurrency(coin, "fix_car");
    Close();
    // The price and the repair go into one commit. The lambda borrows the local data pointer, so
    // it has to run before ClickCoin returns.
    Claim::Commit([&] {
        data->SetUserCoin(-coin);
        FixCar();
    });
}

// Leaves the bike as it is: isCarBreak and the hit points stay untouched.
void UICrash::ClickX() {
    Close();
    LogMission("x_popup_crash_x");
}

// Puts back the hit points, the rider, the HUD bar and the break flag. Every object is looked up
// and tested separately, so a missing HUD does not stop the bike's own repair.
void UICrash::FixCar() {
    AddDaily(static_cast<int>(AchievementType::RepairCar));
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (auto* bike = Bike()) {
        if (auto* hp = bike->GetComponent<BikeHP>()) hp->hp = 100;
        if (auto* ragdoll = bike->GetComponentInChildren<TorquixBP_Pro::RagdollActivator>(true)) ragdoll->ResetBike();
    }
    UICarHeal* heal = hud ? hud->uICarHeal.Get() : nullptr;
    if (heal) heal->showHP(100.0f);
    GameManager* gm = GameManager::Instance();
    // Read before the flag is cleared below; the countdown is resumed only for a ride that really
    // was broken.
    const bool wasBroken = gm && gm->isCarBreak;
    if (gm) gm->isCarBreak = false;
    // Ends the red pulse; the police light belongs to the other feeling and keeps blinking.
    if (UICopChase* chase = hud ? hud->uiCopChase.Get() : nullptr) chase->Done(UIFeeling::LowHP);
    if (heal) heal->EndEffect();
    if (wasBroken && hud) hud->ResumeCountDownShowCall();
}

// ---- traffic fine --------------------------------------------------------------------------

void UITrafficFine::Init() {
    ++opening_;
    if (UIAnim* a = Anim(this)) a->Show();
    else gameObject()->SetActive(true);
    // Kept for the popup's later events, so they report the level it opened at even if the meter
    // changes while it is up.
    star = WantedStars::Level();
    // At the top level the X is hidden, which leaves the player the video or the coins.
    if (engine::GameObject* x = btnX.Get()) x->SetActive(star != WantedStars::kMaxStars);
    LogLevel("x_popup_traffic_fine_show", star);
}

void UITrafficFine::ClickAds() {
    const uint64_t opening = opening_;
    engine::Ref<UITrafficFine> self(this);
    AdsManager::Instance()->ShowRewarded(PlacementOrder::One, "x_popup_traffic_fine_video", [self, opening] {
        UITrafficFine* popup = self.Get();
        if (!popup || popup->paidOpening_ == opening) return;
        popup->paidOpening_ = opening;
        LogLevel("x_popup_traffic_fine_video", popup->star);
        popup->DeleteWanted();
    });
}

void UITrafficFine::ClickCoin() {
    auto* data = UserDataManager::Instance();
    if (paidOpening_ == opening_ || !data->IsEnoughCoin(coin)) return;
    // Same guard as in UICrash::ClickCoin: mark first, then spend.
    paidOpening_ = opening_;
    FirebaseLog::LogSpendVirtualCurrency(coin, "wanted_5_stars");
    LogLevel("x_popup_traffic_fine_money", star);
    Claim::Commit([&] {
        data->SetUserCoin(-coin);
        DeleteWanted();
    });
}

// Hides the popup itself, so neither payment path calls Close; it hides even when there is no HUD
// to clear.
void UITrafficFine::DeleteWanted() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (WantedStars* meter = hud ? hud->wantedStars.Get() : nullptr) meter->EndWanted();
    if (UIAnim* a = Anim(this)) a->Hide();
    else gameObject()->SetActive(false);
}

void UITrafficFine::ClickX() {
    LogLevel("x_popup_traffic_fine_x", star);
    Close();
}

void UITrafficFine::Close() {
    if (UIAnim* a = Anim(this)) a->Hide();
    else gameObject()->SetActive(false);
}

// ---- wasted overlay ------------------------------------------------------------------------

namespace {
// Both pointers belong to the GameManager and may be null; without a manager the whole struct is
// null.
struct Grade {
    engine::ColorAdjustments* colour = nullptr;
    engine::Vignette* vignette = nullptr;
};
Grade CityGrade() {
    GameManager* gm = GameManager::Instance();
    return gm ? Grade{gm->colorAdjustments, gm->vignette} : Grade{};
}
// The id of the grade's tweens, so a closed sequence can stop them.
const char kGradeTweens = 0;
// Tweens the saturation and the vignette towards their targets over `seconds` of game time.
void TweenGrade(float saturation, float vignette, float seconds) {
    // These pointers serve only to start the tweens. Each step asks CityGrade again, so a tween
    // that outlives the manager finds null and writes nothing.
    Grade g = CityGrade();
    if (g.colour) {
        engine::Tweens::Float(g.colour->saturation, saturation, seconds, [](float v) {
            if (auto* c = CityGrade().colour) c->saturation = v;
        })->SetId(&kGradeTweens);
    }
    if (g.vignette) {
        engine::Tweens::Float(g.vignette->intensity, vignette, seconds, [](float v) {
            if (auto* vg = CityGrade().vignette) vg->intensity = v;
        })->SetId(&kGradeTweens);
    }
}
}  // namespace

void UIWasted::Init() {
    // running_ stays true through both routines, so a second crash does not restart them. With 2.5
    // s in and 2 s out, a crash 3 s after the first is ignored.
    if (GameStateManager::CurrentState() == GameState::Complete || running_) return;
    running_ = true;
    gameObject()->SetActive(true);
    StartRoutine(Sequence());
}

engine::Routine UIWasted::Sequence() {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OffGameUI();
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->deadScream);
    Grade g = CityGrade();
    if (g.colour) g.colour->active = true;
    if (g.vignette) g.vignette->active = true;
    TweenGrade(-100.0f, 0.6f, 2.5f);
    FirebaseManager::Instance()->LogEvent("x_bike_fall");
    // The 1 s delay plus the 1.5 s fade end together with the 2.5 s wait below, so the overlay is
    // fully visible when the ad is asked for.
    if (engine::CanvasGroup* cg = canvasGroup.Get()) engine::DOFade(cg, 1.0f, 1.5f)->SetDelay(1.0f);
    co_await engine::WaitSeconds{2.5f};
    // The ad gets an empty callback, so the fade-out starts without waiting for its end.
    if (PlayerPreb::ShowInterFall())
        AdsManager::Instance()->ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "BigCity_bike_fall", {});
    Off();
}

void UIWasted::Off() { StartRoutine(OffSequence()); }

engine::Routine UIWasted::OffSequence() {
    TweenGrade(0.0f, 0.0f, 2.5f);
    if (engine::CanvasGroup* cg = canvasGroup.Get()) engine::DOFade(cg, 0.0f, 1.0f)->SetDelay(1.0f);
    // Matches the overlay's 1 s delay and 1 s fade. The grade tween lasts 0.5 s longer and brings
    // its values to 0 behind the switched-off effects.
    co_await engine::WaitSeconds{2.0f};
    if (engine::CanvasGroup* cg = canvasGroup.Get()) cg->SetAlpha(0.0f);
    Grade g = CityGrade();
    if (g.colour) g.colour->active = false;
    if (g.vignette) g.vignette->active = false;
    running_ = false;
    // A result screen that opened meanwhile keeps the ride: no fresh bike, no HUD over it.
    if (GameStateManager::CurrentState() != GameState::Complete) {
        if (auto* bike = Bike())
            if (auto* ragdoll = bike->GetComponentInChildren<TorquixBP_Pro::RagdollActivator>(true)) ragdoll->ResetBike();
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OnGameUI();
    }
    gameObject()->SetActive(false);
}

void UIWasted::Close() {
    // Nothing to undo when the overlay is idle and hidden.
    if (!running_ && !gameObject()->activeSelf()) return;
    StopAllRoutines();
    running_ = false;
    // The tweens must go before the values are reset, or their next step would overwrite the
    // zeros.
    engine::Tweens::KillById(&kGradeTweens);
    Grade g = CityGrade();
    if (g.colour) {
        g.colour->saturation = 0.0f;
        g.colour->active = false;
    }
    if (g.vignette) {
        g.vignette->intensity = 0.0f;
        g.vignette->active = false;
    }
    if (engine::CanvasGroup* cg = canvasGroup.Get()) {
        // The pending fade is killed first for the same reason: it would raise the alpha again.
        engine::Tweens::Kill(cg);
        cg->SetAlpha(0.0f);
    }
    gameObject()->SetActive(false);
}

// ---- cop chase and low hit points ----------------------------------------------------------

void UICopChase::Init(UIFeeling feeling) {
    if (feeling == UIFeeling::CopChase) {
        if (engine::GameObject* c = copeChase.Get()) c->SetActive(true);
        if (engine::CanvasGroup* red = lowHp.Get()) red->gameObject()->SetActive(false);
        PlayCopeChase();
        return;
    }
    engine::CanvasGroup* red = lowHp.Get();
    // The pulse needs a free ride, at least five stars and a red layer that is not already
    // showing; the last test keeps repeated calls from restarting it.
    if (Mission() != MissionType::None || WantedStars::Level() <= 4 || !red ||
        red->gameObject()->activeInHierarchy())
        return;
    // Done can stop the pulse at any alpha, so each showing begins from full red.
    red->SetAlpha(1.0f);
    if (engine::GameObject* c = copeChase.Get()) c->SetActive(false);
    red->gameObject()->SetActive(true);
    PlayLowHP();
}

void UICopChase::PlayCopeChase() {
    // Stops the earlier loop first, so two loops never switch the same lights against each other.
    StopRoutine(lightEffct);
    lightEffct = StartRoutine(LightEffect());
    if (SoundControl* s = SoundControl::Instance()) s->PoliceChaseSound();
}

// Swaps right and left every 0.3 s, a full cycle in 0.6 s. It has no exit of its own; the handle
// in lightEffct is what stops it.
engine::Routine UICopChase::LightEffect() {
    co_await engine::WaitSeconds{0.3f};
    for (;;) {
        if (auto* r = right.Get()) r->SetActive(true);
        if (auto* l = left.Get()) l->SetActive(false);
        co_await engine::WaitSeconds{0.3f};
        if (auto* r = right.Get()) r->SetActive(false);
        if (auto* l = left.Get()) l->SetActive(true);
        co_await engine::WaitSeconds{0.3f};
    }
}

void UICopChase::PlayLowHP() {
    engine::CanvasGroup* red = lowHp.Get();
    if (!red) return;
    // The sequence is found by its id and single fades by their target, hence both kills. Without
    // them a second call would leave two tweens driving one alpha.
    engine::Tweens::KillById(static_cast<const void*>(red));
    engine::Tweens::Kill(red);
    // Out in 0.5 s, hold 0.5 s, back in 0.5 s, and again.
    auto seq = engine::Tweens::NewSequence();
    seq->Append(engine::DOFade(red, 0.0f, 0.5f));
    seq->AppendInterval(0.5f);
    seq->Append(engine::DOFade(red, 1.0f, 0.5f));
    // -1 repeats endlessly, 1.5 s a round, until it is killed.
    seq->SetLoops(-1);
    seq->SetId(static_cast<const void*>(red));
}

// Ends one feeling and leaves the other alone.
void UICopChase::Done(UIFeeling feeling) {
    if (feeling == UIFeeling::CopChase) {
        StopRoutine(lightEffct);
        if (engine::GameObject* c = copeChase.Get()) c->SetActive(false);
        return;
    }
    if (engine::CanvasGroup* red = lowHp.Get()) {
        red->gameObject()->SetActive(false);
        engine::Tweens::KillById(static_cast<const void*>(red));
        engine::Tweens::Kill(red);
    }
}

// Both loops are stopped here in case the overlay goes away without a Done.
void UICopChase::OnDestroy() {
    StopRoutine(lightEffct);
    if (engine::CanvasGroup* red = lowHp.Get()) {
        engine::Tweens::KillById(static_cast<const void*>(red));
        engine::Tweens::Kill(red);
    }
}
