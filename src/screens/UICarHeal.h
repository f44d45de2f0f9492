#pragma once
// The HUD's hit-point indicator: a percentage and an icon that turns yellow and then red, and
// pulses while red.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class Text;
}

class UICarHeal : public engine::Component {
public:
    engine::Ref<engine::Text> hp;
    engine::Ref<engine::Image> imghp;
    engine::Sprite hpGreen, hpYellow, hpRed;

    void showHP(float value);
    // Stops the red pulse and shows the icon whole.
    void EndEffect();

    void OnDestroy() override;
};
