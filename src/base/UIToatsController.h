#pragma once
// The global one-line toast: fades in, holds a second, fades out, on unscaled time.
#include <string>

#include "base/ToastPosition.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/tween/Motion.h"

namespace engine {
class CanvasGroup;
class Text;
class VerticalLayoutGroup;
}  // namespace engine

class UIToatsController : public engine::Component {
public:
    engine::Ref<engine::VerticalLayoutGroup> _uiContentVerticalLayoutGroup;
    int _bottomPadding = 20;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Text> _toastText;
    int maxTextLength = 20;  // UTF-16 units

    static UIToatsController* instance() { return instance_.Get(); }
    static void Show(const std::string& text, float duration, ToastPosition position);
    static void Dismiss();
    // The first maxUnits UTF-16 units of a UTF-8 text plus "...", never splitting a character.
    static std::string Truncate(const std::string& text, int maxUnits);

protected:
    void Awake() override;
    void Start() override;

private:
    static void FadeGroup(float from, float to, float duration, float delay, std::function<void()> onComplete);
    engine::MotionHandle handle_;
    static inline engine::Ref<UIToatsController> instance_;
};
