#pragma once
// The notice panel and the vote cell: laid out on the root, called by no code yet.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UINoti : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> txtDes;
    engine::Ref<engine::Text> txtName;
    // Shows the panel; the id is not used.
    void Init(int id);
};

class ChildVoteCar : public engine::Component {
public:
    engine::Ref<engine::GameObject> ticker;
    engine::Ref<engine::Image> imgState;
    engine::Sprite select, unselect;
    void On();
    void Off();
};
