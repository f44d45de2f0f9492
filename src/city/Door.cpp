/*
 * Slides the door up when the player enters the trigger and back to moveY on exit, with isRunning
 * making repeated enters or exits harmless to the running tween.
 */
#include "city/Door.h"

#include "base/TriggerActiveRigid.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"

namespace {
void MoveTo(engine::GameObject* door, float y, engine::Ease ease) {
    engine::Transform& t = door->transform();
    // Two tweens must not drive one transform; the new one starts from the present height, so a
    // door reversed halfway still takes the full kTravelTime.
    engine::Tweens::Kill(&t);
    engine::Vector3 end = t.position();
    end.y = y;
    engine::DOMove(t, end, Door::kTravelTime)->SetEase(ease);
}
}  // namespace

void Door::OnTriggerEnter(engine::Collider* other) {
    if (isRunning || !TriggerActiveRigid::IsPlayer(other)) return;
    isRunning = true;
    if (engine::GameObject* d = door.Get()) MoveTo(d, kOpenHeight, engine::Ease::OutBack);
}

void Door::OnTriggerExit(engine::Collider* other) {
    if (!isRunning || !TriggerActiveRigid::IsPlayer(other)) return;
    isRunning = false;
    if (engine::GameObject* d = door.Get()) MoveTo(d, moveY, engine::kDefaultEase);
}

void Door::OnDestroy() {
    if (engine::GameObject* d = door.Get()) engine::Tweens::Kill(&d->transform());
}
