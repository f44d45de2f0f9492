#pragma once
// A double tap on its area hides or shows a set of images (by alpha).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class Image;
}

class HideSpecificUI : public engine::Component, public engine::IPointerDownHandler {
public:
    int totalPress = 0;
    engine::RoutineHandle checkPressCour;
    std::vector<engine::Ref<engine::Image>> imgUi;

    void OnPointerDown(engine::PointerEventData& eventData) override;
};
