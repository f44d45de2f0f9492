#include "city/MissionPoint.h"

#include "city/GameManager.h"
#include "city/MissionCall.h"
#include "city/UIGamePlayManager.h"
#include "platform/render/ParticleSystem.h"
#include "screens/UIInstance.h"

void MissionPoint::Start() {
    CollectItem::Start();
    UIInstance* ui = UIInstance::Instance();
    const int suggest = ui ? ui->missionSuggest : -1;
    // The suggested marker comes back within a second; one that is already available stays so
    // (a remaining second on an idle marker would only be saved as a cooldown).
    if (suggest >= 0 && suggest == static_cast<int>(missionType) && isSuggestMission && currentTime > 0)
        currentTime = 1;
}

void MissionPoint::Off() {
    CollectItem::Off();
    if (auto* g = cirlceGlow.Get()) g->Stop();
    if (counted_) return;
    if (GameManager* gm = GameManager::Instance()) {
        gm->missionCollected += 1;
        counted_ = true;
    }
}

void MissionPoint::On() {
    CollectItem::On();
    if (auto* g = cirlceGlow.Get()) g->Play();
    if (!counted_) return;
    counted_ = false;
    if (GameManager* gm = GameManager::Instance(); gm && gm->missionCollected > 0) gm->missionCollected -= 1;
}

void MissionPoint::CollectedAction() {
    Off();
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    if (MissionCall* call = hud ? hud->missionCall.Get() : nullptr) call->ShowMission(missionType);
}
