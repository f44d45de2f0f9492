#pragma once
// The controller of the city scene "BigCity", one per scene load: places the player's bike,
// binds the city's systems to it, starts the wanted meter, the letter hunt and the city
// interstitial countdown, plays the city cut scenes and saves the player's record when it
// goes away.
#include <memory>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class Camera;
class ChromaticAberration;
class ColorAdjustments;
class GameObject;
class LensDistortion;
class Minimap;
class PlayableDirector;
class TimelineAsset;
class Vignette;
class Volume;
}  // namespace engine
namespace TorquixBP_Pro {
class TorquixBikeControllerPro;
}
class SpawManager;
class MissionManager;
class MissionBankManager;
class MissionCheckPointManager;
class MissionShipperManager;
class MissionMegaRampManager;
class MissionZigZagManager;

enum class CutSceneType { None = 0, Dock = 1, DemoCarFirstOpen = 2, PoliceWanted = 3, MiniGame = 4 };

class GameManager : public engine::Component {
public:
    // The live controller; absent once its scene has gone.
    static GameManager* Instance() { return instance_.Get(); }

    engine::Ref<TorquixBP_Pro::TorquixBikeControllerPro> player;
    engine::Ref<engine::GameObject> trafficComponent;
    engine::Ref<SpawManager> spawManager;
    // One per mission type, each on its own object, off until the city starts its mission.
    engine::Ref<MissionBankManager> missionBankManager;
    engine::Ref<MissionCheckPointManager> missionCheckPointManager;
    engine::Ref<MissionShipperManager> missionShipperManager;
    engine::Ref<MissionMegaRampManager> missionMegaRampManager;
    engine::Ref<MissionZigZagManager> missionZigZagManager;
    // The parent of every city pickup; destroyed in a mission.
    engine::Ref<engine::GameObject> collectItems;
    engine::Ref<engine::Camera> camGame;
    // Money piles collected in this scene and still cooling down.
    int coinCollected = 0;
    int missionCollected = 0;
    engine::Ref<engine::Volume> volume;
    bool isCarBreak = false;
    engine::Ref<engine::Minimap> miniMap;
    engine::Ref<engine::GameObject> virtualCamera;
    CutSceneType cutSceneType = CutSceneType::None;
    engine::RoutineHandle countDown;
    engine::Ref<engine::PlayableDirector> timeline;
    std::shared_ptr<engine::TimelineAsset> playableDemoCar, playableDock, playableWanted;
    // Mission markers by MissionType value.
    std::vector<engine::Ref<engine::GameObject>> suggestMission;
    // Overrides of the volume's profile, each absent when the profile has none.
    engine::LensDistortion* lensDistortion = nullptr;
    engine::ChromaticAberration* chromaticAberration = nullptr;
    engine::Vignette* vignette = nullptr;
    engine::ColorAdjustments* colorAdjustments = nullptr;
    std::string itemLetter = "ItemLetter";
    engine::RoutineHandle countDownWanted;
    // The template of the PoliceWanted cut scene's actors, and the instance while it plays.
    std::string policeCutsceneTemplate = "City/PoliceCutscene.prefab";
    engine::Ref<engine::GameObject> policeCutscene;
    int numberPoliceOn = 0;
    bool isPoliceStarChase = false;
    // Raised with each bike the controller places (the first and every respawn).
    engine::Event<engine::GameObject*> onBikePlaced;

    void PlayCutScene(CutSceneType type);
    void CutSceneDone();
    void StartCountTime();
    // The bike's load completed (free ride).
    void SpawnCar(GameDataManager::MotorLoad& load);
    // The bike's load completed (a mission): the bike at the level's start, then its intro.
    void SpawnCarInMission(GameDataManager::MotorLoad& load);
    // The manager of a mission type; null for a type without one.
    MissionManager* MissionManagerOf(MissionType type) const;
    // The respawn button while the bike is whole: a fresh bike at the same place.
    void TurnCar(bool isGara);
    // Places the uncollected letters of the current word at their positions.
    void SpawnLetterItem();
    void StartCountWanted();
    // The rate popup, offered once to a returning player coming from the garage.
    void ShowUIRate();
    // The girl placer's loop, run on this controller (once per scene).
    void SpawnGirlPos();
    // The girl placer off and the bike's guide path stopped.
    void OffGirlPos();
    engine::RoutineHandle girlLoop;

    // The city interstitial's wait, in real seconds, when it starts now.
    static int InterstitialWait();
    bool cutScenePlaying() const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine CountTime();
    void PlaceBike(engine::GameObject* bike);
    void BindBike();
    engine::GameObject* GaragePosition() const;
    // Pickups write their cooldowns into the live record only when they go away: push them
    // first so the city's save carries them.
    void SaveCity();
    void InstallSeams();

    std::shared_ptr<GameDataManager::MotorLoad> motorLoad_;
    static inline engine::Ref<GameManager> instance_;
};
