#pragma once
// Shows and hides a screen or popup panel with a slide or a fade, keeps its status and refuses
// a second screen or popup while one is still coming in. Animations run on unscaled time.
#include <functional>
#include <vector>

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace engine {
class RectTransform;
class CanvasGroup;
}  // namespace engine

enum class UIAnimStatus { IsHide = 0, IsShowing = 1, IsHiding = 2, IsShow = 3 };
enum class AnimType { None = 0, SlideIn = 1, SlideOut = 2, FadeIn = 3, FadeOut = 4 };
enum class MovePosition { ParentPosition = 0, TopScreenEdge = 1, RightScreenEdge = 2, BottomScreenEdge = 3, LeftScreenEdge = 4 };
enum class NavigationType { None = 0, Screen = 1, Popup = 2 };

const char* ToString(UIAnimStatus status);

class UIAnim : public engine::Component {
public:
    using Action = std::function<void()>;

    // Panel data, set by the builder before the panel wakes.
    NavigationType navigation = NavigationType::None;
    bool playWithParent = true;
    bool playAnimAtStart = false;
    engine::Event<UIAnimStatus> OnAnimStatusChanged;
    AnimType animationIn = AnimType::SlideIn;
    engine::Ease easeIn = engine::Ease::OutCubic;
    MovePosition positionStart = MovePosition::BottomScreenEdge;
    float timeAnimationIn = 0.25f;
    float timeDelayIn = 0.0f;
    engine::ActionList onShowStart;
    engine::ActionList onShowCompleted;
    AnimType animationOut = AnimType::SlideOut;
    engine::Ease easeOut = engine::Ease::InCubic;
    MovePosition positionOut = MovePosition::BottomScreenEdge;
    float timeAnimationOut = 0.175f;
    float timeDelayOut = 0.0f;
    engine::ActionList onHideCompleted;

    UIAnimStatus status() const { return status_; }
    void SetStatus(UIAnimStatus value);
    bool isAnimation() const { return status_ == UIAnimStatus::IsShowing || status_ == UIAnimStatus::IsHiding; }
    bool isFadeMode() const { return static_cast<bool>(canvasGroup_); }

    void Show(Action actionOnShowStart = {}, Action actionOnShowCompleted = {}, Action actionOnHideCompleted = {});
    void SetShow() { Show(); }
    void Hide(Action onCompleted = {}, bool force = false);
    void SetHide(bool force = false) { Hide({}, force); }
    void SetActive(bool active);

    engine::RectTransform* rectTransform() const { return rectTransform_.Get(); }
    engine::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }

protected:
    void Awake() override;
    void Start() override;

private:
    // Finds the rectangle and the fade group once (on wake, or on a Show that comes first).
    void Setup();
    bool IsBlockedBy(NavigationType nav) const;
    const std::vector<engine::Ref<UIAnim>>& Children();
    void ShowChildren();
    void HideChildren();

    UIAnimStatus status_ = UIAnimStatus::IsHide;
    engine::Ref<engine::RectTransform> rectTransform_;
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    Action actionOnHideCompleted_;
    std::vector<engine::Ref<UIAnim>> listAnimation_;
    // Bumped by every accepted Show: an out-animation begun before it must not hide the panel.
    uint64_t showGeneration_ = 0;
    bool setUp_ = false;
};
