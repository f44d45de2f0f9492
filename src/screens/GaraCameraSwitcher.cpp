/*
 * Names the garage camera types and switches views by rewriting the priority of each one in a
 * single pass.
 */
#include "screens/GaraCameraSwitcher.h"

#include "platform/anim/CameraRig.h"

const char* ToString(CameraType type) {
    static const char* names[] = {"Car", "Wheel", "DishBrake", "FreeLook", "Skin",
                                  "Character", "Face", "FirstTimeCam", "Smoke"};
    // The names follow the enumeration's order; a new type needs its name at the same index and a
    // larger bound.
    const int i = static_cast<int>(type);
    return i >= 0 && i < 9 ? names[i] : "";
}

void GaraCameraSwitcher::SwitchState(CameraType type) {
    const int i = static_cast<int>(type);
    // Checked before anything changes, so a rejected value keeps the current view and its name.
    if (i < 0 || i >= static_cast<int>(views.size())) return;
    current_ = ToString(type);
    for (size_t v = 0; v < views.size(); ++v)
        if (engine::VirtualCamera* view = views[v].Get())
            view->priority = v == static_cast<size_t>(i) ? kLivePriority : kIdlePriority;
}
