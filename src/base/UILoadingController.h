#pragma once
// The global loading overlay: a fill bar, a rotating background and an animated status line.
// Show (the one-second overlay after an ad) runs on unscaled time, so its continuation runs even
// while the game is frozen; SetProgress (the start-up splash) runs on scaled time.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Motion.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UILoadingController : public engine::Component {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Image> backgroundImg;
    std::vector<engine::Sprite> backgroundSprites;
    engine::Ref<engine::Image> fillImg;
    std::string statusString = "Loading... please wait!";
    engine::Ref<engine::Text> statusTxt;

    static UILoadingController* instance() { return instance_.Get(); }
    static void Show(float time, Action onComplete = {});
    static void SetProgress(float percent, Action onComplete = {});
    static void Hide();

    int spriteIndex() const { return spriteIndex_; }
    bool isStart() const { return isStart_; }

protected:
    void Awake() override;
    void Update() override;

private:
    static void FillLoadingProgressBar(float target, float duration, bool unscaled, Action userContinuation,
                                       Action afterwards);
    static void RunPendingContinuation();
    // Cancels a running fill and runs its continuation; answers the overlay still recorded.
    static UILoadingController* SettleRunningFill();

    int spriteIndex_ = 0;
    float eslapseTime_ = 0.0f;
    int statusSuffixIndex_ = 0;
    std::string statusSuffixString_ = ".";
    bool isStart_ = false;
    bool unscaledFill_ = false;
    engine::MotionHandle handle_;
    // The caller's continuation of the running fill, run rather than dropped when superseded.
    Action pending_;
    // Counts the fills started; an overlay's trailing hide belongs to the fill that showed it.
    uint64_t fillGeneration_ = 0;
    static inline engine::Ref<UILoadingController> instance_;
};
