#pragma once
// The look of a bike template, built from primitives: the body under BikeModel (tank, seat,
// engine, forks, exhaust, headlight, a seated rider), the handlebar under BikeSteering and the
// tyres under each wheel. Looks only: nothing here collides.
#include <memory>

#include "platform/math/Color.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class MeshFilter;
}

struct BikeLooks {
    float wheelRadius = 0.33f;
    float wheelbase = 1.35f;
    float rideHeight = 0.55f;  // BikeModel's origin above the ground
    float barsHeight = 0.35f;  // the handlebar above BikeModel's origin
    float barsForward = 0.57f; // and ahead of it
    engine::Color paint{0.85f, 0.15f, 0.15f, 1.0f};
    // The one material of every painted part (tank, tail, fenders, fairing), so a new paint
    // colour shows on all of them; made from `paint` when empty.
    std::shared_ptr<engine::Material> paintMaterial;
};

struct WheelParts {
    engine::MeshRenderer* tyre = nullptr;
    engine::MeshFilter* rim = nullptr;
    engine::MeshRenderer* disc = nullptr;
};

class BikeModelBuilder {
public:
    // Builds the frame under `model`; returns the painted body part (the tank).
    static engine::GameObject* BuildBody(engine::GameObject* model, BikeLooks& looks);
    // The handlebar with grips under `steering`; returns the bar.
    static engine::GameObject* BuildHandlebar(engine::GameObject* steering, const BikeLooks& looks);
    // Tyre, rim (its spokes show the spin) and brake disc under a wheel transform.
    static WheelParts BuildWheel(engine::GameObject* wheel, const BikeLooks& looks);
};
