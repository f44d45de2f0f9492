/*
 * Ties a UI tree to the screen: it tells root canvases from nested ones, derives the scale between
 * pixels and canvas units, and lays out the enabled roots on request. Scale and size are computed
 * anew on each call, so a resized screen needs no notification.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    UiSystem::Get();
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    // A nested canvas reports 1, so scaling is applied only at the root.
    if (!isRootCanvas()) return 1.0f;
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const float f = (scaler && scaler->enabled()) ? scaler->ScaleFactorFor(screen) : 1.0f;
    return f > 0.0f ? f : 1.0f;
}

Vector2 Canvas::CanvasSize() const {
    // With a 1080 x 1920 screen and a factor of 2 this gives 540 x 960 units.
    return Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())} / scaleFactor();
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (auto* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    if (!World::Current()) return;
    for (auto* c : RootCanvases()) LayoutRebuilder::Rebuild(RectTransform::Of(c->gameObject()));
}

}  // namespace engine
