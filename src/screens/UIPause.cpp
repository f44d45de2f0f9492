/*
 * Freezes the ride and sorts the distance achievements not yet claimed into reached and unreached
 * lists, which feed one main card and a set of rows. Init does the sorting and then has the card,
 * rows, totals and button slide drawn from the result. A claim on the card pays out and calls back
 * into NextMainAchievement, which drops the paid entry and shows the next. The lists and the card
 * hold pointers into the GameDataManager catalogue, not copies. Time scale is 0 while the panel is
 * open, so the tweens here run unscaled and the ways out set it back to 1.
 */
#include "screens/UIPause.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "ads/AdsManager.h"
#include "analytics/FirebaseLog.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "city/UISpeedDetail.h"
#include "data/Claim.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/AnimCollect.h"
#include "screens/Panels.h"
#include "screens/UICrash.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

using Vantorix::Base::Ads::AdsManager;
using Vantorix::Base::Ads::AdsType;
using Vantorix::Base::Ads::PlacementOrder;

namespace {

// The format must take exactly one floating-point argument. Text beyond 95 characters is cut off
// by snprintf rather than overrunning the buffer.
std::string Format(const char* format, double value) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* txt = t.Get()) txt->SetText(text);
}

engine::GameObject* ObjectOf(engine::Component* c) { return c ? c->gameObject() : nullptr; }

// Shows the one reward icon of the kind (none for a kind without an icon).
void Icons(engine::GameObject* car, engine::GameObject* coin, engine::GameObject* gem, RewardType kind) {
    if (car) car->SetActive(kind == RewardType::Car);
    if (coin) coin->SetActive(kind == RewardType::Coin);
    if (gem) gem->SetActive(kind == RewardType::Gem);
}

// The bar moves to `value` in half a second, while the game stands still.
void MoveBar(engine::Slider* bar, float value) {
    if (!bar) return;
    // A second call may come while the bar is still moving, for example when a claim moves the
    // card on, and two tweens would then pull the value in different directions.
    engine::Tweens::Kill(bar);
    // A value that is not finite becomes 0 before the clamp, since clamp would let NaN through. A
    // ride past its target, say 1.3, stops at a full bar.
    engine::DOValue(bar, std::clamp(std::isfinite(value) ? value : 0.0f, 0.0f, 1.0f), 0.5f)->SetUnscaled();
}

engine::Image* FillImage(engine::Slider* bar) {
    engine::RectTransform* rt = bar ? bar->fillRect.Get() : nullptr;
    return rt ? rt->GetComponent<engine::Image>() : nullptr;
}

// The distance and reward texts and icons shared by the card and the rows.
struct RewardView {
    // Callers fill this struct by position, and many neighbours share a type, so reordering the
    // fields still compiles but sends texts or icons to the wrong place. The raw pointers are used
    // for one Show call and not kept; each may be null.
    engine::Text *txtDis, *txtDes, *txtCar, *txtCoin, *txtGem;
    engine::GameObject *carIcon, *coinIcon, *gemIcon;
    engine::Image *carPicture, *tierPicture;

    void Show(const AchievementData& a) const {
        const float target = UIPause::TargetKm(a);
        // The ridden distance is rounded to one decimal, so 12.34 km starts the text with 12.3.
        if (txtDis) txtDis->SetText(Format("%.1f", UIPause::DisRecord()) + "/" + std::to_string(a.unlockPrice.unlockPrice) + "KM");
        if (txtDes) txtDes->SetText("Travel " + std::to_string(static_cast<int>(target)));
        switch (a.rewardType) {
            case RewardType::Coin:
                Icons(carIcon, coinIcon, gemIcon, a.rewardType);
                if (txtCoin) txtCoin->SetText(std::to_string(a.value));
                break;
            case RewardType::Gem:
                Icons(carIcon, coinIcon, gemIcon, a.rewardType);
                if (txtGem) txtGem->SetText(std::to_string(a.value));
                break;
            case RewardType::Car:
                Icons(carIcon, coinIcon, gemIcon, a.rewardType);
                if (txtCar) txtCar->SetText(a.name);
                // Calling an empty std::function throws, so the lookup is tested first. Without
                // one the picture keeps the sprite it had.
                if (carPicture && AchievementLooks::avatarOf) carPicture->SetSprite(AchievementLooks::avatarOf(a));
                if (tierPicture && AchievementLooks::tierOf) tierPicture->SetSprite(AchievementLooks::tierOf(a));
                break;
            default: break;
        }
    }
};

UIPause* Pause() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->uIPause.Get() : nullptr;
}

MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}

