/*
 * Fills the daily hub's two tabs from the catalogue and from counters kept in PlayerPreb, and pays
 * out what the player claims. On the goals tab the stored combo index picks the rows, each row
 * compares its counter with its target, and claiming the last row moves a stored bar whose end
 * offers a bike. On the achievements tab a claim raises the stored level, which raises the next
 * target. Rewards and the marks that they were taken go through Claim::Commit together. Stored
 * values are range-checked as they are read, with a warning in the log when one is out of range.
 */
#include "screens/UIDailyHunt.h"

#include <cmath>
#include <cstdio>

#include "analytics/FirebaseEvent.h"
#include "base/GameStateManager.h"
#include "bike/SoundControl.h"
#include "city/UIGamePlayManager.h"
#include "data/Claim.h"
#include "data/DateText.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/Counters.h"
#include "screens/GaraManager.h"
#include "screens/Panels.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

namespace {

constexpr engine::Color kTabChosen{0.1529412f, 0.2235294f, 0.2862745f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

// Null without an instance, as is Catalogue; callers then show less or do nothing.
UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }
const GameDataManager* Catalogue() { return GameDataManager::HasInstance() ? GameDataManager::Instance() : nullptr; }

void SetOn(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.Get()) text->SetText(s);
}

// A number as the rows print it: whole values without decimals.
std::string Num(float v) {
    char buf[32];
    // 3.0 prints as "3" and 2.5 as "2.5". The 1e9 limit keeps the whole-number form well inside
    // the buffer; larger, infinite and NaN values take the %g form.
    if (std::isfinite(v) && std::fabs(v) < 1e9f && v == std::floor(v)) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
// Keeps trailing zeros, unlike Num: 2.5 with two decimals gives "2.50".
std::string Fixed(float v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

void PlayClaim() {
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->claim);
}

// The row's flash: the layer lights up, the row swells a little, then both settle back.
void FlashRow(engine::GameObject* row, engine::Image* layer) {
    if (!row) return;
    // The later stages run from completion callbacks, by which time the row may be gone, so they
    // hold Refs and test them again.
    engine::Ref<engine::GameObject> rowRef(row);
    engine::Ref<engine::Image> layerRef(layer);
    auto settle = [rowRef, layerRef] {
        if (engine::Image* l = layerRef.Get()) engine::DOFade(l, 0.0f, 0.1f)->SetUnscaled();
        if (engine::GameObject* r = rowRef.Get()) engine::DOScale(r->transform(), 1.0f, 0.1f)->SetUnscaled();
    };
    // The stages chain: 0.2 s to light up, 0.1 s to swell to 1.05 and 0.1 s to settle. They run
    // unscaled, so a time scale of 0 does not freeze them.
    auto swell = [rowRef, settle] {
        engine::GameObject* r = rowRef.Get();
        if (!r) return;
        engine::DOScale(r->transform(), 1.05f, 0.1f)->SetUnscaled().OnComplete(settle);
    };
    // Without a layer there is no fade to wait for, and the swell starts at once.
    if (layer) engine::DOFade(layer, 1.0f, 0.2f)->SetUnscaled().OnComplete(swell);
    else swell();
}

void MoveBar(engine::Slider* slider, float to) {
    if (!slider) return;
    // The old move is killed first, so a quick refresh does not leave two tweens pulling the same
    // bar.
    engine::Tweens::Kill(slider);
    // A NaN or infinite target empties the bar.
    engine::DOValue(slider, std::isfinite(to) ? to : 0.0f, 0.5f)->SetEase(engine::Ease::Linear).SetUnscaled();
}

// Ties a goal to its label, its picture on the hub and the value logged at its claim. The picture
// is a pointer to member, so the table can stay constant while the sprites are read from the live
// hub.
struct GoalRow {
    GoalType kind;
    MissionType mission;  // PlayMission rows only
    const char* name;
    engine::Sprite UIDailyHunt::*picture;
    const char* value;
};
// The PlayMission rows share one kind and differ by mission. A goal that matches no row is drawn
// without name, picture or progress.
constexpr GoalRow kGoalRows[] = {
    {GoalType::UpgradeCar, MissionType::None, "Upgrade Moto ", &UIDailyHunt::upgradeCar, "upgrade_car"},
    {GoalType::UseNitro, MissionType::None, "Use Nitro ", &UIDailyHunt::useNitro, "use_nitro"},
    {GoalType::CustomizeCar, MissionType::None, "Customize Moto ", &UIDailyHunt::customCar, "custom_car"},
    {GoalType::UnlockCar, MissionType::None, "Unlock Moto ", &UIDailyHunt::unlockCar, "unlock_car"},
    {GoalType::AirTime, MissionType::None, "Air Time ", &UIDailyHunt::airTime, "air_time"},
    {GoalType::PassKM, MissionType::None, "Pass Km ", &UIDailyHunt::passKm, "km"},
    {GoalType::PlayMission, MissionType::RopeBank, "Finish Robber ", &UIDailyHunt::robber, "ropebank_mission"},
    {GoalType::PlayMission, MissionType::Shipper, "Finish Delivery ", &UIDailyHunt::shipper, "ship_mission"},
    {GoalType::PlayMission, MissionType::Rada, "Finish Timetrial ", &UIDailyHunt::rada, "rada_mission"},
    {GoalType::PlayMission, MissionType::MegaRamp, "Finish Megaramp ", &UIDailyHunt::ramp, "megaramp_mission"},
    {GoalType::PlayMission, MissionType::ZigZag, "Finish ZigZag ", &UIDailyHunt::zigzag, "zigzac_mission"},
    {GoalType::WatchAds, MissionType::None, "Watch Reward Video ", &UIDailyHunt::watchAds, "ads"},
};

// The mission is compared only for PlayMission; for the other kinds the goal's missionType is
// ignored.
const GoalRow* RowOf(const Goal& g) {
    for (const GoalRow& r : kGoalRows)
        if (r.kind == g.goalType && (r.kind != GoalType::PlayMission || r.mission == g.missionType)) return &r;
    return nullptr;
}

// The key becomes the parameter name of the claim event, with the level as its value.
struct AchievementRow {
    AchievementType kind;
    const char* name;
    const char* key;
};
constexpr AchievementRow kAchievementRows[] = {
    {AchievementType::UseNitro, "Use Nitro ", "use_nitro"},
    {AchievementType::UnlockCar, "Unlock Car ", "unlock_car"},
    {AchievementType::AirTime, "Air Time ", "air_time"},
    {AchievementType::FinishMission, "Finish Mission ", "mission"},
    {AchievementType::WatchAds, "Ads Watched ", "ads"},
    {AchievementType::UpgradeSpeed, "Upgrade Speed ", "update_speed"},
    {AchievementType::UpgradeHandling, "Upgrade Handling ", "update_handling"},
    {AchievementType::UpgradeAccel, "Upgrade Accel ", "update_accel"},
    {AchievementType::UpgradeNitro, "Upgrade Nitro ", "update_nitro"},
    {AchievementType::CrashObstacles, "Crash Obstacles ", "destroy_obstacles"},
    {AchievementType::CollectCoin, "Collection Coin ", "collection_coin"},
    {AchievementType::RepairCar, "Moto Repaired ", "fix_car"},
};

// Null for a kind that is not in the table; the row then gets a target of 0 and cannot be claimed.
const AchievementRow* RowOf(AchievementType kind) {
    for (const AchievementRow& r : kAchievementRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

}  // namespace

// The hub ------------------------------------------------------------------------------------

void UIDailyHunt::Open() {
    UIInstance* ui = UIInstance::Instance();
    UIDailyHunt* hub = ui ? ui->uIDailyHunt.Get() : nullptr;
    if (!hub) return;
    // The hub is shown first and then set to the goals tab, whichever tab was open last.
    Panels::Show(hub);
    hub->Click_DailyGoal();
}

void UIDailyHunt::SelectTab(bool goals) {
    auto look = [this](engine::Button* b, engine::Text* label, bool chosen) {
        if (label) label->color = chosen ? kTabChosen : kWhite;
        if (!b) return;
        if (auto* img = b->GetComponent<engine::Image>()) img->SetSprite(chosen ? btnOn : btnOff);
        // The chosen tab's button is disabled, so pressing it again does not rebuild the tab.
        b->interactable = !chosen;
    };
    look(btnDailyGoal.Get(), txtDailyGoal.Get(), goals);
    look(btnAchiment.Get(), txtAchiment.Get(), !goals);
    if (UIDailyGoals* g = uIDailyGoals.Get()) g->gameObject()->SetActive(goals);
    if (UIDailyAchievements* a = uIDailyAchievements.Get()) a->gameObject()->SetActive(!goals);
}

void UIDailyHunt::Click_DailyGoal() {
    // The rows are filled before SelectTab makes them visible; the achievements tab does the same.
    if (UIDailyGoals* g = uIDailyGoals.Get()) g->Init();
    SelectTab(true);
}

void UIDailyHunt::Click_Achievements() {
    if (UIDailyAchievements* a = uIDailyAchievements.Get()) a->Init();
    SelectTab(false);
}

void UIDailyHunt::Back() {
    Panels::Hide(this);
    // Outside the main state the hub lies over a ride: time goes back to normal speed, the HUD
    // returns and the garage stays out of it.
    if (GameStateManager::CurrentState() != GameState::Main) {
        engine::Time::SetTimeScale(1.0f);
        if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OnGameUI();
        return;
    }
    if (UIInstance* ui = UIInstance::Instance()) Panels::Show(ui->uiGara.Get());
    // Set when the big gift is claimed. The flag survives a return to the ride and is used up by
    // the next Back in the main state, once the garage is showing.
    if (isUnlockcar) {
        if (GaraManager* g = GaraManager::Instance()) g->UnlockCarCamera();
        isUnlockcar = false;
    }
}

// Goals tab ----------------------------------------------------------------------------------

int UIDailyGoals::ComboIndex(size_t combos) {
    const int stored = PlayerPreb::DaiLyGoals();
    if (combos == 0) return 0;
    const int n = static_cast<int>(combos);
    // The double remainder handles negative values too. With 5 combos a stored 7 gives 2, and a
    // stored -1 gives 4 where a plain % would give -1. The stored value itself is not corrected
    // here.
    const int wrapped = ((stored % n) + n) % n;
    if (wrapped != stored)
        engine::Debug::LogWarning("Daily goals: the stored combo " + std::to_string(stored) + " is outside the " +
                                  std::to_string(n) + " combos; combo " + std::to_string(wrapped) + " is shown");
    return wrapped;
}

int UIDailyGoals::ComboDone() {
    const int stored = PlayerPreb::GoalComboDone();
    // -1 is a legal value: it marks the bar as spent once the bike is claimed. The end of the bar
    // is kComboSteps - 1.
    if (stored >= -1 && stored < kComboSteps) return stored;
    // A bar past its end still owes the bike; below the claimed mark it starts again.
    const int safe = stored > 0 ? kComboSteps - 1 : 0;
    engine::Debug::LogWarning("Daily goals: the stored finished combos " + std::to_string(stored) +
                              " are out of range; " + std::to_string(safe) + " is used");
    // The repaired value is written back, so later reads find it in range and the warning is not
    // repeated.
    PlayerPreb::SetGoalComboDone(safe);
    return safe;
}

std::string UIDailyGoals::RemainingText(std::chrono::seconds remaining) {
    using namespace std::chrono;
    // Hours and minutes are cut off, not rounded: 3 h 59 min 59 s reads "3H 59M", and a negative
    // time reads "0H 0M".
    if (remaining < seconds::zero()) remaining = seconds::zero();
    const auto h = duration_cast<hours>(remaining);
    const auto m = duration_cast<minutes>(remaining - h);
    return std::to_string(h.count()) + "H " + std::to_string(m.count()) + "M";
}

// Points into the catalogue's own list, so the result must not be kept past a change to that list.
// Null when there is no catalogue or no combo.
const GoalCombo* UIDailyGoals::CurrentCombo() const {
    const GameDataManager* c = Catalogue();
    if (!c || c->DailyGoalData.goalCombos.empty()) return nullptr;
    const auto& combos = c->DailyGoalData.goalCombos;
    return &combos[static_cast<size_t>(ComboIndex(combos.size()))];
}

// Shows the time left in the cycle and, once it has run out, starts the next one: a new start
// time, cleared counters and the next combo.
void UIDailyGoals::CheckTime() {
    const DateText::Instant now = DateText::Now();
    const std::string stored = PlayerPreb::TimeDailyGoal();
    if (!stored.empty() && !DateText::TryParse(stored))
        engine::Debug::LogWarning("Daily goals: the cycle start '" + stored + "' does not parse; a new cycle starts");
    const DateText::Instant start = PlayerPreb::TimeDailyGoalAt(now);
    auto remaining = start + kCycle - now;
    if (remaining <= std::chrono::seconds::zero()) {
        // The new cycle starts now, not at the old end, so a player who was away for three cycles
        // still moves on by a single combo.
        PlayerPreb::SetTimeDailyGoal(DateText::Format(now));
        PlayerPreb::SetStartCountTimeDailyGoal(1);
        PlayerPreb::ResetDailyGoal();
        const GameDataManager* c = Catalogue();
        const size_t combos = c ? c->DailyGoalData.goalCombos.size() : 0;
        // Wraps after the last combo: with 5 combos, index 4 is followed by (4 + 1) % 5 = 0. An
        // empty catalogue is skipped, since the remainder would divide by zero.
        if (combos > 0) PlayerPreb::SetDaiLyGoals((ComboIndex(combos) + 1) % static_cast<int>(combos));
        // The rows still show the old combo and counters at this point, so they are redrawn here.
        SetData();
        remaining = kCycle;
    }
    SetText(txtTime, RemainingText(remaining));
}

void UIDailyGoals::Init() {
    // Must come before SetData, so that an expired combo is replaced before the rows are drawn.
    CheckTime();
    Counters::Log(FirebaseEvent::DAILY_GOAL, EventParameters{{"open", 1}});
    SetData();
}

// Draws the rows, the big gift and the bar from stored state. A missing combo hides every row but
// still draws the bar.
void UIDailyGoals::SetData() {
    const GoalCombo* combo = CurrentCombo();
    if (!combo) engine::Debug::LogWarning("Daily goals: the catalogue has no goal combos");
    for (size_t i = 0; i < childGoals.size(); ++i) {
        ChildGoal* row = childGoals[i].Get();
        if (!row) continue;
        // A row without a goal takes no part: it could never be claimed.
        const bool has = combo && i < combo->goals.size();
        row->gameObject()->SetActive(has);
        if (has) row->Init(combo->goals[i]);
    }
    UserDataManager* data = Data();
    engine::GameObject* stamp = claimed.Get();
    // An owned bike shows the stamp, which lands by shrinking from double size; otherwise the
    // claim button may be lit.
    if (data && data->IsItemUnlocked(ItemType::Car, kBigGiftBike)) {
        if (stamp) {
            stamp->transform().SetLocalScale(glm::vec3(2.0f));
            stamp->SetActive(true);
            engine::DOScale(stamp->transform(), 1.0f, 0.3f)->SetEase(engine::Ease::OutBack).SetUnscaled();
        }
    } else {
        if (stamp) stamp->SetActive(false);
        CheckMainReward();
    }
    const int done = ComboDone();
    // The stored value is one less than the steps shown: -1 gives an empty bar, 0 gives one step
    // and kComboSteps - 1 fills it.
    MoveBar(fill.Get(), static_cast<float>(done + 1) / static_cast<float>(kComboSteps));
    SetText(txtnumber, std::to_string(done + 1) + "/" + std::to_string(kComboSteps));
}

// Only lights the button and never dims it. Click_ClaimMainReward repeats both tests before
// paying.
void UIDailyGoals::CheckMainReward() {
    if (ComboDone() != kComboSteps - 1) return;
    // A bike 18 bought meanwhile leaves nothing to claim.
    if (UserDataManager* data = Data(); data && data->IsItemUnlocked(ItemType::Car, kBigGiftBike)) return;
    if (engine::Button* b = btnClaim.Get()) {
        if (auto* img = b->GetComponent<engine::Image>()) img->SetSprite(onBtn);
        b->interactable = true;
    }
}

// Moves the bar one step once every visible row is claimed. Click_Claim calls it after marking its
// own row, so the last row counts itself.
void UIDailyGoals::CheckDoneAll() {
    bool any = false;
    for (const auto& ref : childGoals) {
        ChildGoal* row = ref.Get();
        // Hidden rows have no goal and are skipped. If all rows were hidden, any would stay false
        // and the bar would not move.
        if (!row || !row->gameObject()->activeSelf()) continue;
        if (!row->isClaimed) return;
        any = true;
    }
    const int done = ComboDone();
    // The bar stops at its end: a combo finished there still leaves the bike to claim.
    if (any && done != -1 && done < kComboSteps - 1) PlayerPreb::SetGoalComboDone(done + 1);
}

void UIDailyGoals::Click_ClaimMainReward() {
    UserDataManager* data = Data();
    // Once: a second press in the same frame finds the bar spent.
    if (!data || ComboDone() != kComboSteps - 1 || data->IsItemUnlocked(ItemType::Car, kBigGiftBike)) return;
    // Spending the bar and unlocking the bike belong in one commit, so that neither is stored
    // without the other.
    Claim::Commit([&] {
        PlayerPreb::SetGoalComboDone(-1);
        data->UnlockItem(ItemType::Car, kBigGiftBike);
    });
    engine::GameObject* stamp = claimed.Get();
    if (stamp) stamp->transform().SetLocalScale(glm::vec3(2.0f));
    if (stamp) {
        stamp->SetActive(true);
        engine::DOScale(stamp->transform(), 1.0f, 0.3f)->SetEase(engine::Ease::OutBack).SetUnscaled();
    }
    Counters::Log(FirebaseEvent::GOAL_DAILY_BIGGIFT, EventParameters{{"Unlock_", 1}});
    // Tells the hub's Back to move the garage camera to the unlocked bike.
    if (UIDailyHunt* h = hunt.Get()) h->isUnlockcar = true;
    if (engine::Button* b = btnClaim.Get()) b->interactable = false;
}

// Goal rows ----------------------------------------------------------------------------------

float ChildGoal::Progress(const Goal& g) {
    // Mission goals have their own counters, numbered by mission type; the rest are numbered by
    // goal type. Click_Claim must write to the same counter that is read here.
    const bool mission = g.goalType == GoalType::PlayMission;
    const int id = mission ? static_cast<int>(g.missionType) : static_cast<int>(g.goalType);
    const float v = mission ? static_cast<float>(PlayerPreb::GetGoalMission(id)) : PlayerPreb::GetDailyGoal(id);
    // -1 is the claimed mark and is passed through for SetChild to recognise.
    if (v == -1.0f) return v;
    // Written as a negated test so that NaN is caught along with the other negative values.
    if (!(v >= 0.0f)) {
        engine::Debug::LogWarning(std::string("Daily goals: the counter ") + (mission ? "GoalMission" : "DailyGoal") +
                                  std::to_string(id) + " holds " + Num(v) + "; it counts as 0");
        return 0.0f;
    }
    return v;
}

// Rows are reused from combo to combo, so everything Claimed changes is put back first; SetChild
// then decides the state afresh.
void ChildGoal::Init(const Goal& g) {
    goal = g;
    SetOn(gem, g.gift.rewardType == RewardType::Gem);
    SetOn(coin, g.gift.rewardType == RewardType::Coin);
    SetOn(tick, false);
    if (engine::Text* t = txtName.Get()) t->color = kWhite;
    SetOn(backFill, true);
    isClaimed = false;
    claimable_ = false;
    if (engine::Text* t = txtScore.Get()) {
        t->gameObject()->SetActive(true);
        t->SetText(std::to_string(g.gift.reward));
    }
    // Distance is counted in the user data, so its total is copied into the goal's counter before
    // Progress reads it.
    if (g.goalType == GoalType::PassKM)
        if (UserDataManager* data = Data()) PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::PassKM), data->GetUserKm());
    const GoalRow* row = RowOf(g);
    if (!row) return;  // a mission kind without missions: the row stays blank
    value = row->value;
    if (UIDailyGoals* owner = goals.Get())
        if (UIDailyHunt* h = owner->hunt.Get())
            if (engine::Image* a = avatar.Get()) a->SetSprite(h->*(row->picture));
    SetChild(Progress(g), g.condition, row->name);
}

