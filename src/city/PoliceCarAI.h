#pragma once
// On each police car of the city traffic: switches the car between its traffic role and the
// chase, one chasing car per wanted star.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class GameObject;
}

class PoliceCarAI : public engine::Component {
public:
    static constexpr float kActivationDelay = 1.5f;

    engine::Ref<engine::GameObject> normalModel, policeModel;
    engine::Ref<engine::GameObject> wheelNormal, wheelPolice;
    bool policeOn = false;

    void ActivePoliceCar();
    void DeactivePoliceCar();
    engine::Routine OffNormalAi();

    // The police cars of the traffic's vehicle list, in its order.
    static std::vector<PoliceCarAI*> TrafficPoliceCars();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle activation_;
};