// Without a current loading screen the request is dropped and the scene stays.
void LoadScene(const char* scene) {
    if (UILoading* loading = UILoading::Current()) loading->LoadScence(scene);
}

}  // namespace

float UIPause::DisRecord() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    UISpeedDetail* speed = hud ? hud->uISpeedDetail.Get() : nullptr;
    return speed ? speed->disRecord : 0.0f;
}

// ---- main card -----------------------------------------------------------------------------

void MainAchievement::Fill(const AchievementData& data) {
    // Keeps the address, so the entry must outlive the card. ClickClaimAchievement later looks for
    // this same address in unlockAchievements; a copy with equal contents would not be found
    // there.
    achievement = &data;
    RewardView{txtDis.Get(),       txtDes.Get(),       txtCar.Get(),          txtCoin.Get(), txtGem.Get(),
               ObjectOf(car.Get()), ObjectOf(coin.Get()), ObjectOf(diamon.Get()), car.Get(),     tier.Get()}
        .Show(data);
}

void MainAchievement::Init(const AchievementData& data) {
    if (engine::GameObject* on = btnclaim.Get()) on->SetActive(true);
    if (engine::GameObject* off = btnclaimOff.Get()) off->SetActive(false);
    // Reached means a full bar, whatever the distance beyond the target.
    MoveBar(fill.Get(), 1.0f);
    if (engine::Image* img = FillImage(fill.Get())) img->SetSprite(yellow);
    Fill(data);
}

void MainAchievement::Init2(const AchievementData& data) {
    if (engine::GameObject* on = btnclaim.Get()) on->SetActive(false);
    if (engine::GameObject* off = btnclaimOff.Get()) off->SetActive(true);
    if (engine::Image* img = FillImage(fill.Get())) img->SetSprite(green);
    const float target = UIPause::TargetKm(data);
    // The share of the target already ridden: 12.5 km of 20 gives 0.625. A target of 0 would
    // divide by zero, so it counts as full.
    MoveBar(fill.Get(), target > 0.0f ? UIPause::DisRecord() / target : 1.0f);
    Fill(data);
}

void MainAchievement::InitAllClaimed() {
    // With no achievement held, a press on the claim button returns before anything is paid.
    achievement = nullptr;
    if (engine::GameObject* on = btnclaim.Get()) on->SetActive(false);
    if (engine::GameObject* off = btnclaimOff.Get()) off->SetActive(false);
    if (engine::Image* img = FillImage(fill.Get())) img->SetSprite(yellow);
    MoveBar(fill.Get(), 1.0f);
    SetText(txtDis, Format("%.1f", UIPause::DisRecord()) + "KM");
    SetText(txtDes, "Every distance reward claimed");
    Icons(ObjectOf(car.Get()), ObjectOf(coin.Get()), ObjectOf(diamon.Get()), RewardType::None);
}

void MainAchievement::ClickClaimAchievement() {
    const AchievementData* a = achievement;
    UIPause* pause = Pause();
    UserDataManager* data = UserDataManager::Instance();
    // Paid once: a card that has moved on, an achievement already claimed or not reached, or a
    // press from inside the claim itself pays nothing.
    if (!a || claiming_ || !pause || data->GetClaimAchievement(a->id)) return;
    // The search compares addresses, so only the catalogue entries that Init found reached pass. A
    // card filled by Init2 holds an entry from the locked list and stops here.
    if (std::find(pause->unlockAchievements.begin(), pause->unlockAchievements.end(), a) ==
        pause->unlockAchievements.end())
        return;
    claiming_ = true;
    switch (a->rewardType) {
        case RewardType::Coin:
        case RewardType::Gem: {
            const bool isCoin = a->rewardType == RewardType::Coin;
            if (AnimCollect* card = animCollect.Get()) card->Init(a->rewardType, a->value);
            // The lambda captures locals by reference, so it must run before this method returns.
            // The payment and the claimed flag belong in the same commit: apart, a reward could be
            // paid without being marked, or marked without being paid.
            Claim::Commit([&] {
                if (isCoin) data->SetUserCoin(a->value);
                else data->SetUserGem(a->value);
                data->SetClaimAchievement(a->id, true);
            });
            FirebaseLog::LogEarnVirtualCurrency(a->value, isCoin ? "km_coin" : "km_diamond");
            break;
        }
        case RewardType::Car:
            // The garage shows the bike and claims it there.
            engine::Time::SetTimeScale(1.0f);
            Panels::Hide(pause);
            // Free ride again afterwards, as the garage button leaves a mission.
            if (UIInstance* ui = UIInstance::Instance()) ui->currentMission = MissionType::None;
            LoadScene("Garage");
            // For a car reward the value is not an amount but the number handed on as the car to
            // show first.
            PlayerPreb::SetFirstCarShow(a->value);
            break;
        default: break;
    }
    claiming_ = false;
    // Moves the card on for a car as well, although its claimed flag is not set here. Init
    // rebuilds the lists from the stored flags, so the car is offered again while its flag is
    // unset.
    pause->NextMainAchievement();
}

