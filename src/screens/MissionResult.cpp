/*
 * Gives the mission result screens their shared rules and actions: rewards, names and events by
 * mission type, level and coin changes, and the clearing of the ride behind them. Rewards, names
 * and events come from one table, and a type without a row gets a zero base, empty text and no
 * event. Reward sums are made in 64 bits and clamped back to int. Nothing is stored here: levels,
 * coins and counters go to the save classes, while ride and HUD calls go through the city's
 * managers and do nothing when those are absent.
 */
#include "screens/MissionResult.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "ads/AdsManager.h"
#include "analytics/FirebaseLog.h"
#include "bike/SoundControl.h"
#include "base/GameStateManager.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/LevelManager.h"
#include "city/MissionManager.h"
#include "city/UIGamePlayManager.h"
#include "data/Claim.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/anim/Timeline.h"
#include "platform/core/GameObject.h"
#include "screens/Counters.h"
#include "screens/RideOverlays.h"
#include "screens/UICrash.h"
#include "screens/UIFail.h"
#include "screens/UILose.h"
#include "screens/UIStartMission.h"
#include "screens/UIWin.h"
#include "screens/UIWinTalk.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

using Vantorix::Base::Ads::AdsManager;
using Vantorix::Base::Ads::AdsType;
using Vantorix::Base::Ads::MrecPos;
using Vantorix::Base::Ads::PlacementOrder;