void ChildGoal::SetChild(float progress, float score, const std::string& name) {
    SetText(txtName, name);
    const bool decimals = goal.goalType == GoalType::AirTime || goal.goalType == GoalType::PassKM;
    // Progress past the target is shown as the target: 12 of 10 reads "10/10".
    if (progress >= score) SetText(txtProgress, Num(score) + "/" + Num(score));
    else SetText(txtProgress, (decimals ? Fixed(progress, 2) : Num(progress)) + "/" + Num(score));
    // A reward taken earlier: the text shows the goal as met, and the row goes straight to its
    // claimed look.
    if (progress == -1.0f) {
        SetText(txtProgress, Num(score) + "/" + Num(score));
        Claimed();
        return;
    }
    SetOn(btnClaim, true);
    // A goal without a target can never be met.
    const float ratio = score > 0.0f ? progress / score : 0.0f;
    MoveBar(fill.Get(), ratio);
    claimable_ = ratio >= 1.0f;
    if (engine::GameObject* b = btnClaim.Get())
        if (auto* img = b->GetComponent<engine::Image>()) img->SetSprite(claimable_ ? claim : offClaim);
    SetOn(get, claimable_);
    // The shortcut is offered for unmet goals, and not while a ride is in play.
    SetOn(btnGo, !claimable_ && GameStateManager::CurrentState() != GameState::Play);
}

