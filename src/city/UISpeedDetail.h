#pragma once
// The HUD's speed and distance panel: the speedometer, the distance record against the next
// distance achievement, the distance milestones and the speed effect.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
struct AchievementData;

class UISpeedDetail : public engine::Component {
public:
    // Past this speed (in world units per second) the picture bends and speed lines run.
    static constexpr float kSpeedEffectSpeed = 15.0f;

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> txtSpeed;
    engine::Ref<engine::Text> txtGear;
    engine::Ref<engine::Text> txtRecordDis;
    const AchievementData* achievementData = nullptr;
    int nextDis = 0;
    float disRecord = 0.0f;
    float speed = 0.0f;
    engine::Ref<engine::GameObject> gbDis;
    // This ride's km not yet saved; the bike adds to it.
    float totalDistance = 0.0f;

    void GetCarValue();
    void CheckDisRecord();

    void Start() override;
    void OnDisable() override;

private:
    void Milestones();
    void SpeedEffect(float velocity);
};
