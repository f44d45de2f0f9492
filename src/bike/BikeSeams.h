#pragma once
// What the bike asks of parts built elsewhere (the HUD, the city controller, the score titles,
// the popups, the path drawer, the post effects). Each is optional: with nothing installed the
// bike rides on its own and the call does nothing.
#include <functional>
#include <string>

#include "data/GameTypes.h"

namespace engine {
class GameObject;
}

namespace TorquixBP_Pro {

struct BikeInput;

// Implemented by the bike camera rig on the object of `cameraController`.
class IBikeCameraRig {
public:
    virtual ~IBikeCameraRig() = default;
    virtual void SetFovRange(float minFov, float maxFov) = 0;
};

struct BikeSeams {
    // The HUD's input block, taken in Play; null when there is no HUD.
    static std::function<BikeInput*()> hudBikeInput;
    // Switches the city's chromatic-aberration effect; false when the city has none.
    static std::function<bool(bool on)> chromaticAberration;
};

}  // namespace TorquixBP_Pro

// The stunt titles of the HUD.
enum class ScoreTitleType { AirTime = 0, NitroTime = 1, Drift = 2, DestroyObstacle = 3 };

class IScoreTitles {
public:
    virtual ~IScoreTitles() = default;
    virtual bool isAirTime() const = 0;
    virtual bool isDriftDis() const = 0;
    virtual void StartScoreCount(ScoreTitleType type) = 0;
    virtual void EndScoreCount(ScoreTitleType type) = 0;
    // Whether the nitro-time title is counting; the car's boost asks before it starts or ends it.
    virtual bool nitroTimeRunning() const { return false; }
};

// The mission guide arrow on the bike, found on `directionArrow`'s object.
class IDirectionArrow {
public:
    virtual ~IDirectionArrow() = default;
    virtual void GetDirShipper() = 0;
    virtual void GetDirRada() = 0;
};

// The game components' calls into the city, the HUD and the popups.
struct RideSeams {
    // The UI root's current mission; free ride without one.
    static inline std::function<MissionType()> currentMission;
    // The UI root's damage-off flag; null without a UI root.
    static inline std::function<bool*()> stopBreakCar;
    // The city controller's broken-bike flag.
    static inline std::function<void(bool broken)> setCarBreak;
    // The HUD's ride distance in km; null without the HUD.
    static inline std::function<float*()> hudTotalDistance;
    static inline std::function<IScoreTitles*()> scoreTitles;
    // The HUD's hit-point bar, low-hit-point overlay and the popups; each false when absent.
    static inline std::function<bool(int hp)> showHP;
    static inline std::function<bool()> lowHpOverlay;
    static inline std::function<bool()> failCarBroke;  // the mission fail popup, reason CarBroke
    static inline std::function<bool()> trafficFine;
    static inline std::function<bool()> crashPopup;
    static inline std::function<bool()> wastedScreen;  // the fall screen after a crash
    // One offence for the wanted level.
    static inline std::function<void()> countOffence;
    // The city's colour-adjustment effect; false when the city has none.
    static inline std::function<bool(bool on)> colorAdjustments;
    // The city's cut-scene camera.
    static inline std::function<engine::GameObject*()> cityVirtualCamera;
    // A scene change through the loading screen.
    static inline std::function<void(const std::string& scene)> loadScene;
    // The path drawer from the bike to a target, and its stop.
    static inline std::function<void(engine::GameObject* bike, engine::GameObject* target)> drawPath;
    static inline std::function<void(engine::GameObject* bike)> stopPath;
    // The traffic system's player transform.
    static inline std::function<engine::GameObject*()> trafficPlayer;
    // The HUD's speed-line effect; false without the HUD.
    static inline std::function<bool(bool on)> speedLines;

    static MissionType Mission() { return currentMission ? currentMission() : MissionType::None; }
    // Uninstalls every seam (tests).
    static void Clear() {
        currentMission = nullptr;
        stopBreakCar = nullptr;
        setCarBreak = nullptr;
        hudTotalDistance = nullptr;
        scoreTitles = nullptr;
        showHP = nullptr;
        lowHpOverlay = failCarBroke = trafficFine = crashPopup = wastedScreen = nullptr;
        countOffence = nullptr;
        colorAdjustments = nullptr;
        cityVirtualCamera = nullptr;
        loadScene = nullptr;
        drawPath = nullptr;
        stopPath = nullptr;
        trafficPlayer = nullptr;
        speedLines = nullptr;
    }
};
