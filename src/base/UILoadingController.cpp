/*
 * Runs one fill at a time on the recorded overlay and keeps the caller's continuation in pending_
 * until the fill ends or is superseded. Show, SetProgress and Hide all begin by settling the
 * running fill, which cancels it and runs that continuation. FillLoadingProgressBar then stores
 * the new continuation and starts the motion, whose completion takes it out again. A continuation
 * may call back into this class, so state is cleared before it runs and the overlay is looked up
 * again afterwards.
 */
#include "base/UILoadingController.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

void UILoadingController::Awake() {
    instance_ = this;
    if (auto* c = container.Get()) c->SetActive(false);
}

void UILoadingController::RunPendingContinuation() {
    UILoadingController* self = instance_.Get();
    if (!self || !self->pending_) return;
    // Taken out and cleared before the call, so it cannot run twice, and a continuation that
    // starts another fill can store its own without having it wiped.
    Action pending = std::move(self->pending_);
    self->pending_ = nullptr;
    pending();
}

UILoadingController* UILoadingController::SettleRunningFill() {
    UILoadingController* self = instance_.Get();
    if (self && self->handle_.IsActive()) {
        self->handle_.Cancel();
        // A newer request must not lose an earlier continuation (an ad reward, a scene change).
        RunPendingContinuation();
        // The continuation may have destroyed or replaced the overlay, so the pointer read before
        // it can no longer be used.
        self = instance_.Get();
    }
    return self;
}

void UILoadingController::FillLoadingProgressBar(float target, float duration, bool unscaled, Action userContinuation,
                                                 Action afterwards) {
    // Show and SetProgress have settled once already; this pass catches a fill that the settled
    // continuation itself started.
    UILoadingController* self = SettleRunningFill();
    if (!self) return;
    self->isStart_ = true;
    self->unscaledFill_ = unscaled;
    self->pending_ = std::move(userContinuation);
    engine::Image* fill = self->fillImg.Get();
    // The bar moves on from where it stands: at 0.4, SetProgress(0.7) runs from 0.4 to 0.7. Show
    // gets a full run because it sets the amount to 0 before calling this.
    const float from = fill ? fill->fillAmount() : 0.0f;
    engine::Ref<engine::Image> fillRef = self->fillImg;
    self->handle_ = engine::Motion::Create(from, target, duration)
                        .WithUnscaledTime(unscaled)
                        .WithOnComplete([afterwards] {
                            // The caller's continuation goes first, so that the trailing step can
                            // see whether it opened a newer overlay.
                            RunPendingContinuation();
                            if (afterwards) afterwards();
                        })
                        .Bind([fillRef](float v) {
                            if (auto* f = fillRef.Get()) f->SetFillAmount(v);
                        });
}

void UILoadingController::Show(float time, Action onComplete) {
    // Settled first: a superseded continuation that hides the overlay must not hide this one.
    UILoadingController* self = SettleRunningFill();
    if (!self) return;
    if (!self->backgroundSprites.empty()) {
        // Wrapped before use, so the index stays valid even if the list has shrunk. Three sprites
        // give 0, 1, 2, then 3 % 3 = 0.
        self->spriteIndex_ %= static_cast<int>(self->backgroundSprites.size());
        if (auto* bg = self->backgroundImg.Get())
            bg->SetSprite(self->backgroundSprites[static_cast<size_t>(self->spriteIndex_)]);
        ++self->spriteIndex_;
    }
    if (auto* f = self->fillImg.Get()) f->SetFillAmount(0.0f);
    if (auto* c = self->container.Get()) c->SetActive(true);
    // If this Show gets number 5 and its continuation calls Show again, the counter reads 6 and
    // the trailing hide of 5 is skipped.
    const uint64_t fill = ++self->fillGeneration_;
    // A continuation that opened a newer overlay keeps it: only this fill's own overlay is hidden.
    FillLoadingProgressBar(1.0f, time, true, std::move(onComplete), [fill] {
        UILoadingController* c = instance_.Get();
        if (c && c->fillGeneration_ == fill) Hide();
    });
}

void UILoadingController::SetProgress(float percent, Action onComplete) {
    UILoadingController* self = SettleRunningFill();
    if (!self) return;
    if (auto* c = self->container.Get()) c->SetActive(true);
    // Keeps the trailing hide of an earlier Show away from this bar. No trailing step is passed
    // below, so the overlay stays up after the fill until Hide is called.
    ++self->fillGeneration_;
    FillLoadingProgressBar(percent, 1.0f, false, std::move(onComplete), {});
}

void UILoadingController::Hide() {
    // An interrupted fill's continuation runs here, before the container is switched off.
    UILoadingController* self = SettleRunningFill();
    if (!self) return;
    if (auto* c = self->container.Get()) c->SetActive(false);
    if (auto* f = self->fillImg.Get()) f->SetFillAmount(0.0f);
    self->isStart_ = false;
    self->eslapseTime_ = 0.0f;
}

void UILoadingController::Update() {
    if (!isStart_) return;
    eslapseTime_ += unscaledFill_ ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // Whole seconds pick the dots: 4.2 s gives 4 % 3 = 1, hence "..". The clock goes back to zero
    // only in Hide, so it carries on across successive fills.
    statusSuffixIndex_ = static_cast<int>(eslapseTime_) % 3;
    statusSuffixString_ = statusSuffixIndex_ == 0 ? "." : (statusSuffixIndex_ == 1 ? ".." : "...");
    if (auto* t = statusTxt.Get()) t->SetText(statusString + " " + statusSuffixString_);
}
