/*
 * Rolls a text's number by tween, then swells its scale to 1.1 and brings it back to 1. The public
 * forms fill in defaults and choose the clock, and all end in Run. The three tweens are chained
 * through completion callbacks, so the caller's action runs last, when the scale has settled.
 */
#include "base/TextExtension.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/Text.h"

void TextExtension::DONumber(engine::Text* target, float s, float e, Action done) {
    Run(target, s, e, 0.5f, "#0", std::move(done), false);
}
void TextExtension::DONumber(engine::Text* target, float s, float e, float d, const std::string& f, Action done) {
    Run(target, s, e, d, f, std::move(done), false);
}
void TextExtension::DONumberUnscaled(engine::Text* target, float s, float e, const std::string& f, Action done) {
    Run(target, s, e, 0.5f, f, std::move(done), true);
}
void TextExtension::DONumberUnscaled(engine::Text* target, float s, float e, float d, const std::string& f,
                                     Action done) {
    Run(target, s, e, d, f, std::move(done), true);
}

void TextExtension::Run(engine::Text* target, float startValue, float endValue, float duration,
                        const std::string& format, Action actionOnDone, bool unscaled) {
    // A null or dead text returns here without running the action.
    if (!target || !target->IsAlive()) return;
    engine::Transform& tr = target->gameObject()->transform();
    // An earlier count on the same text writes its end value and goes on to its punch.
    engine::Tweens::CompleteById(static_cast<const void*>(target));
    engine::Tweens::Complete(target);
    // Completing a count starts its punch on the transform, so this has to come after the text's
    // tweens are completed.
    engine::Tweens::Complete(&tr);
    engine::Ref<engine::Text> text(target);
    auto count = engine::Tweens::Float(startValue, endValue, duration, [text, format](float v) {
        if (auto* t = text.Get()) t->SetText(engine::NumberFormat::Format(static_cast<double>(v), format));
    });
    // The id is the one CompleteById looks for on the next call for this text.
    count->SetId(static_cast<const void*>(target)).SetTarget(target).SetUnscaled(unscaled);
    engine::Transform* trp = &tr;
    // trp is a raw pointer, so each step uses it only after finding the text, which sits on the
    // same object, still alive.
    count->OnComplete([text, trp, unscaled, actionOnDone] {
        if (!text) return;
        engine::DOScale(*trp, 1.1f, 0.125f)->SetEase(engine::Ease::InCubic).SetUnscaled(unscaled)
            .OnComplete([text, trp, unscaled, actionOnDone] {
                if (!text) return;
                engine::DOScale(*trp, 1.0f, 0.25f)->SetEase(engine::Ease::OutCubic).SetUnscaled(unscaled)
                    .OnComplete([actionOnDone] {
                        if (actionOnDone) actionOnDone();
                    });
            });
    });
}
