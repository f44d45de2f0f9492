/*
 * Keeps the recorded manager and the root handles in statics, and works out from them where a
 * panel sits just outside the root rectangle. Awake records the manager and fills the handles.
 * GetPosBy reads those handles and refills empty ones from the recorded manager, so it can recover
 * when a handle has gone. StartDoCoroutine runs routines on that same manager, so one must have
 * woken first.
 */
#include "base/UIAnimManager.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

using engine::Vector2;

void UIAnimManager::ResetStatics() {
    instance_.Reset();
    RootTransform.Reset();
    SafeAreaTransform.Reset();
    RootRectTransform.Reset();
    ScreenList.clear();
    PopupList.clear();
}

void UIAnimManager::Awake() {
    if (UIAnimManager* older = instance_.Get(); older && older != this) {
        // The UI root that survives scene loads keeps its manager; a scene's copy goes its own way.
        if (older->gameObject()->sceneHandle() == engine::World::kPersistentScene) return;
        // An older manager outside the persistent scene is destroyed with its whole object, and
        // this one takes over below.
        engine::Destroy(older->gameObject());
    }
    instance_ = this;
    // Only empty root handles are filled here, while SafeAreaTransform is set each time to the
    // same object as RootTransform.
    if (!RootTransform) RootTransform = gameObject();
    if (!RootRectTransform) RootRectTransform = engine::RectTransform::Ensure(gameObject());
    SafeAreaTransform = RootTransform;
}

Vector2 UIAnimManager::GetPosBy(engine::RectTransform* rt, MovePosition position) {
    try {
        if (!RootTransform || !RootRectTransform) {
            if (UIAnimManager* m = instance_.Get()) {
                if (!RootTransform) RootTransform = m->gameObject();
                if (!RootRectTransform) RootRectTransform = engine::RectTransform::Of(m->gameObject());
            }
        }
        engine::RectTransform* root = RootRectTransform.Get();
        // Both throws end in the catch below, so the caller gets a logged error and (0, 0).
        if (!root) throw std::runtime_error("no UI root rectangle");
        if (!rt) throw std::runtime_error("no panel rectangle");
        const engine::Rect R = root->rect();
        const engine::Rect r = rt->rect();
        // Half the root plus the panel's share on its pivot side. With a root 1080 wide, a panel
        // 400 wide and a centred pivot, X is 540 + 200 = 740, so a panel placed from the root's
        // centre only touches the edge.
        const float X = R.width * 0.5f + r.width * rt->pivot.x;
        const float Y = R.height * 0.5f + r.height * rt->pivot.y;
        switch (position) {
            case MovePosition::TopScreenEdge: return {0.0f, Y};
            case MovePosition::RightScreenEdge: return {X, 0.0f};
            case MovePosition::BottomScreenEdge: return {0.0f, -Y};
            case MovePosition::LeftScreenEdge: return {-X, 0.0f};
            case MovePosition::ParentPosition: return root->anchoredPosition;
        }
        // Reached only when position holds a number outside the five named values, since each case
        // returns.
        engine::Debug::LogWarning(
            "[UIAnimaion] This should not happen! DoMoveIn in UIAnimator went to the default setting!");
        return {0.0f, 0.0f};
    } catch (const std::exception& e) {
        const std::string name = rt && rt->IsAlive() ? rt->gameObject()->name() : std::string("null");
        engine::Debug::LogError(std::string("[UIAnimaion] GetPosition: ") + name + " " + e.what() + "\n");
        return {0.0f, 0.0f};
    }
}

void UIAnimManager::StartDoCoroutine(engine::Routine routine) {
    // With no live manager the routine is dropped without being started here.
    if (UIAnimManager* m = instance_.Get()) m->StartRoutine(std::move(routine));
}
