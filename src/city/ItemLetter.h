#pragma once
// A letter of the word hunt lying in the city: one per uncollected letter of the current word.
#include <array>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}  // namespace engine

class ItemLetter : public engine::Component {
public:
    static constexpr const char* kTemplate = "ItemLetter";

    LetterType letterType = LetterType::A;
    // One model per letter, by LetterType value; all off in the template.
    std::array<engine::Ref<engine::GameObject>, 26> model;
    engine::Ref<engine::ParticleSystem> particle;

    void Init(LetterType letter);
    void CollectedAction();
    void OnTriggerEnter(engine::Collider* other) override;
};
