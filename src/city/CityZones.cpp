/*
 * Two zones that react only to the player: one plays the dock cut scene, the other turns a fall
 * into a failed mission or, in free play, a reload of the city.
 */
#include "city/CityZones.h"

#include "base/GameStateManager.h"
#include "base/TriggerActiveRigid.h"
#include "city/GameManager.h"
#include "city/MissionManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsTypes.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

namespace {
// Without a UIInstance the game counts as having no mission.
MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}
}  // namespace

void CutSceneZone::Start() {
    if (PlayerPreb::FirstTimeDock() == 1 && Mission() != MissionType::None) gameObject()->SetActive(false);
}

void CutSceneZone::OnTriggerEnter(engine::Collider* other) {
    if (PlayerPreb::FirstTimeDock() == 1 || !TriggerActiveRigid::IsPlayer(other)) return;
    if (GameManager* gm = GameManager::Instance()) gm->PlayCutScene(CutSceneType::Dock);
}

void DeathZone::OnTriggerEnter(engine::Collider* other) { Fall(other); }

void DeathZone::OnCollisionEnter(const engine::Collision& collision) { Fall(collision.collider); }

void DeathZone::Fall(const engine::Collider* other) {
    // One fall can raise both a trigger and a collision, or several; fired_ lets only the first
    // through, and it stays set even when no loading screen is found.
    if (fired_ || !TriggerActiveRigid::IsPlayer(other)) return;
    fired_ = true;
    if (Mission() != MissionType::None) {
        MissionResults::Fail(LoseReason::DeadZone);
        return;
    }
    UILoading* loading = UILoading::Current();
    if (!loading) {
        engine::Debug::LogWarning("DeathZone: no loading screen; the city is not reloaded");
        return;
    }
    loading->LoadScence("BigCity");
    GameStateManager::Revice(true);
}