// Changes looks and flags, not stored values. SetChild calls it too, so a row claimed earlier
// flashes again whenever it is drawn.
void ChildGoal::Claimed() {
    isClaimed = true;
    claimable_ = false;
    Flash();
    SetOn(btnClaim, false);
    SetOn(btnGo, false);
    SetOn(get, false);
    SetOn(tick, true);
    SetOn(backFill, false);
    if (engine::Text* t = txtName.Get()) t->color = kYellow;
    SetOn(coin, false);
    SetOn(gem, false);
    if (engine::Text* t = txtScore.Get()) t->gameObject()->SetActive(false);
}

void ChildGoal::Flash() { FlashRow(gameObject(), layer.Get()); }

void ChildGoal::Click_Claim() {
    if (!claimable_ || isClaimed) return;
    // Both flags change before the commit: a second press is then refused, and CheckDoneAll
    // already sees this row as claimed.
    isClaimed = true;
    claimable_ = false;
    const GameDataManager* c = Catalogue();
    const int combo = UIDailyGoals::ComboIndex(c ? c->DailyGoalData.goalCombos.size() : 0);
    Claim::Commit([&] {
        // Writes the mark that Progress passes through, into the mission or the goal counter to
        // match.
        if (goal.goalType == GoalType::PlayMission) PlayerPreb::SetGoalMission(static_cast<int>(goal.missionType), -1);
        else PlayerPreb::SetDailyGoal(static_cast<int>(goal.goalType), -1.0f);
        if (UserDataManager* data = Data()) {
            if (goal.gift.rewardType == RewardType::Gem) {
                data->SetUserGem(goal.gift.reward);
                FirebaseLog::LogEarnVirtualCurrency(goal.gift.reward, FirebaseEvent::VALUE_DAILY_GOAL_DIAMON);
            } else if (goal.gift.rewardType == RewardType::Coin) {
                data->SetUserCoin(goal.gift.reward);
                FirebaseLog::LogEarnVirtualCurrency(goal.gift.reward, FirebaseEvent::VALUE_DAILY_GOAL_COIN);
            }
        }
        // The last row of a combo moves the bar in the same commit.
        if (UIDailyGoals* owner = goals.Get()) owner->CheckDoneAll();
    });
    PlayClaim();
    Counters::Log(FirebaseEvent::DAILY_GOAL, EventParameters{{"goal_combo_" + std::to_string(combo), value}});
    // Must follow the commit, because it reads the bar that CheckDoneAll may just have moved to
    // its end.
    if (UIDailyGoals* owner = goals.Get()) owner->CheckMainReward();
    Claimed();
}

