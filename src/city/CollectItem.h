#pragma once
// City pickups that respawn after a cooldown: money and gem piles, nitro bottles and repair
// points. The remaining cooldown of every kind but the repair points is kept in the save record,
// so a pickup collected before a scene change or a restart is still cooling down afterwards.
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class Collider;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Text;
}  // namespace engine

class CollectItem : public engine::Component {
public:
    CollectItemType collectItemType = CollectItemType::Nitro;
    int id = 0;
    engine::Ref<engine::MeshRenderer> item;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::Collider> itemCol;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::GameObject> gbTime;
    int coutDownTime = 0;
    int currentTime = 0;

    void Start() override;
    // The bike has ridden in.
    virtual void CollectedAction();
    // Starts cooling down.
    virtual void Off();
    // Available again.
    virtual void On();
    engine::Routine countTime(bool fromData);

    // Copies the remaining cooldown into the live save record (repair points keep none).
    void SaveTime();
    bool available() const { return available_; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnDisable() override;

    // "{0:00}:{1:00}" of whole minutes and seconds.
    static std::string FormatTime(int seconds);

protected:
    engine::RoutineHandle countRoutine_;
    bool available_ = false;
};

// A mountain of money (MoutainMoney) or a gem pile (Gem).
class Money : public CollectItem {
public:
    engine::Ref<engine::ParticleSystem> cirlceGlow;

    void CollectedAction() override;
    void Off() override;
    void On() override;

private:
    // Set while this pile's collection is counted in the city's coinCollected, so a pile that
    // comes back uncounted (restored from the save) takes nothing off the count.
    bool counted_ = false;
};

class NitroItem : public CollectItem {
public:
    static constexpr float kNitroCharge = 0.5f;
    void CollectedAction() override;
};

// Plays its effect and cools down; its cooldown is never saved.
class FixPoint : public CollectItem {
public:
    void CollectedAction() override { CollectItem::CollectedAction(); }
};