namespace MissionResult {
namespace {

// One mission's result data. The win and fail screens use different display names for the same
// mission, so both are kept.
struct Row {
    MissionType type;
    const char* winMode;
    int winBase;
    const char* winEvent;
    const char* failMode;
    const char* failEvent;
};

// Rows are filled by position, so a new or moved field in Row means editing each row. A mission
// added here gains its reward, names and events together.
constexpr Row kTable[] = {
    {MissionType::RopeBank, "Robber", 3500, "x_level_ropebank_win", "Rope Bank", "x_level_ropebank_fail"},
    {MissionType::Shipper, "Delivery", 3000, "x_level_ship_win", "Shipper", "x_level_ship_fail"},
    {MissionType::Rada, "Time trial", 4000, "x_level_rada_win", "Time Trial", "x_level_rada_fail"},
    {MissionType::MegaRamp, "MegaRamp", 4500, "x_level_megaramp_win", "Mega Ramp", "x_level_megaramp_fail"},
    {MissionType::ZigZag, "ZigZag", 2000, "x_level_zigzac_win", "Zig Zag", "x_level_zigzac_fail"},
};

// Returns a pointer into the constant table, valid for the whole run, or null for a type without a
// row.
const Row* Find(MissionType type) {
    for (const Row& r : kTable)
        if (r.type == type) return &r;
    return nullptr;
}

// Clamps to the int range instead of wrapping. Callers must widen to 64 bits before they add or
// multiply, or the overflow happens before it gets here.
int Saturate(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

int Reward::Total() const { return Saturate(int64_t{reward} + bonus); }
// Triples the reward and the bonus together: 3500 + 350 is 3850, which pays 11550.
int Reward::Tripled() const { return Saturate(int64_t{Total()} * 3); }

bool HasTable(MissionType type) { return Find(type) != nullptr; }
// Divides first, so the part below a full hundred earns nothing: 3550 gives 35 and then 350, and
// 99 gives 0. Multiplying first would change the amounts.
int Bonus(int reward) { return reward / 100 * 10; }
int WinBase(MissionType type) {
    const Row* r = Find(type);
    return r ? r->winBase : 0;
}

int WithLevelStep(int reward, int level) { return Saturate(int64_t{reward} + int64_t{kLevelStep} * level); }

// The bonus is taken after the level step, so it grows with the level: RopeBank at level 5 is 3500
// + 500 = 4000 with a bonus of 400. A type outside the table has base 0 but still gets the level
// step.
Reward WinReward(MissionType type, int level) {
    Reward r;
    r.reward = WithLevelStep(WinBase(type), level);
    r.bonus = Bonus(r.reward);
    return r;
}

Reward FailReward() { return {kFailReward, Bonus(kFailReward)}; }

const char* WinMode(MissionType type) {
    const Row* r = Find(type);
    return r ? r->winMode : "";
}
const char* FailMode(MissionType type) {
    const Row* r = Find(type);
    return r ? r->failMode : "";
}
const char* WinEvent(MissionType type) {
    const Row* r = Find(type);
    return r ? r->winEvent : "";
}
const char* FailEvent(MissionType type) {
    const Row* r = Find(type);
    return r ? r->failEvent : "";
}

// These strings are sent as the "reason" parameter of the fail event, so editing one changes the
// value that is reported.
const char* ReasonValue(LoseReason reason) {
    switch (reason) {
        case LoseReason::TimeOut: return "time_out";
        case LoseReason::DeadZone: return "dead_zone";
        case LoseReason::CarBroke: return "car_broke_misson";
        case LoseReason::None: break;
    }
    return "";
}

int Level(MissionType type) { return UserDataManager::Instance()->GetMissionLevel(type); }

// Stays at the largest int instead of wrapping to a negative level. WinReward gives 100 more for
// the new level than for the old one, before the bonus, so a screen must settle which of the two
// it pays by.
int RaiseLevel(MissionType type) {
    auto* data = UserDataManager::Instance();
    const int level = Saturate(int64_t{data->GetMissionLevel(type)} + 1);
    data->SetMissionLevel(type, level);
    return level;
}

void CountOpening(MissionType type) {
    const int goal = static_cast<int>(type);
    // The setter leaves a goal already claimed as it is.
    PlayerPreb::SetGoalMission(goal, PlayerPreb::GetGoalMission(goal) + 1);
    Counters::Achievement(AchievementType::FinishMission);
}

void CountVideo() {
    Counters::Goal(GoalType::WatchAds);
    Counters::Achievement(AchievementType::WatchAds);
}

void LogWin(MissionType type, int level) {
    // A type outside the table has no event name: the analytics manager would refuse it.
    if (!HasTable(type)) return;
    Counters::Log(WinEvent(type), EventParameters{{"level", std::to_string(level)}});
}

void LogFail(MissionType type, int level, LoseReason reason) {
    if (!HasTable(type)) return;
    Counters::Log(FailEvent(type),
                  EventParameters{{"level", std::to_string(level)}, {"reason", std::string(ReasonValue(reason))}});
}

// The amount is the sum earned by this claim, not the new balance.
void PayCoins(int amount, const std::string& source) {
    FirebaseLog::LogEarnVirtualCurrency(amount, source);
    UserDataManager::Instance()->SetUserCoin(amount);
}

void PlayClaimSound() {
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->claim);
}

void PayWinClaim(const Reward& won, bool tripled) {
    HideMrec();
    PlayClaimSound();
    // The payout and the video counters share one commit, and the counters rise only for the
    // tripled claim.
    Claim::Commit([&] {
        PayCoins(tripled ? won.Tripled() : won.Total(), tripled ? "x3_coins" : "win_coin");
        if (tripled) CountVideo();
    });
}

void ShowMrec(const std::string& position) {
    if (!AdsManager::HasInstance()) return;
    AdsManager::Instance()->ShowMrec(AdsType::Mrec, PlacementOrder::One, MrecPos::CenterLeft, {0, 0}, position);
}

// Names the same ad type and placement order as ShowMrec; the two must be changed together.
void HideMrec() {
    if (!AdsManager::HasInstance()) return;
    AdsManager::Instance()->HideMrec(AdsType::Mrec, PlacementOrder::One);
}

namespace {
MissionManager* ManagerOf(MissionType type) {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->MissionManagerOf(type) : nullptr;
}
MissionBankManager* Robber() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->missionBankManager.Get() : nullptr;
}
}  // namespace

void StartCountdown(MissionType type) {
    // The ramp course runs against no clock.
    if (type == MissionType::MegaRamp) return;
    if (MissionManager* m = ManagerOf(type)) m->StartCountTime();
}
// Has no MegaRamp exception of its own; StopRideForFail simply does not call it for that type.
void StopCountdown(MissionType type) {
    if (MissionManager* m = ManagerOf(type)) m->EndCountTime();
}
void StartPoliceCars() {
    if (MissionBankManager* m = Robber()) m->StartAiCar();
}
void StopPoliceCars() {
    if (MissionBankManager* m = Robber()) m->StopAICar();
}

void StopRideForFail(MissionType type) {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (!hud) return;
    // Only RopeBank has police cars to stop. MegaRamp has no countdown to end and hides the HUD
    // through the call that keeps the minimap. Other types leave the HUD as it is.
    switch (type) {
        case MissionType::RopeBank:
            hud->OffGameUI();
            StopCountdown(type);
            StopPoliceCars();
            break;
        case MissionType::Shipper:
        case MissionType::Rada:
        case MissionType::ZigZag:
            hud->OffGameUI();
            StopCountdown(type);
            break;
        case MissionType::MegaRamp: hud->OffGameUIWitthoutMiMap(); break;
        default: break;
    }
}

bool ResultShown() {
    // An active panel alone is not enough: outside the Complete state it does not count as a
    // result.
    if (GameStateManager::CurrentState() != GameState::Complete) return false;
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return false;
    auto on = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
    // The win screen answers through its own CheckOn, while the other three count as up when their
    // object is active in the hierarchy.
    const UIWin* win = ui->uiWin2.Get();
    return (win && win->CheckOn()) || on(ui->uiFail.Get()) || on(ui->uiLose.Get()) || on(ui->uiWinTalk.Get());
}

// Must run while currentMission is still set, because the level's intro is found through it;
// LeaveMission resets it. The bike and the intro are handled before the HUD check, so they are
// stopped even without a HUD.
void ClearForResult() {
    if (GameManager* gm = GameManager::Instance()) {
        if (auto* bike = gm->player.Get()) bike->StopBike();
        if (MissionManager* m = gm->MissionManagerOf(UIInstance::Instance() ? UIInstance::Instance()->currentMission
                                                                             : MissionType::None))
            if (LevelManager* level = m->levelManager.Get())
                if (engine::PlayableDirector* intro = level->timeline.Get()) {
                    intro->Stop();
                    intro->gameObject()->SetActive(false);
                }
    }
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (!hud) return;
    if (UIStartMission* start = hud->uIStartMission.Get()) start->gameObject()->SetActive(false);
    if (UIAfterCutScene* card = hud->uiAfterCutScene.Get()) card->gameObject()->SetActive(false);
    if (UICrash* crash = hud->uICrash.Get(); crash && crash->gameObject()->activeSelf()) crash->Close();
    if (UITrafficFine* fine = hud->uITrafficFine.Get(); fine && fine->gameObject()->activeSelf()) fine->Close();
    // Closed whether or not it is up, unlike the crash and fine popups, which are closed only
    // while active.
    if (UIWasted* wasted = hud->uIWasted.Get()) wasted->Close();
}

void LoadScene(const std::string& scene) {
    if (UILoading* loading = UILoading::Current()) loading->LoadScence(scene);
}

// The mission is cleared before the scene change, so the next ride starts as a free one;
// GaraInGame lets the player through a garage door only when no mission is set.
void LeaveMission() {
    if (UIInstance* ui = UIInstance::Instance()) ui->currentMission = MissionType::None;
    LoadScene(PlayerPreb::FirstTimeTryCar() != 0 ? "BigCity" : "Garage");
}

// Drops fractions and splits the rest: 3725.9 becomes 3725 seconds, giving 1 hour, 2 minutes and 5
// seconds, "TIME: 01:02:05". NaN and infinity read as zero, and the cap at 1e9 keeps the cast to
// an integer in range. Hours are padded to two digits but can take more.
std::string TimeText(float seconds) {
    // The countdown records -1 on its last tick: a run that timed out shows no time left.
    const float t = std::isfinite(seconds) && seconds > 0.0f ? std::min(seconds, 1e9f) : 0.0f;
    const int64_t n = static_cast<int64_t>(t);
    const int64_t hours = n / 3600;
    const int64_t minutes = static_cast<int64_t>(std::fmod(t, 3600.0f)) / 60;
    const int64_t secs = n % 60;
    char buf[64];
    std::snprintf(buf, sizeof buf, "TIME: %02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(secs));
    return buf;
}

std::string AirTimeText(float seconds) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Air Time: %.2f", static_cast<double>(seconds));
    return buf;
}

std::string ObstacleText(float count) {
    char buf[64];
    // Rounding first sends halves away from zero, so 2.5 reads 3, where the format alone may round
    // to the even 2. Adding 0.0 turns a negative zero into a plain one, so -0.2 prints "0" and not
    // "-0".
    std::snprintf(buf, sizeof buf, "Obstacle(s) Break: %.0f", std::round(static_cast<double>(count)) + 0.0);
    return buf;
}

}  // namespace MissionResult
