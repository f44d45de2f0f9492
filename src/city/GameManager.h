#pragma once
// The controller of the city scene "BigCity", one per scene load: places the player's bike,
// binds the city's systems to it, starts the wanted meter, the letter hunt and the city
// interstitial countdown, and saves the player's record when it goes away.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class GameObject;
}
class SpawManager;
namespace TorquixBP_Pro {
class TorquixBikeControllerPro;
}

class GameManager : public engine::Component {
public:
    // The live controller; absent once its scene has gone.
    static GameManager* Instance() { return instance_.Get(); }

    engine::Ref<TorquixBP_Pro::TorquixBikeControllerPro> player;
    engine::Ref<SpawManager> spawManager;
    // The parent of every city pickup; destroyed in a mission.
    engine::Ref<engine::GameObject> collectItems;
    // Money piles collected in this scene and still cooling down.
    int coinCollected = 0;
    int missionCollected = 0;
    bool isCarBreak = false;
    std::string itemLetter = "ItemLetter";
    engine::RoutineHandle countDownWanted;
    int numberPoliceOn = 0;
    bool isPoliceStarChase = false;

    // Places the uncollected letters of the current word at their positions.
    void SpawnLetterItem();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // Pickups write their cooldowns into the live record only when they go away: push them
    // first so the city's save carries them.
    void SaveCity();
    static inline engine::Ref<GameManager> instance_;
};
