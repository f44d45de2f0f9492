#pragma once
// The settings screen: effects and music volume, the graphics quality level and the touch
// control scheme, each stored at once and applied at once (the audio service's mixer and music,
// the engine's quality level, the vehicle package's controller).
#include <vector>

#include "platform/city/VehicleSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

// The value is also the engine's quality level it selects.
enum class QualityType { None = 0, Low = 1, Medium = 2, High = 3, VeryHigh = 4 };

class ChildQuality : public engine::Component {
public:
    QualityType qualityType = QualityType::Medium;
    engine::Ref<engine::GameObject> box;

    void Click();
    void On();
    void Off();
};

class BtnChildControl : public engine::Component {
public:
    engine::MobileController mobileController = engine::MobileController::TouchScreen;
    engine::Ref<engine::GameObject> box;

    void Click();
    void On();
    void Off();
};

class UISetting : public engine::Component {
public:
    engine::Ref<engine::Slider> music, sound;
    // Index = quality value - 1 (Low first).
    std::vector<engine::Ref<ChildQuality>> childQualities;
    std::vector<engine::Ref<BtnChildControl>> btnChildControls;

    void ChangeSound(float value);
    void ChangeMusic(float value);
    void ClickBack();

    // The stored control scheme given to the vehicle package (at start, before any screen shows).
    static void ApplyStoredControls();

    void Awake() override;
    void OnEnable() override;

private:
    enum class Opener { None, Pause, Garage };
    Opener opener_ = Opener::None;
};