// Sends the player to where the goal can be worked on and then hides the hub.
void ChildGoal::Click_Go() {
    UIInstance* ui = UIInstance::Instance();
    auto garage = [ui](int cursor) {
        if (!ui) return;
        Panels::Show(ui->uiGara.Get());
        ui->ShowCursor(cursor);
    };
    auto city = [] {
        if (UILoading* loading = UILoading::Current()) loading->LoadScence("BigCity");
    };
    switch (goal.goalType) {
        case GoalType::UpgradeCar: garage(0); break;
        case GoalType::UseNitro:
            // The hint is left on UIInstance before the city starts loading; missionSuggest below
            // is passed on the same way.
            if (ui) ui->nitroCursor = true;
            city();
            break;
        case GoalType::CustomizeCar: garage(2); break;
        case GoalType::UnlockCar:
            if (ui) {
                if (UIGaraManager* g = ui->uiGara.Get()) g->ShowOtherCar();
                ui->ShowCursor(1);
            }
            break;
        case GoalType::AirTime: city(); break;
        // Distance has no screen of its own, so the button just closes the hub.
        case GoalType::PassKM: break;
        case GoalType::PlayMission:
            if (ui) ui->missionSuggest = static_cast<int>(goal.missionType);
            city();
            break;
        case GoalType::WatchAds: garage(3); break;
    }
    if (UIDailyGoals* owner = goals.Get())
        if (UIDailyHunt* h = owner->hunt.Get()) Panels::Hide(h);
}

