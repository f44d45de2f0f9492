#pragma once
// The dialogue fail screen: the fail screen's reward, counters and analytics without result
// rows; the body fades in, Restart shows after 1 s and the claim group after 3 s. Refused over
// either win screen; every way out puts the MREC away and pays or loads once. Lives on the UI root.
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class UILose : public engine::Component {
public:
    static constexpr float kBodyFade = 1.0f, kClaimDelay = 2.0f;

    engine::Ref<engine::Text> txtTotalReward;
    engine::Ref<engine::RectTransform> btnRestart;
    engine::Ref<engine::GameObject> claim;
    engine::Ref<engine::CanvasGroup> middle;
    int reward = 0;
    int bonus = 0;

    void Init(LoseReason reason);
    void ClickRestart();
    void ClickNext();
    void ClickClaim();

    void OnDisable() override;

private:
    void Close();
    bool leaving_ = false;
};
