/*
 * Fills the garage panel for one bike and runs its upgrade rows, each raising one stat for coins
 * or for a rewarded video. Init stores the bike and lets each row work out its level, price and
 * bars; CheckConditions comes after it, because the rows then compare that stored price with the
 * player's coins. What CheckCondition leaves visible also steers ClickUpgrade, which takes the
 * video path when the row's `ads` object is active. After a purchase, or one that fell short,
 * every row is refreshed.
 */
#include "screens/UIDetailBoard.h"

#include "screens/PriceButtons.h"

#include <algorithm>
#include <cstdio>

#include "analytics/FirebaseLog.h"
#include "base/TextExtension.h"
#include "bike/SoundControl.h"
#include "data/Claim.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Text.h"
#include "screens/Counters.h"
#include "screens/GaraManager.h"
#include "screens/UIInstance.h"

using engine::GameObject;

namespace {
UserDataManager* Data() { return UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr; }
void SetActive(const engine::Ref<GameObject>& g, bool on) {
    if (GameObject* go = g.Get()) go->SetActive(on);
}
void SetActive(const engine::Ref<engine::Text>& t, bool on) {
    if (engine::Text* x = t.Get()) x->gameObject()->SetActive(on);
}
void SetActive(const engine::Ref<engine::Image>& t, bool on) {
    if (engine::Image* x = t.Get()) x->gameObject()->SetActive(on);
}
const char* SpendName(UpgradeType t) {
    switch (t) {
        case UpgradeType::Speed: return "update_speed";
        case UpgradeType::Accel: return "update_accel";
        case UpgradeType::Handling: return "update_handling";
        case UpgradeType::Nitro: return "update_nitro";
        default: return "";
    }
}
// Speed shares the default, so an unlisted type is counted as a speed upgrade too.
AchievementType TrackAchievement(UpgradeType t) {
    switch (t) {
        case UpgradeType::Accel: return AchievementType::UpgradeAccel;
        case UpgradeType::Handling: return AchievementType::UpgradeHandling;
        case UpgradeType::Nitro: return AchievementType::UpgradeNitro;
        default: return AchievementType::UpgradeSpeed;
    }
}
}  // namespace

void UIDetailBoard::Init(int id) {
    const CarItemData* bike = GameDataManager::HasInstance() ? GameDataManager::Instance()->GetItemCarData(id) : nullptr;
    // An unknown id leaves the previous bike on the board, rows included.
    if (!bike) return;
    carItemData = bike;
    if (engine::Text* t = txtName.Get()) t->SetText(bike->name);
    // The order must match the `tiers` sprites: "S+" is entry 4 and takes tiers[4]. A tier that
    // matches no name keeps the picture already shown.
    static const char* names[] = {"C", "B", "A", "S", "S+", "SS"};
    for (size_t i = 0; i < 6; ++i)
        if (bike->tier == names[i] && i < tiers.size())
            if (engine::Image* img = curTier.Get()) img->SetSprite(tiers[i]);
    for (auto& s : stars)
        if (engine::Image* img = s.Get()) img->SetSprite(offStar);
    // Clamped at both ends: a star value of -1 lights none, and 7 with five images lights five.
    const size_t lit = std::min(stars.size(), static_cast<size_t>(std::max(bike->star, 0)));
    for (size_t i = 0; i < lit; ++i)
        if (engine::Image* img = stars[i].Get()) img->SetSprite(onStar);
    for (auto& row : childUpgrades)
        if (ChildUpgrade* r = row.Get()) r->Init(bike);
}

void UIDetailBoard::CheckConditions() {
    for (auto& row : childUpgrades)
        if (ChildUpgrade* r = row.Get()) r->CheckCondition();
}

