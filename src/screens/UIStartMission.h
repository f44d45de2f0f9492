#pragma once
// The 3-2-1-GO start of a mission, on game time from the moment its object is switched on; at
// GO the mission starts: its countdown, the traffic, the robber's police cars, the HUD.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class RectTransform;
}  // namespace engine

class UIStartMission : public engine::Component {
public:
    // From switching on to StartGame.
    static constexpr float kSeconds = 4.0f;

    engine::Ref<engine::RectTransform> img3, img2, img1, imgGO;

    // Starts the mission and switches the countdown off.
    void StartGame();

    void OnEnable() override;
    void OnDisable() override;
};