void MainAchievement::OnDestroy() {
    // The half-second tween targets the slider and must not go on writing to it once the card is
    // gone.
    if (engine::Slider* s = fill.Get()) engine::Tweens::Kill(s);
}

// ---- rows ----------------------------------------------------------------------------------

void ChildAchievement::Init(const AchievementData& data) {
    achievement = &data;
    const float target = UIPause::TargetKm(data);
    MoveBar(fill.Get(), target > 0.0f ? UIPause::DisRecord() / target : 1.0f);
    RewardView{txtDis.Get(), txtDes.Get(),          txtCar.Get(),           txtCoin.Get(), txtGem.Get(),
               car.Get(),    ObjectOf(coin.Get()), ObjectOf(diamon.Get()), imgCar.Get(),  tier.Get()}
        .Show(data);
}

void ChildAchievement::OnDestroy() {
    if (engine::Slider* s = fill.Get()) engine::Tweens::Kill(s);
}

// ---- the screen ----------------------------------------------------------------------------

void UIPause::Init() {
    // Checked before the panel shows and time stops, so a refused opening leaves the ride running.
    if (!GameDataManager::HasInstance() || !UIGamePlayManager::Instance()) return;
    Panels::Show(this);
    // Engine-wide, not tied to this panel: any new way out of the screen has to set the scale back
    // to 1.
    engine::Time::SetTimeScale(0.0f);

    const bool inMission = Mission() != MissionType::None;
    if (engine::GameObject* leave = btnLeaveMission.Get()) leave->SetActive(inMission);
    std::vector<engine::RectTransform*> column;
    // A missing leave button still pushes a null, which keeps its slot empty instead of moving the
    // others up.
    if (inMission) column.push_back(btnLeaveMission.Get() ? engine::RectTransform::Of(btnLeaveMission.Get()) : nullptr);
    column.insert(column.end(), {btnSetting.Get(), btnGarage.Get(), btnContinue.Get()});
    // Heights below the top edge, one per slot. In a mission the leave button takes -54 and
    // continue ends at -467; outside one, settings takes -54, continue -329, and the last slot is
    // unused. The loop indexes this by column position, so a fifth button needs a fifth height.
    const float rows[] = {-54.0f, -192.0f, -329.0f, -467.0f};
    // Must come before the buttons are placed; a slide left from an earlier opening would
    // overwrite the starting x.
    KillButtonTweens();
    for (size_t i = 0; i < column.size(); ++i) {
        engine::RectTransform* rt = column[i];
        if (!rt) continue;
        // Both anchors go to the top left corner first, because anchoredPosition is measured from
        // them.
        rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
        rt->anchoredPosition = {kButtonStartX, rows[i]};
    }

    unlockAchievements.clear();
    lockAchievements.clear();
    const float dis = DisRecord();
    UserDataManager* data = UserDataManager::Instance();
    // Catalogue order is kept in both lists, and the choice of card relies on it. With targets 5,
    // 10, 20 and 40 and 12.5 km ridden, the reached list is 5, 10 and the locked one 20, 40; the
    // card offers 10 first, then 5, then shows 20 as the next goal.
    for (const AchievementData& a : GameDataManager::Instance()->achievementDatas.achievementData) {
        if (data->GetClaimAchievement(a.id)) continue;
        (dis >= TargetKm(a) ? unlockAchievements : lockAchievements).push_back(&a);
    }
    FillRows();
    if (MainAchievement* card = mainAchievement.Get()) {
        if (!unlockAchievements.empty()) card->Init(*unlockAchievements.back());
        else if (!lockAchievements.empty()) card->Init2(*lockAchievements.front());
        // With every achievement claimed the card says so, and the screen opens as always.
        else card->InitAllClaimed();
    }
    ShowDetail();
    ShowEffect();
}

void UIPause::FillRows() {
    // Rows take the locked list from its start, so the goal on an Init2 card is also the first
    // row's. Locked entries beyond the number of rows are not shown.
    for (size_t i = 0; i < childAchievements.size(); ++i) {
        ChildAchievement* row = childAchievements[i].Get();
        if (!row) continue;
        // A row with nothing left to reach is put away rather than left showing an old target.
        const bool has = i < lockAchievements.size();
        row->gameObject()->SetActive(has);
        if (has) row->Init(*lockAchievements[i]);
    }
}