// `bar` and `nextBar` are fill fractions for this level and the next. Speed 200 at level 2 gives
// value 220, bar 220/300, nextBar 230/300 and bonus 30. Except for nitro, the bonus is the whole
// gain over the base at the next level (200 + 30 = 230), not the single step of 10.
ChildUpgrade::Values ChildUpgrade::Compute(UpgradeType type, const CarItemData& b, int level) {
    const float L = static_cast<float>(level);
    Values v;
    switch (type) {
        case UpgradeType::Speed:
            // Each level adds 5% of the base speed, so the gains are equal and do not compound.
            v.value = b.speed + 0.05f * L * b.speed;
            v.bar = v.value / 300.0f;
            v.nextBar = (b.speed + 0.05f * (L + 1.0f) * b.speed) / 300.0f;
            v.bonus = 0.05f * (L + 1.0f) * b.speed;
            break;
        case UpgradeType::Accel:
            // The base is scaled by 5 here, unlike handling: accel 8 at level 2 gives 40 + 10 =
            // 50, half of the bar.
            v.value = 5.0f * b.accel + 5.0f * L;
            v.bar = v.value / 100.0f;
            v.nextBar = (5.0f * b.accel + 5.0f * (L + 1.0f)) / 100.0f;
            v.bonus = 5.0f * L + 5.0f;
            break;
        case UpgradeType::Handling:
            v.value = b.handling + 5.0f * L;
            v.bar = v.value / 100.0f;
            v.nextBar = (b.handling + 5.0f * (L + 1.0f)) / 100.0f;
            v.bonus = 5.0f * L + 5.0f;
            break;
        case UpgradeType::Nitro:
            v.value = b.nitro + L;
            v.bar = v.value / 8.0f;
            v.nextBar = (b.nitro + L + 1.0f) / 8.0f;
            // A single step at each level, not the total over the base as for the other kinds.
            v.bonus = 1.0f;
            break;
        default: break;
    }
    return v;
}

const CarItemData* ChildUpgrade::Bike() const {
    UIDetailBoard* b = board.Get();
    return b ? b->carItemData : nullptr;
}

void ChildUpgrade::Init(const CarItemData* bike) {
    if (!bike) return;
    UserDataManager* data = Data();
    // Capped so that a larger stored level cannot push the price lookup or the bars past the top;
    // without a save the row shows level 0.
    const int level = data ? std::min(data->GetCarUpgrade(upgradeType, bike->id), kMaxLevel) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "0%d", level);
    if (engine::Text* t = txtStage.Get()) t->SetText(buf);
    // Kept in the row because CheckCondition and ClickUpgrade test and charge this amount; a level
    // change therefore needs a new Init before either of them.
    price = PriceAt(level);
    if (engine::Text* t = txtPrice.Get()) t->SetText(std::to_string(price));
    const Values v = Compute(upgradeType, *bike, level);
    TextExtension::DONumberUnscaled(txtNumber.Get(), 0.0f, v.value, "#0");
    std::snprintf(buf, sizeof buf, "+%.1f", static_cast<double>(v.bonus));
    if (engine::Text* t = txtUpgradeNumber.Get()) t->SetText(buf);
    if (engine::Image* f = fill.Get()) engine::DOFillAmount(f, v.bar, 0.2f);
    if (engine::Image* f = fillPlus.Get()) engine::DOFillAmount(f, v.nextBar, 0.3f);
}

// Starts from a hidden button and then applies ownership, price and top level in that order. The
// top level has to come last, since it hides the button that ownership has just shown. Without a
// bike or a save the button stays hidden.
void ChildUpgrade::CheckCondition() {
    SetActive(btnUpgrade, false);
    SetActive(max, false);
    if (engine::Image* f = fill.Get()) f->color = engine::Color::white();
    SetActive(fillPlus, true);
    SetActive(txtUpgradeNumber, false);
    const CarItemData* bike = Bike();
    UserDataManager* data = Data();
    if (!bike || !data) return;
    if (data->IsItemUnlocked(ItemType::Car, bike->id)) {
        SetActive(btnUpgrade, true);
        SetActive(txtUpgradeNumber, true);
    }
    // Set for a locked bike as well, whose button is hidden. Exactly one of `coin` and `ads` is
    // meant to be on, and ClickUpgrade reads `ads` back to choose how to pay.
    if (data->IsEnoughCoin(price)) {
        if (engine::Text* t = txtPrice.Get()) t->SetText(std::to_string(price));
        SetActive(coin, true);
        SetActive(ads, false);
    } else {
        if (engine::Text* t = txtPrice.Get()) t->SetText("FREE");
        SetActive(ads, true);
        SetActive(coin, false);
    }
    // Level 5 and up counts as maxed here: 4 still offers an upgrade, while 5 swaps the button for
    // the max mark and recolours the bar.
    if (data->GetCarUpgrade(upgradeType, bike->id) > 4) {
        SetActive(btnUpgrade, false);
        SetActive(max, true);
        SetActive(fillPlus, false);
        if (engine::Image* f = fill.Get()) f->color = {0.9529412f, 0.8352942f, 0.2078432f, 1.0f};
        SetActive(txtUpgradeNumber, false);
    }
}