// A row hidden in the middle of its flash would come back lit and swollen, so its tweens are
// killed and the layer's alpha and the row's scale are reset.
void ChildGoal::OnDisable() {
    if (engine::Slider* s = fill.Get()) engine::Tweens::Kill(s);
    if (engine::Image* l = layer.Get()) {
        engine::Tweens::Kill(l);
        l->color.a = 0.0f;
    }
    engine::Tweens::Kill(&transform());
    transform().SetLocalScale(glm::vec3(1.0f));
}

// Achievements tab ---------------------------------------------------------------------------

void UIDailyAchievements::Init() {
    Counters::Log(FirebaseEvent::ACHIEVEMENT_DAILY, EventParameters{{"open", 1}});
    // Each claimable row adds itself during its Init, so the count has to start from 0 on every
    // opening.
    canClaim = 0;
    const GameDataManager* c = Catalogue();
    const auto* list = c ? &c->dailyAchievementData.achievements : nullptr;
    for (size_t i = 0; i < childDailyAchievements.size(); ++i) {
        ChildDailyAchievements* row = childDailyAchievements[i].Get();
        if (!row) continue;
        const bool has = list && i < list->size();
        row->gameObject()->SetActive(has);
        if (has) row->Init((*list)[i]);
    }
    // Writes the number even when no row was drawn.
    ShowClaimNumber();
}

