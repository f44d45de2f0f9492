/*
 * Shows one result row whose number climbs to its final value. Init resets the badge and hands
 * over to AnimateNumber, where a tween rewrites the text through the formatter that scoreTitle
 * selects. The tween carries the row's address as its id, so a new count or the row's destruction
 * can cancel it.
 */
#include "screens/ChildWin.h"

#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Text.h"
#include "screens/MissionResult.h"

void ChildWin::Init(float value, bool allowBadge) {
    if (engine::GameObject* b = txtBest.Get()) b->SetActive(false);
    gameObject()->SetActive(true);
    AnimateNumber(0, value, kCountSeconds, allowBadge);
}

std::string ChildWin::TextFor(float value) const {
    switch (scoreTitle) {
        case ScoreTitleType::AirTime: return MissionResult::AirTimeText(value);
        case ScoreTitleType::DestroyObstacle: return MissionResult::ObstacleText(value);
        default: return MissionResult::TimeText(value);
    }
}

void ChildWin::UpdateTimeText(float seconds) {
    if (engine::Text* t = txtDes.Get()) t->SetText(MissionResult::TimeText(seconds));
}

void ChildWin::AnimateNumber(int start, float end, float duration, bool allowBadge) {
    // A row counted again starts over.
    engine::Tweens::KillById(static_cast<const void*>(this));
    // The callbacks hold a reference and look the row up on each call, so a step that comes after
    // the row is gone does nothing.
    engine::Ref<ChildWin> self(this);
    auto write = [self](float v) {
        ChildWin* row = self.Get();
        if (!row) return;
        if (row->scoreTitle == ScoreTitleType::AirTime || row->scoreTitle == ScoreTitleType::DestroyObstacle) {
            if (engine::Text* t = row->txtDes.Get()) t->SetText(row->TextFor(v));
        } else {
            row->UpdateTimeText(v);
        }
    };
    // Writes the start value at once, so the previous result is not left showing until the tween's
    // first step.
    write(static_cast<float>(start));
    engine::Tweens::Float(static_cast<float>(start), end, duration, write)
        ->SetEase(engine::Ease::Linear)
        .SetId(static_cast<const void*>(this))
        .SetTarget(this)
        .OnComplete([self, end, allowBadge] {
            ChildWin* row = self.Get();
            if (!row || !allowBadge || !(end > 0.0f)) return;
            // A draw of 0 leaves the badge hidden, so a positive value with allowBadge set does
            // not guarantee it.
            if (engine::Random::Global().Range(0, 2) == 0) return;
            if (engine::GameObject* b = row->txtBest.Get()) b->SetActive(true);
        });
}

void ChildWin::OnDestroy() { engine::Tweens::KillById(static_cast<const void*>(this)); }
