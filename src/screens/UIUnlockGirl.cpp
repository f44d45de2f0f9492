/*
 * Offers the player the next girl and leads on to the city whichever way the offer is answered.
 * Init picks the girl, fills in both cards and starts a chain of tweens that swaps the intro for
 * the claim card and later shows the reject button. The three click handlers compete for one
 * answer: Settle lets a single one through per showing, and Leave then hides the popup and loads
 * the scene. UnlockGirlManager decides at scene start whether this popup or the trial-bike intro
 * opens.
 */
#include "screens/UIUnlockGirl.h"

#include <string>

#include "ads/AdmobNativeController.h"
#include "ads/AdsManager.h"
#include "analytics/FirebaseEvent.h"
#include "bike/GirlCustom.h"
#include "data/Claim.h"
#include "data/Constant.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/ChildOption.h"
#include "screens/Counters.h"
#include "screens/Panels.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"
#include "screens/UITryMotor.h"

using engine::GameObject;

namespace {
void SetActive(const engine::Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.Get()) o->SetActive(on);
}
void LogUnlock(const Girl& g, const char* type) {
    // The id is part of the event name, so girls are counted under separate events, while the type
    // parameter tells a claim from a reject.
    Counters::Log(std::string(FirebaseEvent::UNLOCK_GIRL_LEVEL) + std::to_string(g.id),
                  EventParameters{{"type", std::string(type)}});
}
}  // namespace

void UIUnlockGirl::Init() {
    if (auto* ad = admobNativeUI.Get()) ad->LoadAds();
    SetActive(btnX, false);
    for (auto* a : {&arrow, &arrow2})
        if (engine::Image* img = a->Get()) img->SetFillAmount(0.0f);
    if (engine::Text* t = txtLevelIntro.Get()) t->color = {1.0f, 1.0f, 1.0f, 0.0f};
    SetActive(getGirl, false);
    SetActive(intro, true);
    Panels::Show(this);

    const int index = Girls::NextIndex();
    girl = Girls::At(index, "UIUnlockGirl");
    settled_ = false;
    if (girl) {
        // Ids count from 0 and the cards from 1: id 4 is shown as "5".
        const std::string number = std::to_string(girl->id + 1);
        for (auto* t : {&txtNameIntro, &txtName})
            if (engine::Text* text = t->Get()) text->SetText(girl->name);
        for (auto* t : {&txtLevelIntro, &txtLevel})
            if (engine::Text* text = t->Get()) text->SetText(number);
        if (engine::Image* a = avatar.Get(); a && ChildOption::avatarOf) a->SetSprite(ChildOption::avatarOf(*girl));
    }
    // Exactly one of the two buttons shows: index 1 is claimed free, any other index by video.
    SetActive(btnAds, index != 1);
    SetActive(btnClaim, index == 1);
    if (engine::Image* f = fill.Get()) {
        f->SetFillAmount(0.0f);
        engine::DOFillAmount(f, 1.0f, 2.0f);
    }
    if (UnlockGirlManager* scene = UnlockGirlManager::Instance(); scene && girl)
        if (GirlCustom* model = scene->girl.Get()) model->Custom(*girl);
    // Progress is stored as the popup opens, not on a claim, so rejecting counts as well: index 2
    // stores 3.
    PlayerPreb::SetGirlProcces(index + 1);

    engine::Ref<UIUnlockGirl> self(this);
    auto afterFade = [self] {
        UIUnlockGirl* s = self.Get();
        if (!s) return;
        for (auto* a : {&s->arrow, &s->arrow2})
            if (engine::Image* img = a->Get()) engine::DOFillAmount(img, 1.0f, 1.0f);
        engine::Image* clock = s->arrow2.Get();
        if (!clock) return;
        // These two scale tweens serve as clocks, and both start when the one-second fade ends.
        // The cards therefore swap 4 s after Init and the reject button appears after 7 s.
        engine::DOScale(clock->transform(), 1.0f, 3.0f)->OnComplete([self] {
            if (UIUnlockGirl* t = self.Get()) {
                SetActive(t->intro, false);
                SetActive(t->getGirl, true);
            }
        });
        engine::DOScale(clock->transform(), 1.0f, 6.0f)->OnComplete([self] {
            if (UIUnlockGirl* t = self.Get()) SetActive(t->btnX, true);
        });
    };
    if (engine::Text* t = txtLevelIntro.Get()) engine::DOFade(t, 1.0f, 1.0f)->OnComplete(afterFade);
    else afterFade();
}

bool UIUnlockGirl::Settle() {
    // Refused without a girl, which is what lets callers dereference girl afterwards. settled_
    // starts out true, so nothing passes before the first Init either.
    if (settled_ || !girl) return false;
    settled_ = true;
    return true;
}

void UIUnlockGirl::Unlock() {
    UserDataManager* data = UserDataManager::HasInstance() ? UserDataManager::Instance() : nullptr;
    if (!data) return;
    // Owned already (the last girl comes back while she is not): she only becomes the companion.
    if (data->GetUserItemData(ItemType::Girl, girl->id)) data->SetCurrentItemUserUse(ItemType::Girl, girl->id);
    else data->UnlockItem(ItemType::Girl, girl->id);
}

void UIUnlockGirl::Leave() {
    if (UIAnim* anim = Panels::AnimOf(this)) anim->SetHide();
    if (UILoading* loading = UILoading::Current()) loading->LoadScence("BigCity");
}

void UIUnlockGirl::Click_Claim() {
    if (!Settle()) return;
    LogUnlock(*girl, "claim");
    Unlock();
    Leave();
}

void UIUnlockGirl::Click_Ads() {
    // The gate is only looked at here and closed when the video pays. Until then the reject button
    // still works.
    if (settled_ || !girl) return;
    engine::Ref<UIUnlockGirl> self(this);
    const Girl* offered = girl;
    Rewarded::Show(Constant::GET_GIRL_ADS, [self, offered] {
        UIUnlockGirl* s = self.Get();
        // While the video ran the popup may have been settled or opened again for another girl.
        // Settle comes last because it closes the gate, which a stale answer must not do.
        if (!s || s->girl != offered || !s->Settle()) return;
        // The girl and the two video counters go into one commit, so they are recorded together.
        Claim::Commit([&] {
            s->Unlock();
            Counters::Goal(GoalType::WatchAds);
            Counters::Achievement(AchievementType::WatchAds);
        });
        LogUnlock(*offered, "claim");
        s->Leave();
    });
}

void UIUnlockGirl::Click_X() {
    if (!Settle()) return;
    LogUnlock(*girl, "reject");
    using namespace Vantorix::Base::Ads;
    // The ad is optional: without a manager the reject still goes on to Leave.
    if (AdsManager::HasInstance())
        AdsManager::Instance()->ShowInterstitial(AdsType::Interstitial, PlacementOrder::One, Constant::EXIT_UI_GET_GIRL, {});
    Leave();
}

// The scene's controller ----------------------------------------------------------------------

void UnlockGirlManager::Awake() {
    if (!instance_.Get()) instance_ = this;
}

void UnlockGirlManager::Start() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    // Zero marks the first run, which gets the trial bike; any other value opens the unlock popup.
    if (PlayerPreb::FirstTimeOpenGame() != 0) {
        if (UIUnlockGirl* popup = ui->uIUnlockGirl.Get()) popup->Init();
        return;
    }
    if (UITryMotor* trial = ui->uITryMotor.Get()) trial->Init();
    SetActive(motorTest, true);
}
