#pragma once
// The guide arrow on the bike in the delivery and time-trial missions: each physics step it
// turns toward the finish (delivery) or the next checkpoint, then the finish (time trial).
#include "bike/BikeSeams.h"
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class DirectionArrow : public engine::Component, public IDirectionArrow {
public:
    void GetDirShipper() override;
    void GetDirRada() override;

private:
    void TurnTo(const engine::GameObject* target);
};
