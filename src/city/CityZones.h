#pragma once
// The city's trigger volumes: the dock's cut-scene zone and the out-of-world death zone.
#include "platform/core/Component.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

class CutSceneZone : public engine::Component {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

class DeathZone : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    bool fired() const { return fired_; }

private:
    void Fall(const engine::Collider* other);
    // Once per scene load: a bike that keeps touching it while the city reloads counts once.
    bool fired_ = false;
};
