#pragma once
// The bike's input block: one key and one optional hold button per action. An input is held
// when its key is down this frame or its button exists and is pressed.
#include "bike/UiButton_TQX_Pro.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace TorquixBP_Pro {

struct BikeInput {
    engine::KeyCode Accelerate = engine::KeyCode::UpArrow;
    engine::KeyCode Reverse = engine::KeyCode::DownArrow;
    engine::KeyCode HandBrake = engine::KeyCode::Space;
    engine::KeyCode SteeringLeft = engine::KeyCode::LeftArrow;
    engine::KeyCode SteeringRight = engine::KeyCode::RightArrow;
    engine::KeyCode Wheelie = engine::KeyCode::LeftShift;
    engine::Ref<UiButton_TQX_Pro> AccelerateButton;
    engine::Ref<UiButton_TQX_Pro> ReverseButton;
    engine::Ref<UiButton_TQX_Pro> HandBrakeButton;
    engine::Ref<UiButton_TQX_Pro> SteeringLeftButton;
    engine::Ref<UiButton_TQX_Pro> SteeringRightButton;
    engine::Ref<UiButton_TQX_Pro> WheelieButton;

    bool AccelerateHeld() const { return Held(Accelerate, AccelerateButton); }
    bool ReverseHeld() const { return Held(Reverse, ReverseButton); }
    bool HandBrakeHeld() const { return Held(HandBrake, HandBrakeButton); }
    bool LeftHeld() const { return Held(SteeringLeft, SteeringLeftButton); }
    bool RightHeld() const { return Held(SteeringRight, SteeringRightButton); }
    bool WheelieHeld() const { return Held(Wheelie, WheelieButton); }

private:
    // The second keys (WASD) belong to the arrow defaults; a block with other keys reads only those.
    static engine::KeyCode Alternate(engine::KeyCode k);
    static bool Held(engine::KeyCode key, const engine::Ref<UiButton_TQX_Pro>& button);
};

}  // namespace TorquixBP_Pro
