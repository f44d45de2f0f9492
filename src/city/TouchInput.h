#pragma once
// A touch area whose double tap hides or shows its own canvas group and the minimap.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class GameObject;
}

class TouchInput : public engine::Component, public engine::IPointerDownHandler {
public:
    static constexpr float kWindow = 0.25f;  // game seconds between the taps of a double tap

    int totalPress = 0;
    engine::Ref<engine::GameObject> minimap;

    void OnPointerDown(engine::PointerEventData& e) override;

private:
    engine::Routine CheckPress();
    engine::RoutineHandle checkPressCour;
};
