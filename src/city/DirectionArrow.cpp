/*
 * Turns the arrow a little toward the current mission's target on each call, looking the target up
 * afresh through GameManager, so a missing manager, level or target leaves the arrow as it is.
 */
#include "city/DirectionArrow.h"

#include "city/GameManager.h"
#include "city/LevelManager.h"
#include "city/MissionManager.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/time/Time.h"

void DirectionArrow::GetDirShipper() {
    GameManager* gm = GameManager::Instance();
    MissionShipperManager* m = gm ? gm->missionShipperManager.Get() : nullptr;
    LevelManager* lm = m ? m->levelManager.Get() : nullptr;
    if (lm) TurnTo(lm->endPos.Get());
}

void DirectionArrow::GetDirRada() {
    GameManager* gm = GameManager::Instance();
    MissionCheckPointManager* m = gm ? gm->missionCheckPointManager.Get() : nullptr;
    LevelManager* lm = m ? m->levelManager.Get() : nullptr;
    if (lm) TurnTo(lm->NextTarget());
}

void DirectionArrow::TurnTo(const engine::GameObject* target) {
    if (!target) return;
    engine::Transform& t = transform();
    const engine::Vector3 to = target->transform().position() - t.position();
    // A direction of almost no length has no usable heading for LookRotation.
    if (engine::Vec3::Magnitude(to) < 1e-4f) return;
    const engine::Quaternion look = engine::Quat::LookRotation(to);
    // Covers a fraction of the remaining angle: with a 0.02 s step, 4% per call, so the turn slows
    // as it nears the target.
    t.SetRotation(engine::Quat::Slerp(t.rotation(), look, 2.0f * engine::Time::fixedDeltaTime()));
}