void UIDailyAchievements::ShowClaimNumber() {
    if (engine::Text* t = txtClaim.Get()) t->SetText(std::to_string(canClaim) + " ACHIEVENMENT(S) TO CLAIM");
}

// The target grows with the level. For a condition of 10 at level 3, UseNitro asks for 40,
// UnlockCar 13, AirTime 34, CrashObstacles 25 and the remaining kinds 16.
float ChildDailyAchievements::Target(AchievementType kind, float condition, int lv) {
    const float l = static_cast<float>(lv);
    switch (kind) {
        case AchievementType::UseNitro: return condition * (l + 1.0f);
        case AchievementType::UnlockCar: return condition + l;
        case AchievementType::AirTime: return condition + 8.0f * l;
        case AchievementType::CrashObstacles: return condition + 5.0f * l;
        case AchievementType::FinishMission: case AchievementType::WatchAds: case AchievementType::UpgradeSpeed:
        case AchievementType::UpgradeHandling: case AchievementType::UpgradeAccel: case AchievementType::UpgradeNitro:
        case AchievementType::CollectCoin: case AchievementType::RepairCar:
            return condition + 2.0f * l;
    }
    // Reached by a kind without a case; Init treats a target of 0 as unclaimable.
    return 0.0f;
}

// For a gift of 5, UnlockCar pays 5 + 2 * 3 = 11 at level 3. The other kinds pay 5 up to level 5
// and 7 from level 6 on.
int ChildDailyAchievements::Reward(AchievementType kind, int gift, int lv) {
    if (kind == AchievementType::UnlockCar) return gift + 2 * lv;
    return lv <= 5 ? gift : gift + 2;
}

