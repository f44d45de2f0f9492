#pragma once
// A mission marker of the city: a respawning pickup whose collection offers its mission type at
// once. Its cooldown is saved in the record's mission list like every other pickup's.
#include "city/CollectItem.h"

class MissionPoint : public CollectItem {
public:
    MissionType missionType = MissionType::None;
    engine::Ref<engine::ParticleSystem> cirlceGlow;
    // The marker answers a daily goal's mission suggestion.
    bool isSuggestMission = false;

    MissionPoint() { collectItemType = CollectItemType::Mission; }

    void Start() override;
    void CollectedAction() override;
    void Off() override;
    void On() override;

private:
    // Set while this marker is counted in the city's missionCollected, so a marker that starts
    // available takes nothing off another marker's count.
    bool counted_ = false;
};
