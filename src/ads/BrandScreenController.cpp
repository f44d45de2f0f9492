/*
 * Runs the brand screen from Show() to one of two exits, the countdown in IEAutoClose() or the
 * player's ActionConfirm(). Both leave through ActiveScreen(false), which also hides the opening
 * MREC, but only confirming writes the "canShowSelectBrand" preference. The first pick swaps the
 * countdown for a shorter one and schedules the confirm button.
 */
#include "ads/BrandScreenController.h"

#include <cmath>

#include "ads/AdsManager.h"
#include "analytics/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

namespace Vantorix::Base::Ads {

void BrandScreenController::Awake() {
    engine::Ref<BrandScreenController> self(this);
    if (auto* b = confirmBtn.Get())
        b->onClick.Add([self] {
            if (auto* s = self.Get(); s && s->isActiveAndEnabled()) s->ActionConfirm();
        }, "BrandScreenController.ActionConfirm");
}

void BrandScreenController::Start() {
    if (auto* b = confirmBtn.Get()) b->gameObject()->SetActive(false);
    for (auto& item : brandItems)
        if (auto* i = item.Get()) i->SetSelected(false);
}

void BrandScreenController::Show() {
    auto* fm = Vantorix::Base::Firebase::FirebaseManager::Instance();
    fm->LogEvent("splash_screen_show");
    // The stored mark limits the second event to the first show for as long as the preferences are
    // kept.
    if (engine::Prefs().GetInt("splash_screen_show_first", 0) == 0) {
        engine::Prefs().SetInt("splash_screen_show_first", 1);
        fm->LogEvent("splash_screen_show_first");
    }
    ActiveScreen(true);
    StartRoutine(IEAutoClose(10.0f));
}

engine::Routine BrandScreenController::IEAutoClose(float time) {
    float elapsed = 0.0f;
    // Whole seconds still to wait, rounded up: the screen never reads "0s" while it is up.
    while (elapsed < time) {
        // The delta is added before the text is written: with 10 s and a first delta of 0.02,
        // ceil(9.98) still reads "10s".
        elapsed += engine::Time::deltaTime();
        if (auto* t = autoCloseTxt.Get())
            t->SetText("AUTO CLOSE AND SHOW LATER IN " +
                       std::to_string(static_cast<int>(std::ceil(std::max(0.0f, time - elapsed)))) + "s");
        co_await engine::NextFrame{};
    }
    ActiveScreen(false);
}

void BrandScreenController::OnItemSelected(BrandItemController* item) {
    ++numChoose;
    for (auto& ref : brandItems)
        if (auto* i = ref.Get()) i->SetSelected(i == item);
    // Later picks only move the selection; they neither extend the countdown nor restart the
    // button's timer.
    if (numChoose != 1) return;
    // Without this the 10 s countdown would run on beside the new one, and both would write the
    // text.
    StopAllRoutines();
    StartRoutine(IEAutoClose(6.0f));
    engine::Ref<BrandScreenController> self(this);
    // The tween's values are unused; it serves as a 2 s delay, so the button appears with about 4
    // s of the new countdown left.
    confirmTimer_ = engine::Motion::Create(0.0f, 1.0f, 2.0f)
                        .WithOnComplete([self] {
                            if (auto* s = self.Get())
                                if (auto* b = s->confirmBtn.Get()) b->gameObject()->SetActive(true);
                        })
                        .RunWithoutBinding();
}

void BrandScreenController::ActionConfirm() {
    Vantorix::Base::Firebase::FirebaseManager::Instance()->LogEvent("splash_screen_confirm");
    StopAllRoutines();
    ActiveScreen(false);
    engine::Prefs().SetInt("canShowSelectBrand", 0);
}

void BrandScreenController::ActiveScreen(bool isActive) {
    if (!isActive)
        if (AdsManager* m = AdsManager::Instance()) m->HideMrec(AdsType::MrecOpen, PlacementOrder::One);
    gameObject()->SetActive(isActive);
}

}  // namespace Vantorix::Base::Ads