// A negative level is read as 0 but left in storage, so Target and Reward never work with it.
int ChildDailyAchievements::Level(AchievementType kind) {
    const int lv = PlayerPreb::GetDailyAchievementLV(static_cast<int>(kind));
    if (lv >= 0) return lv;
    engine::Debug::LogWarning("Daily achievements: the level " + std::to_string(lv) + " of " +
                              game_types::Name(kind) + " is negative; it counts as 0");
    return 0;
}

float ChildDailyAchievements::Progress(AchievementType kind) {
    const float v = PlayerPreb::GetDailyAchievement(static_cast<int>(kind));
    // NaN fails this test as well and counts as 0. Unlike the goal counters, -1 has no special
    // meaning here.
    if (v >= 0.0f) return v;
    engine::Debug::LogWarning("Daily achievements: the progress " + Num(v) + " of " + game_types::Name(kind) +
                              " is not a count; it counts as 0");
    return 0.0f;
}

// Draws the row for its stored level and decides whether it can be claimed. Click_Claim calls it
// again with the row's own currentAchievement to show the next level.
void ChildDailyAchievements::Init(const Achievement& a) {
    currentAchievement = a;
    const int lv = Level(a.achievementType);
    SetText(txtlevel, "LV." + std::to_string(lv));
    SetText(txtReward, std::to_string(Reward(a.achievementType, a.gift.reward, lv)));
    if (engine::Image* m = main.Get(); m && avatarOf) m->SetSprite(avatarOf(a));
    UIDailyAchievements* tab = owner.Get();
    const AchievementRow* row = RowOf(a.achievementType);
    SetText(txtName, row ? row->name : "");
    param = row ? row->key : "";
    const float target = row ? Target(a.achievementType, a.condition, lv) : 0.0f;
    const float progress = Progress(a.achievementType);
    // A target of 0 or less is broken data: the row shows its count and can never be claimed.
    if (!(target > 0.0f))
        engine::Debug::LogWarning("Daily achievements: " + game_types::Name(a.achievementType) + " has the target " +
                                  Num(target) + "; it cannot be claimed");
    const float ratio = target > 0.0f ? progress / target : 0.0f;
    const bool air = a.achievementType == AchievementType::AirTime;
    SetText(txtScore, (air ? Fixed(progress, 1) : Num(progress)) + "/" + Num(target));
    engine::Button* button = btnClaim.Get() ? btnClaim->GetComponent<engine::Button>() : nullptr;
    auto setButton = [&](bool on) {
        if (engine::Image* img = btnClaim.Get()) img->SetSprite(on ? claimOn : claimOff);
        if (button) button->interactable = on;
    };
    claimable_ = false;
    // The top level itself can still be claimed, which stores kMaxLevel + 1. From then on the
    // label stays at the top level, the button is off and the row adds nothing to the tab's count.
    if (lv > kMaxLevel) {
        SetText(txtlevel, "LV." + std::to_string(kMaxLevel));
        setButton(false);
        if (engine::Image* i = imgFill.Get()) i->SetSprite(blue);
        MoveBar(fill.Get(), ratio);
        return;
    }
    claimable_ = target > 0.0f && ratio >= 1.0f;
    if (engine::Image* i = imgFill.Get()) i->SetSprite(claimable_ ? green : red);
    setButton(claimable_);
    // Counted here and taken off again in Click_Claim, so the two must stay in step.
    if (claimable_ && tab) ++tab->canClaim;
    MoveBar(fill.Get(), ratio);
    if (tab) tab->ShowClaimNumber();
}

