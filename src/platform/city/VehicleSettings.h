#pragma once
// The vehicle package's project-wide settings that the game changes at run time: the touch
// controller kind its mobile input reads.
namespace engine {

enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2, Joystick = 3 };

class VehicleSettings {
public:
    static constexpr int kControllerCount = 4;

    static MobileController mobileController();
    static void SetMobileController(MobileController kind);
    // "TouchScreen", "Gyro", ...; empty for a value outside the kinds.
    static const char* Name(MobileController kind);
};

}  // namespace engine
