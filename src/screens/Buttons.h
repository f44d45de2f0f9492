#pragma once
// Small components wired to buttons: the input block, the click sound and a two-look state.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}

// Blocks every UI press for a moment (a button's guard against a second, hasty press).
class BtnDelayClick : public engine::Component {
public:
    void ClickDelay();
};

class BtnSoundController : public engine::Component {
public:
    void PlaySound();
};

class BtnState : public engine::Component {
public:
    engine::Ref<engine::GameObject> on;
    engine::Ref<engine::GameObject> off;
    void OnBtn();
    void OffBtn();
    void Click() { OnBtn(); }
};
