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

namespace {
// Every canvas alive, in any world: found without a scan of the scene.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
uint64_t g_madeCanvases = 0;
}  // namespace

Canvas::Canvas() : world_(World::Current()), serial_(++g_madeCanvases) { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    const World* running = World::Current();
    for (Canvas* c : Registry()) {
        if (c->world_ != running || !c->IsAlive() || !c->enabled()) continue;
        const GameObject* g = c->gameObject();
        if (g && g->activeInHierarchy() && c->isRootCanvas()) out.push_back(c);
    }
    // The world's own order (objects as made, then components as added) within one sorting order.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        const uint64_t ga = a->gameObject()->creationOrder(), gb = b->gameObject()->creationOrder();
        if (ga != gb) return ga < gb;
        return a->serial_ < b->serial_;
    });
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void Canvas::ForceUpdateCanvases() {
    if (!World::Current()) return;
    // A layout pass can end in another one (a rebuild that asks for fresh sizes): only the
    // outermost uses the kept list.
    static std::vector<Canvas*> kept;
    static bool inUse = false;
    std::vector<Canvas*> nested;
    std::vector<Canvas*>& list = inUse ? nested : kept;
    const bool outer = !inUse;
    inUse = true;
    RootCanvases(list);
    for (auto* c : list) LayoutRebuilder::Rebuild(RectTransform::Of(c->gameObject()));
    if (outer) inUse = false;
}

}  // namespace engine
