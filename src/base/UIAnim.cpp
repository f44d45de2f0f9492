/*
 * Takes a panel from hidden to shown and back by tweening its alpha or its anchored position.
 * Setup decides which: if it stored a CanvasGroup the panel fades, otherwise it slides. Show and
 * Hide set the passing status at once and leave the final one to the tween's completion. Panels
 * with a navigation type are entered in the manager's shared lists, where one that is still
 * showing blocks others of its kind. Children that play with the parent show once it is fully in
 * and hide as its own hide starts.
 */
#include "base/UIAnim.h"

#include <algorithm>
#include <string>

#include "base/UIAnimManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using engine::Ref;

const char* ToString(UIAnimStatus status) {
    switch (status) {
        case UIAnimStatus::IsHide: return "IsHide";
        case UIAnimStatus::IsShowing: return "IsShowing";
        case UIAnimStatus::IsHiding: return "IsHiding";
        case UIAnimStatus::IsShow: return "IsShow";
    }
    return "Unknown";
}

// The new value is stored before the event, so listeners that ask for the status see it. Setting
// the same value again tells nobody.
void UIAnim::SetStatus(UIAnimStatus value) {
    if (value == status_) return;
    status_ = value;
    OnAnimStatusChanged.Invoke(value);
}

void UIAnim::Awake() { Setup(); }

// Called from Awake and from Show, since Show can come before the object was ever active; the flag
// makes the second call do nothing.
void UIAnim::Setup() {
    if (setUp_) return;
    setUp_ = true;
    rectTransform_ = engine::RectTransform::Ensure(gameObject());
    // A fade in either direction is enough to get the group, and both Show and Hide go by its
    // presence.
    if (animationIn == AnimType::FadeIn || animationOut == AnimType::FadeOut) {
        auto* cg = GetComponent<engine::CanvasGroup>();
        if (!cg) cg = gameObject()->AddComponent<engine::CanvasGroup>();
        canvasGroup_ = cg;
    }
}

void UIAnim::Start() {
    // A panel shown before its first frame (its first activation came from Show) stays up.
    if (status_ != UIAnimStatus::IsHide) return;
    if (playAnimAtStart) Show();
    else gameObject()->SetActive(false);
}

void UIAnim::SetActive(bool active) { gameObject()->SetActive(active); }

// Only a panel in the middle of its show blocks; one that is fully up does not, nor does this
// panel itself.
bool UIAnim::IsBlockedBy(NavigationType nav) const {
    const auto& list = nav == NavigationType::Popup ? UIAnimManager::PopupList : UIAnimManager::ScreenList;
    for (const auto& p : list)
        if (UIAnim* other = p.Get(); other && other != this && other->status() == UIAnimStatus::IsShowing) return true;
    return false;
}

const std::vector<Ref<UIAnim>>& UIAnim::Children() {
    // Filled on first use and then kept; while it is empty each call searches the direct children
    // again.
    if (listAnimation_.empty()) {
        for (engine::GameObject* ch : gameObject()->children()) {
            if (!ch->IsAlive()) continue;
            if (auto* a = ch->GetComponent<UIAnim>(); a && a->playWithParent) listAnimation_.emplace_back(a);
        }
    }
    return listAnimation_;
}

void UIAnim::ShowChildren() {
    // A copy, so that listeners called during the loop cannot invalidate it by changing the list.
    auto kids = Children();
    for (auto& k : kids)
        if (UIAnim* a = k.Get()) a->Show();
}

void UIAnim::HideChildren() {
    auto kids = Children();
    for (auto& k : kids)
        if (UIAnim* a = k.Get()) a->Hide();
}

