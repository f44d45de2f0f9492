#pragma once
// On the UI root: the registries of shown screens and popups, and the off-screen positions
// panels slide from and to. Registries hold weak handles; destroyed panels are skipped.
#include <vector>

#include "base/UIAnim.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/time/Routine.h"

namespace engine {
class RectTransform;
class GameObject;
}  // namespace engine

class UIAnimManager : public engine::Component {
public:
    static UIAnimManager* instance() { return instance_.Get(); }
    static inline engine::Ref<engine::GameObject> RootTransform;
    static inline engine::Ref<engine::GameObject> SafeAreaTransform;
    static inline std::vector<engine::Ref<UIAnim>> ScreenList;
    static inline std::vector<engine::Ref<UIAnim>> PopupList;
    static inline engine::Ref<engine::RectTransform> RootRectTransform;

    static engine::Vector2 GetPosBy(engine::RectTransform* rectTransform, MovePosition position);
    static void StartDoCoroutine(engine::Routine routine);
    // Forgets every registry and the recorded manager (a fresh world).
    static void ResetStatics();

protected:
    void Awake() override;

private:
    static inline engine::Ref<UIAnimManager> instance_;
};
