#pragma once
// The city's girl placer: when the next girl's distance is reached it looks for a free road
// point near the bike, dresses the girl there, turns her to the rider and draws the bike's
// guide path to her. Its object stays off until a spot is found.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

class GirlCustom;

class GirlSpawn : public engine::Component {
public:
    uint32_t roadLayer = 0, buildingLayer = 0;  // physics layer masks
    float rayHeight = 50.0f;
    float spawnCheckRadius = 1.0f;
    float minSpawnDistance = 10.0f, spawnRadius = 10.0f;
    engine::Ref<GirlCustom> girl;

    // The placement loop: five attempts a frame apart, then a second's pause, until one succeeds.
    engine::Routine SpawnLoop();
    // One attempt around the bike.
    bool SpawnObjectOnRoad();
    bool placed() const { return placed_; }
    // The girl the placer offers now (the next one to unlock); false (logged) when that girl
    // cannot be met: not in the catalogue, or with no distance price.
    static bool NextGirlIsPlaceable();

    void Update() override;

private:
    bool placed_ = false;
};