void UIAnim::Show(Action actionOnShowStart, Action actionOnShowCompleted, Action actionOnHideCompleted) {
    // A refused call drops its three callbacks without running them.
    const bool refused = status_ != UIAnimStatus::IsHide ||
                         (navigation == NavigationType::Popup && IsBlockedBy(NavigationType::Popup)) ||
                         (navigation == NavigationType::Screen && IsBlockedBy(NavigationType::Screen));
    if (refused) {
        engine::Debug::LogWarning(gameObject()->name() + " Show " + ToString(status_));
        return;
    }
    Setup();
    SetStatus(UIAnimStatus::IsShowing);
    // Raised before the tweens are completed below: a hide that captured 3 and finishes there sees
    // 4 and leaves the panel active.
    ++showGeneration_;
    if (navigation != NavigationType::None) {
        auto& list = navigation == NavigationType::Popup ? UIAnimManager::PopupList : UIAnimManager::ScreenList;
        // Destroyed panels are cleared out here, so they do not pile up in the shared list.
        list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<UIAnim>& r) { return !r.IsAlive(); }),
                   list.end());
        if (std::none_of(list.begin(), list.end(), [this](const Ref<UIAnim>& r) { return r.Get() == this; }))
            list.emplace_back(this);
    }
    engine::CanvasGroup* cg = canvasGroup_.Get();
    // Set before activation, so the panel does not flash at full alpha or stand visible during the
    // delay.
    if (cg) cg->alpha = 0.0f;
    // Activation can lead to Start, which leaves the panel up only because the status is already
    // IsShowing.
    gameObject()->SetActive(true);

    engine::RectTransform* rt = rectTransform_.Get();
    if (!rt) return;
    // Finishes a leftover move first; ending later, it would overwrite the start position set
    // next.
    engine::Tweens::Complete(engine::TweenTargetOf(rt));
    const engine::Vector2 start = UIAnimManager::GetPosBy(rt, positionStart);
    rt->anchoredPosition = start;

    engine::TweenPtr tween;
    if (cg) {
        engine::Tweens::Complete(cg);
        auto t = engine::DOFade(cg, 1.0f, timeAnimationIn);
        t->From(0.0f);
        tween = t;
    } else {
        auto t = engine::DOAnchorPos(rt, {0.0f, 0.0f}, timeAnimationIn);
        t->From(start);
        tween = t;
    }
    Ref<UIAnim> self(this);
    tween->SetDelay(timeDelayIn).SetEase(easeIn).SetUnscaled()
        .OnStart([self, actionOnShowStart] {
            if (actionOnShowStart) actionOnShowStart();
            if (UIAnim* a = self.Get()) a->onShowStart.Invoke();
        })
        .OnComplete([self, actionOnShowCompleted] {
            UIAnim* a = self.Get();
            if (!a) return;
            a->ShowChildren();
            a->SetStatus(UIAnimStatus::IsShow);
            if (actionOnShowCompleted) actionOnShowCompleted();
            // Looked up again because the callback just run may have destroyed the panel.
            if (UIAnim* b = self.Get()) b->onShowCompleted.Invoke();
        });
    // Kept for the hide that follows this show.
    actionOnHideCompleted_ = std::move(actionOnHideCompleted);
}

void UIAnim::Hide(Action onCompleted, bool force) {
    // force also lets a hide through from IsHide or IsHiding.
    if (!(status_ == UIAnimStatus::IsShowing || status_ == UIAnimStatus::IsShow || force)) return;
    SetStatus(UIAnimStatus::IsHiding);
    engine::RectTransform* rt = rectTransform_.Get();
    engine::CanvasGroup* cg = canvasGroup_.Get();
    if (!rt) return;
    engine::TweenPtr tween;
    if (cg) {
        engine::Tweens::Complete(cg);
        tween = engine::DOFade(cg, 0.0f, timeAnimationOut);
    } else {
        const engine::Vector2 target = UIAnimManager::GetPosBy(rt, positionOut);
        engine::Tweens::Complete(engine::TweenTargetOf(rt));
        tween = engine::DOAnchorPos(rt, target, timeAnimationOut);
    }
    Ref<UIAnim> self(this);
    // The count at the start of this hide, compared again when it completes.
    const uint64_t generation = showGeneration_;
    tween->SetDelay(timeDelayOut).SetEase(easeOut).SetUnscaled()
        .OnStart([self] {
            if (UIAnim* a = self.Get()) a->HideChildren();
        })
        .OnComplete([self, generation, onCompleted] {
            UIAnim* a = self.Get();
            if (!a) return;
            // Shown again since this hide began: the callbacks still run, the panel stays up.
            const bool stale = generation != a->showGeneration_;
            if (!stale) a->SetStatus(UIAnimStatus::IsHide);
            if (a->actionOnHideCompleted_) {
                // Moved out and cleared before the call, so it runs once and a callback that shows
                // the panel again can store a new one.
                Action stored = std::move(a->actionOnHideCompleted_);
                a->actionOnHideCompleted_ = nullptr;
                stored();
            }
            if (UIAnim* b = self.Get()) b->onHideCompleted.Invoke();
            if (onCompleted) onCompleted();
            // Comes last, so the callbacks run while the object is not yet switched off by this
            // hide.
            if (UIAnim* c = self.Get(); c && !stale) c->gameObject()->SetActive(false);
        });
}
