/*
 * Moves a hand back and forth between its resting place and a target, on unscaled time so that it
 * keeps going while the game is frozen. Each restart or stop kills the hand's old tween first.
 */
#include "screens/UISuggestCursor.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"

void UISuggestCursor::Init() {
    gameObject()->SetActive(true);
    engine::RectTransform* hand = cursor.Get();
    engine::RectTransform* to = target.Get();
    if (!hand || !to) return;
    engine::Tweens::Kill(engine::TweenTargetOf(hand));
    // The resting place is read once, before the first loop; a later call may find the hand
    // halfway to the target.
    if (!hasRest_) {
        rest_ = hand->anchoredPosition;
        hasRest_ = true;
    }
    hand->anchoredPosition = rest_;
    engine::DOAnchorPos(hand, to->anchoredPosition, 0.8f)
        ->SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUnscaled();
}

void UISuggestCursor::Hide() {
    if (engine::RectTransform* hand = cursor.Get()) engine::Tweens::Kill(engine::TweenTargetOf(hand));
    gameObject()->SetActive(false);
}

void UISuggestCursor::OnDestroy() {
    if (engine::RectTransform* hand = cursor.Get()) engine::Tweens::Kill(engine::TweenTargetOf(hand));
}
