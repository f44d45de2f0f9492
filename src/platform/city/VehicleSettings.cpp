/*
 * Keeps the chosen controller kind in one process-wide variable and refuses values outside the
 * table, so the stored kind can index the names.
 */
#include "platform/city/VehicleSettings.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {
namespace {
MobileController g_controller = MobileController::TouchScreen;
}  // namespace

MobileController VehicleSettings::mobileController() { return g_controller; }

void VehicleSettings::SetMobileController(MobileController kind) {
    const int v = static_cast<int>(kind);
    // An enum cast from an int can hold anything: 4 is logged and the earlier kind stays.
    if (v < 0 || v >= kControllerCount) {
        Debug::LogWarning("VehicleSettings: there is no mobile controller " + std::to_string(v) + "; it stays " +
                          Name(g_controller));
        return;
    }
    g_controller = kind;
}

const char* VehicleSettings::Name(MobileController kind) {
    // Indexed by enum value, so the order must match MobileController.
    static const char* names[kControllerCount] = {"TouchScreen", "Gyro", "SteeringWheel", "Joystick"};
    const int v = static_cast<int>(kind);
    return v >= 0 && v < kControllerCount ? names[v] : "";
}

}  // namespace engine
