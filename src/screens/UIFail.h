#pragma once
// The fail screen of a timed mission: freezes the ride, shows the MREC, counts up the three rows
// and pays the consolation reward on its claim button; Restart replays the level, Next skips it.
// A failed mission still counts toward the daily goal. Lives on the UI root.
#include <array>
#include <cstdint>

#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class ChildWin;

class UIFail : public engine::Component {
public:
    static constexpr float kClaimDelay = 3.0f;

    engine::Ref<engine::Text> txtTotalReward;
    engine::Ref<engine::Text> txtMode;
    engine::Ref<engine::RectTransform> btnRestart;
    engine::Ref<engine::GameObject> claim;
    std::array<engine::Ref<ChildWin>, 3> childWins;
    int reward = 0;
    int bonus = 0;

    // Opens the fail screen; refused without a city HUD, while it is open or over the win screen.
    void Init(LoseReason reason);
    // The screen has shown: the rows count up (never with the badge).
    void InitDes();
    // Buttons.
    void ClickRestart();
    void ClickNext();
    void ClickClaim();

    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();
    void Close();
    // Set by the first way out of an opening: a second press pays or loads nothing more.
    bool leaving_ = false;
};
