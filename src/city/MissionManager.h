#pragma once
// The mission managers of the city: one component per mission type, each on its own object
// that the city controller switches on for the current mission. A manager logs the start,
// resets a saved level that ran past the list, builds the level, has the bike loaded and placed
// at the level's start, and owns the mission countdown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GameDataManager.h"
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class GameObject;
}
class LevelManager;

class MissionManager : public engine::Component {
public:
    engine::Ref<LevelManager> levelManager;
    // The countdown's step in game seconds.
    float oneSecondtime = 1.0f;
    // The mission's time limit in seconds.
    int time = 0;
    engine::RoutineHandle countDown;

    // The start-count event; each type then builds its level.
    void Start() override;
    // The countdown has run out: the fail screen with TimeOut.
    virtual void EndTime();
    void OnDisable() override;

    // Starts the countdown, stopping one that runs.
    void StartCountTime();
    // Stops the countdown if one runs.
    void EndCountTime();
    bool counting() const { return countDown.IsRunning(); }

    virtual MissionType missionType() const = 0;

    // The saved level at or above which a type starts again at 0 (10, MegaRamp 30).
    static int LevelResetAt(MissionType type);
    // The analytics value of "mission" for a type; empty for a type without one.
    static const char* MissionValue(MissionType type);
    static const char* StartEvent(MissionType type);
    // The countdown's text for `count` seconds: "00:MM:SS", never below 00:00:00.
    static std::string TimeText(int count);
    // The manager of the current mission on the live city controller; null in free ride.
    static MissionManager* Current();
    // Whether a type's levels can be built; installed by the level content (all playable
    // when nothing is installed).
    static inline std::function<bool(MissionType)> levelsPlayable;

protected:
    // Level reset (guarding a level beyond the list too), the level, the bike's load: the
    // common middle of every type's start. False when no level could be built.
    bool BuildLevel();
    // "x_screen_mission" and the type's start event.
    void LogStart();

private:
    engine::Routine CountTime();
    std::shared_ptr<GameDataManager::MotorLoad> motorLoad_;
};

class MissionBankManager : public MissionManager {
public:
    // The police car the robber mission spawns at each of the level's spawn points.
    std::string policeAICar = "City/PoliceAICar.prefab";
    std::vector<engine::Ref<engine::GameObject>> carAiList;
    // Read once as the mission starts: this robbery opens with the police cut scene, whose card
    // leads to the start panel. The preference itself turns to 1 during the cut scene's fade,
    // so a bike that loads after it must not read it again and open a second start.
    bool opensWithCutScene = false;

    void Start() override;
    // The robber escaped: the cop-chase overlay and the win screen.
    void EndTime() override;
    MissionType missionType() const override { return MissionType::RopeBank; }

    void StartAiCar();
    void StopAICar();
    void PlayCutSceneWanted();

private:
    void SpawnPolice();
};

class MissionShipperManager : public MissionManager {
public:
    void Start() override;
    MissionType missionType() const override { return MissionType::Shipper; }
};

class MissionCheckPointManager : public MissionManager {
public:
    void Start() override;
    MissionType missionType() const override { return MissionType::Rada; }
};

class MissionMegaRampManager : public MissionManager {
public:
    void Start() override;
    // The ramp course runs no countdown, so there is nothing to stop.
    void OnDisable() override {}
    MissionType missionType() const override { return MissionType::MegaRamp; }
};

class MissionZigZagManager : public MissionManager {
public:
    void Start() override;
    MissionType missionType() const override { return MissionType::ZigZag; }
};

// The result screens as the missions open them; each does nothing without a UI root.
namespace MissionResults {
void Win();
void Fail(LoseReason reason);
}  // namespace MissionResults

// The HUD's mission panels as the missions reach them; each does nothing without a HUD.
namespace MissionHud {
// The time-trial score panel: one checkpoint passed.
void RadaPlus();
// The 3-2-1-GO start panel.
void ShowStartPanel();
}  // namespace MissionHud
