#pragma once
// The look of a bike template, built from primitives: the body under BikeModel (tank, seat,
// engine, forks, exhaust, headlight, a seated rider), the handlebar under BikeSteering and the
// tyres under each wheel. Looks only: nothing here collides.
#include "platform/math/Color.h"

namespace engine {
class GameObject;
}

struct BikeLooks {
    float wheelRadius = 0.33f;
    float wheelbase = 1.35f;
    float rideHeight = 0.55f;  // BikeModel's origin above the ground
    float barsHeight = 0.35f;  // the handlebar above BikeModel's origin
    float barsForward = 0.57f; // and ahead of it
    engine::Color paint{0.85f, 0.15f, 0.15f, 1.0f};
};

class BikeModelBuilder {
public:
    // Builds the frame and the rider under `model`; returns the painted body part (the tank).
    static engine::GameObject* BuildBody(engine::GameObject* model, const BikeLooks& looks);
    // The handlebar with grips under `steering`; returns the bar.
    static engine::GameObject* BuildHandlebar(engine::GameObject* steering, const BikeLooks& looks);
    // Tyre, rim and spokes (so the spin shows) under a wheel transform.
    static void BuildWheel(engine::GameObject* wheel, const BikeLooks& looks);
};
