#pragma once
// The mission offer of free ride: after a delay of visible HUD the countdown offers a random
// mission type, and a mission marker offers its own at once. The popup slows the world to 0.3,
// counts five real seconds and accepts by itself; accepting reloads "BigCity" in that mission,
// giving up may show an interstitial and starts the delay again.
#include <functional>
#include <string>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UIAnim;

class MissionCall : public engine::Component {
public:
    static constexpr float kOfferTimeScale = 0.3f;
    static constexpr int kAutoAcceptSeconds = 5;

    engine::Ref<engine::Text> txtChallenge;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<UIAnim> main;
    engine::Ref<engine::GameObject> bg;
    int timeToShow = 0;
    MissionType missionType = MissionType::None;
    engine::RoutineHandle missionOn;

    // Whether a type's levels can be played; unset, every type can. A type that cannot is not
    // offered, so a broken level file costs that mission only.
    static inline std::function<bool(MissionType)> levelsPlayable;

    // The offer delay; the HUD starts it and keeps its handle.
    engine::Routine CountTimeShow();
    void ShowMission(MissionType type);
    engine::Routine CountTimeOn();
    void ClickAccept();
    void ClickGiveUp();
    // False when refused (the bike is broken).
    bool PlayMission();

    bool isOpen() const { return open_; }
    // An offer switched off while open (its scene unloads under it) gives the world its speed back.
    void OnDisable() override;
    // The type's challenge, after "Do you want to take "; empty for a type outside the five.
    static std::string ChallengeText(MissionType type);
    // The "mission" value of the offer's analytics events.
    static std::string MissionValue(MissionType type);
    static bool Offerable(MissionType type);

private:
    void LogOffer(const char* event) const;
    // Closes the popup and gives the world its speed back.
    void Close();
    bool open_ = false;
};
