#include "screens/GaraInGame.h"

#include "base/GameStateManager.h"
#include "base/TriggerActiveRigid.h"
#include "data/PlayerPreb.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

void GaraInGame::OnTriggerEnter(engine::Collider* other) {
    if (!TriggerActiveRigid::IsPlayer(other)) return;
    // Only a free ride leaves through a door: a mission, a cut scene or a result screen keeps
    // the rider in the city, so nothing of a mission is left half done behind the garage.
    UIInstance* ui = UIInstance::Instance();
    if (!ui || ui->currentMission != MissionType::None || GameStateManager::CurrentState() != GameState::Play) return;
    UILoading* loading = UILoading::Current();
    if (!loading || loading->isLoading()) return;
    PlayerPreb::SetGaraChoose(id);
    loading->LoadScence("Garage");
}