// Pays for the current level and raises it by one. Progress is not reset: with UseNitro at
// condition 10 and a count of 25, levels 0 and 1 (targets 10 and 20) can be claimed in turn, then
// level 2 waits for 30.
void ChildDailyAchievements::Click_Claim() {
    if (!claimable_) return;
    // Cleared at once, so the row stays closed until Init has checked the next level.
    claimable_ = false;
    const AchievementType kind = currentAchievement.achievementType;
    const int lv = Level(kind);
    Counters::Log(FirebaseEvent::ACHIEVEMENT_DAILY, EventParameters{{param, std::to_string(lv)}});
    FlashRow(gameObject(), layer.Get());
    // Worked out from the level before it is raised, so the payment matches the amount the row
    // showed.
    const int reward = Reward(kind, currentAchievement.gift.reward, lv);
    PlayClaim();
    Claim::Commit([&] {
        if (UserDataManager* data = Data()) {
            data->SetUserGem(reward);
            FirebaseLog::LogEarnVirtualCurrency(reward, FirebaseEvent::VALUE_DAILY_ACHIEVEMENT_DIAMON);
        }
        PlayerPreb::SetDailyAchievementLV(static_cast<int>(kind), lv + 1);
    });
    UIDailyAchievements* tab = owner.Get();
    // The row leaves the count before Init, which adds it back if the next level is already met: 3
    // goes to 2, then returns to 3 or stays at 2.
    if (tab) --tab->canClaim;
    Init(currentAchievement);
    // Init returns early past the top level without updating the label, so it is refreshed here.
    if (tab) tab->ShowClaimNumber();
}

// The same reset as in ChildGoal::OnDisable, so a row hidden in mid-flash returns at normal size
// and unlit.
void ChildDailyAchievements::OnDisable() {
    if (engine::Slider* s = fill.Get()) engine::Tweens::Kill(s);
    if (engine::Image* l = layer.Get()) {
        engine::Tweens::Kill(l);
        l->color.a = 0.0f;
    }
    engine::Tweens::Kill(&transform());
    transform().SetLocalScale(glm::vec3(1.0f));
}