void ChildUpgrade::RefreshBoard() {
    UIDetailBoard* b = board.Get();
    if (!b || !b->carItemData) return;
    // All rows, not just the raised one: they draw on the same coins, so one purchase can turn
    // another row from a coin price to "FREE". Init goes first to give CheckCondition a fresh
    // price.
    for (auto& row : b->childUpgrades)
        if (ChildUpgrade* r = row.Get()) {
            r->Init(b->carItemData);
            r->CheckCondition();
        }
}

void ChildUpgrade::ClickUpgrade() {
    const CarItemData* bike = Bike();
    UserDataManager* data = Data();
    if (!bike || !data || !data->IsItemUnlocked(ItemType::Car, bike->id)) return;
    // The top level is final, whatever the button shows.
    if (data->GetCarUpgrade(upgradeType, bike->id) >= kMaxLevel) return;
    const UpgradeType track = upgradeType;
    if (GameObject* a = ads.Get(); a && a->activeSelf()) {
        engine::Ref<ChildUpgrade> self(this);
        // Remembered so that the answer is valid for this level only. If the video was asked for
        // at level 2 and the level is 3 when it ends, the callback changes nothing.
        const int levelAsked = data->GetCarUpgrade(track, bike->id);
        // The row is held through a Ref because it may be gone when the video ends, while `bike`
        // is a plain pointer, so the catalogue entry has to outlive the wait.
        Rewarded::Show("GARA_UPGRADE_CAR_" + game_types::Name(track), [self, bike, track, levelAsked] {
            UserDataManager* d = Data();
            // One level per video, and never past the top.
            if (!d || d->GetCarUpgrade(track, bike->id) != levelAsked || levelAsked >= kMaxLevel) return;
            d->SetCarUpgrade(track, bike->id);
            Counters::Achievement(TrackAchievement(track));
            // Only the redraw needs the row; the level and the counters are credited without it.
            if (ChildUpgrade* s = self.Get()) s->RefreshBoard();
            if (UIInstance* ui = UIInstance::Instance()) ui->HideCursor(0);
            Counters::Goal(GoalType::UpgradeCar);
            Counters::Goal(GoalType::WatchAds);
            Counters::Achievement(AchievementType::WatchAds);
            LevelRaised();
        });
    } else if (data->IsEnoughCoin(price)) {
        // One copy serves both the spend log and the charge, so the two amounts agree.
        const int paid = price;
        FirebaseLog::LogSpendVirtualCurrency(paid, SpendName(track));
        // The level and its price are saved together.
        Claim::Commit([&] {
            Counters::Achievement(TrackAchievement(track));
            data->SetCarUpgrade(track, bike->id);
            Counters::Goal(GoalType::UpgradeCar);
            // The argument is a change to the balance, not a new balance, hence the minus sign.
            data->SetUserCoin(-paid);
        });
        // After the commit, so the rows read the new level and the reduced coins.
        RefreshBoard();
        if (UIInstance* ui = UIInstance::Instance()) ui->HideCursor(0);
        LevelRaised();
    } else {
        // The coins fell short since the row was refreshed: say so, and offer the video.
        ShowShortMoney(UnlockType::Coins);
        // Turns on `ads` for a price that is out of reach, so the next press takes the video path.
        RefreshBoard();
    }
}

// The effect and the level-up sound belong to a level actually raised, not to a press.
void ChildUpgrade::LevelRaised() {
    if (GaraManager* g = GaraManager::Instance())
        if (engine::ParticleSystem* fx = g->upgradeFx.Get()) fx->Play();
    if (SoundControl* s = SoundControl::Instance()) s->PlayShot(s->levelUp);
}

void ChildUpgrade::OnDisable() {
    // Stops the fills started by Init from running on while the row is disabled; the next Init
    // starts them again with the current values.
    if (engine::Image* f = fill.Get()) engine::Tweens::Kill(f);
    if (engine::Image* f = fillPlus.Get()) engine::Tweens::Kill(f);
}
