#pragma once
// The win screen of a timed mission: freezes the ride, shows the MREC, slides the title banners,
// then the result panel counts up its three rows and offers the reward (or three times it for a
// rewarded video), raises the mission level, counts the daily goal and logs the win. Lives on
// the UI root, so its fields keep their values from one mission to the next.
#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class UIParticleImage;
}  // namespace engine
class UIAnim;
class ChildWin;

class UIWin : public engine::Component {
public:
    // Game seconds of the opening.
    static constexpr float kTitleDelay = 1.2f, kTitleSlide = 1.5f, kTitleScale = 3.5f;
    static constexpr float kClaimDelay = 7.5f;
    static constexpr float kRow1Delay = 2.0f, kRow2Delay = 4.0f;
    static constexpr float kTitleStartX = -820.0f, kTitle2StartX = -422.0f;
    static constexpr float kTitleEndX = -642.0f, kTitle2EndX = -475.0f;

    engine::Ref<engine::RectTransform> title;
    engine::Ref<engine::RectTransform> title2;
    engine::Ref<engine::Text> txtTotalReward;
    engine::Ref<engine::Text> txtMode;
    engine::Ref<UIAnim> win;
    engine::Ref<UIAnim> intro;
    engine::Ref<engine::GameObject> claim;
    std::array<engine::Ref<ChildWin>, 3> childWins;
    engine::Ref<engine::Text> txtX3;
    bool isClaimed = false;
    int reward = 0;
    int bonus = 0;
    engine::Ref<engine::UIParticleImage> parCoin;

    // Opens the win screen for the current mission; refused while it is open or the fail screen is.
    void Init();
    // True while the result panel or the intro panel is active.
    bool CheckOn() const;
    // The result panel has shown: the rows count up.
    void InitDes();
    // Buttons.
    void ClickClaim();
    void ClickClaimX3();
    void ClickNext();
    // Leaves to free ride (or the garage): bound to a button of the claim group.
    void MoveScene();
    void LoadScene();

    void OnDisable() override;
    void OnDestroy() override;

private:
    void KillTweens();
    void HidePanels();
    // Each opening pays at most once, whatever answers arrive late.
    uint64_t opening_ = 0;
    // Set by the first way out of an opening, so a second press loads nothing more.
    bool leaving_ = false;
};
