/*
 * Turns the bike's contact with level objects into mission progress, a win or a change of
 * visibility. Every handler first drops colliders that are not the player. The time-trial gates
 * report to the level manager and the HUD, the two finishes end the mission through
 * MissionResults::Win, and the others only toggle objects. Nothing here resets fired_, so a finish
 * wins at most once per instance.
 */
#include "city/MissionTriggers.h"

#include "base/GameStateManager.h"
#include "base/TriggerActiveRigid.h"
#include "city/GameManager.h"
#include "city/LevelManager.h"
#include "city/MissionManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"

namespace {
bool InPlay() { return GameStateManager::CurrentState() == GameState::Play; }
}  // namespace

void ShipPoint::OnTriggerEnter(engine::Collider* other) {
    if (!TriggerActiveRigid::IsPlayer(other)) return;
    GameManager* gm = GameManager::Instance();
    MissionCheckPointManager* m = gm ? gm->missionCheckPointManager.Get() : nullptr;
    LevelManager* lm = m ? m->levelManager.Get() : nullptr;
    // Without a check-point manager or its level, the gate only hides: no score and no next gate.
    if (lm) {
        lm->Passed(gameObject());
        MissionHud::RadaPlus();
        if (engine::GameObject* next = lm->NextTarget()) next->SetActive(true);
    }
    gameObject()->SetActive(false);
}

void EndShipPoint::OnTriggerEnter(engine::Collider* other) {
    // A finish reached after the end (a result screen froze the ride) or touched twice counts once.
    if (fired_ || !InPlay() || !TriggerActiveRigid::IsPlayer(other)) return;
    // Latched before Win runs, so a second contact while the screen opens is already refused.
    fired_ = true;
    MissionResults::Win();
}

void MegaRampFinnishPoint::OnTriggerEnter(engine::Collider* other) {
    if (fired_ || !InPlay() || !TriggerActiveRigid::IsPlayer(other)) return;
    fired_ = true;
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance())
        if (engine::GameObject* cam = hud->vitrualCamera.Get()) cam->SetActive(true);
    MissionResults::Win();
}

void ZigZagPoint::OnTriggerEnter(engine::Collider* other) {
    if (TriggerActiveRigid::IsPlayer(other)) gameObject()->SetActive(false);
}

void CheckPoint::OnTriggerEnter(engine::Collider* other) {
    if (!TriggerActiveRigid::IsPlayer(other)) return;
    if (engine::GameObject* i = item.Get()) i->SetActive(false);
}

void CheckPoint::OnTriggerExit(engine::Collider* other) {
    if (!TriggerActiveRigid::IsPlayer(other)) return;
    if (engine::GameObject* i = item.Get()) i->SetActive(true);
}
