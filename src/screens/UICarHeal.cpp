/*
 * Shows hit points as a rounded percentage and an icon whose sprite follows the value, with the
 * red sprite's endless fade running on a CanvasGroup that is added to the icon when first needed
 * and stopped by EndEffect or OnDestroy.
 */
#include "screens/UICarHeal.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {
engine::CanvasGroup* IconGroup(engine::Image* icon) {
    if (!icon) return nullptr;
    auto* g = icon->GetComponent<engine::CanvasGroup>();
    return g ? g : icon->gameObject()->AddComponent<engine::CanvasGroup>();
}
}  // namespace

void UICarHeal::showHP(float value) {
    if (!std::isfinite(value)) return;
    if (auto* t = hp.Get()) t->SetText(std::to_string(std::lround(value)) + "%");
    engine::Image* icon = imghp.Get();
    if (!icon) return;
    if (value > 70.0f) {
        icon->SetSprite(hpGreen);
    } else if (value > 40.0f && value < 70.0f) {
        icon->SetSprite(hpYellow);
    } else if (value < 40.0f) {
        const bool wasRed = icon->sprite() == hpRed;
        icon->SetSprite(hpRed);
        // Only the change to red starts a fade, so repeated low readings such as 30 and then 25 do
        // not stack tweens.
        if (!wasRed)
            if (engine::CanvasGroup* g = IconGroup(icon))
                engine::DOFade(g, 0.0f, 0.7f)->SetLoops(-1, engine::LoopType::Yoyo).SetUnscaled();
    }
}

void UICarHeal::EndEffect() {
    engine::CanvasGroup* g = IconGroup(imghp.Get());
    if (!g) return;
    // Killed before the alpha is set, or the next tween step would overwrite it.
    engine::Tweens::Kill(g);
    g->SetAlpha(1.0f);
}

void UICarHeal::OnDestroy() {
    if (engine::Image* icon = imghp.Get())
        if (auto* g = icon->GetComponent<engine::CanvasGroup>()) engine::Tweens::Kill(g);
}