void UIPause::ShowDetail() {
    const float dis = DisRecord();
    UserDataManager* data = UserDataManager::Instance();
    const auto& cars = data->GetUserCarList();
    // Counts only unlocked entries while the text divides by the whole list: 3 unlocked of 12
    // reads 3/12.
    carCollection = static_cast<int>(std::count_if(cars.begin(), cars.end(), [](const UserCarData& c) { return c.isUnlocked; }));
    GameManager* gm = GameManager::Instance();
    SetText(txtDisProgress, Format("DISTANCE PROGRESS: %.2fKM", dis));
    SetText(txtDistance, Format("DISTANCE DRIVEN: %.2fKM", dis));
    SetText(txtCarCollection, "CAR COLLECTION: " + std::to_string(carCollection) + "/" + std::to_string(cars.size()));
    SetText(txtgoldCollect, "GOLD COLECTED: " + std::to_string(gm ? gm->coinCollected : 0) + "/41");
    SetText(txtChallengesComplete, "CHALLENGES COMPLETED: " + std::to_string(gm ? gm->missionCollected : 0) + "/4");
}

void UIPause::ShowEffect() {
    engine::RectTransform* leave = btnLeaveMission.Get() ? engine::RectTransform::Of(btnLeaveMission.Get()) : nullptr;
    // The position in this array sets the delay, at 0, 0.1, 0.2 and 0.3 s. A missing button is
    // skipped without closing the gap, and with 0.2 s per slide the last one lands after 0.5 s.
    // Init has to place the buttons at kButtonStartX beforehand.
    engine::RectTransform* order[] = {btnSetting.Get(), btnGarage.Get(), leave, btnContinue.Get()};
    for (int i = 0; i < 4; ++i) {
        if (!order[i]) continue;
        engine::DOAnchorPosX(order[i], kButtonEndX, 0.2f)
            ->SetDelay(0.1f * static_cast<float>(i))
            .SetEase(engine::Ease::OutQuad)
            .SetUnscaled();
    }
}

void UIPause::KillButtonTweens() {
    engine::RectTransform* leave = btnLeaveMission.Get() ? engine::RectTransform::Of(btnLeaveMission.Get()) : nullptr;
    // Covers the same four buttons as ShowEffect; a button added to the slide has to be added here
    // too.
    for (engine::RectTransform* rt : {btnSetting.Get(), btnGarage.Get(), leave, btnContinue.Get()})
        if (rt) engine::Tweens::Kill(engine::TweenTargetOf(rt));
}

void UIPause::NextMainAchievement() {
    // Removes the last entry, which is the paid one because the card is filled from the back of
    // this list. The empty test matters, as pop_back on an empty vector is undefined.
    if (!unlockAchievements.empty()) unlockAchievements.pop_back();
    MainAchievement* card = mainAchievement.Get();
    if (!unlockAchievements.empty()) {
        if (card) card->Init(*unlockAchievements.back());
        return;
    }
    // Reached only when nothing is left to claim. While claims remain the rows stay as they are,
    // since a claim does not change the locked list.
    FillRows();
    if (!card) return;
    if (!lockAchievements.empty()) card->Init2(*lockAchievements.front());
    else card->InitAllClaimed();
}

void UIPause::ClickContinue() {
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) {
        hud->OnGameUI();
        // A chase mission needs its own panel started again after the general ride interface is
        // back.
        if (Mission() == MissionType::RopeBank)
            if (UICopChase* chase = hud->uiCopChase.Get()) chase->Init(UIFeeling::CopChase);
    }
    // Outside the HUD test, so time runs again even when there is no HUD to return to.
    engine::Time::SetTimeScale(1.0f);
}

void UIPause::ClickGara() {
    AdsManager::Instance()->ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "BACK_TO_GARA", {});
    engine::Time::SetTimeScale(1.0f);
    LoadScene("Garage");
    // Clears what Mission() reads, on which the leave button and the chase restart depend.
    if (UIInstance* ui = UIInstance::Instance()) ui->currentMission = MissionType::None;
}

void UIPause::ClickLeaveMission() {
    AdsManager::Instance()->ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, "BACK_TO_CITY", {});
    engine::Time::SetTimeScale(1.0f);
    if (UIInstance* ui = UIInstance::Instance()) ui->currentMission = MissionType::None;
    LoadScene("BigCity");
}

void UIPause::OnDestroy() { KillButtonTweens(); }
