/*
 * Adds the HUD's speed to the score at each checkpoint, slides a popup with the gain out and back,
 * and writes the new total once it has returned. The score itself changes at once, so stopping the
 * motion, as a new checkpoint or OnDisable does, loses no points.
 */
#include "screens/UIRadaMission.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "city/UIGamePlayManager.h"
#include "city/UISpeedDetail.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
std::string Km(const char* prefix, float value) {
    char buf[48];
    // Adding 0.0 turns a negative zero into a plain one: -0.3 rounds to -0, which would print as
    // "-0KM".
    std::snprintf(buf, sizeof buf, "%s%.0fKM", prefix, std::round(static_cast<double>(value)) + 0.0);
    return buf;
}
}  // namespace

void UIRadaMission::Plus() {
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (hud) hud->PlayFlash();
    UISpeedDetail* speedo = hud ? hud->uISpeedDetail.Get() : nullptr;
    const float speed = speedo ? speedo->speed : 0.0f;
    if (engine::Text* t = txtPlus.Get()) t->SetText(Km("+", speed));
    // The sum stays unrounded: two gains of 10.4 each show +10KM, but the total reads 21KM.
    score += speed;
    engine::GameObject* plus = gbPlus.Get();
    if (!plus) {
        if (engine::Text* t = txtScore.Get()) t->SetText(Km("", score));
        return;
    }
    // A checkpoint passed while the last one still shows starts the motion over.
    engine::Tweens::KillById(static_cast<const void*>(this));
    engine::Ref<UIRadaMission> self(this);
    auto seq = engine::Tweens::NewSequence();
    seq->Append(engine::DOAnchorPosY(engine::RectTransform::Of(plus), -50.0f, 0.5f));
    seq->AppendInterval(1.0f);
    seq->Append(engine::DOAnchorPosY(engine::RectTransform::Of(plus), 0.0f, 0.5f));
    seq->SetId(static_cast<const void*>(this));
    // Runs after two seconds of motion and reads the score as it stands then.
    seq->OnComplete([self] {
        UIRadaMission* panel = self.Get();
        if (!panel) return;
        if (engine::Text* t = panel->txtScore.Get()) t->SetText(Km("", panel->score));
    });
}

void UIRadaMission::OnDisable() { engine::Tweens::KillById(static_cast<const void*>(this)); }
