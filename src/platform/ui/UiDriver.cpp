/*
 * Drives UI controls by object path: a path becomes an object, the object's centre becomes a
 * screen point, and the event system receives the pointer event there. Press, PointerDown and
 * PointerEnter first check that the point reaches the object, while PointerUp and PointerExit need
 * only a running event system. These calls share one refusal text, set on failure and emptied on
 * success. The readers leave that text alone and give an empty or zero result when nothing is
 * found.
 */
#include "platform/ui/UiDriver.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// One string serves all calls, so a reference obtained through lastRefusal() shows the newest
// outcome, not the one it was fetched for.
std::string& Refusal() {
    static std::string r;
    return r;
}

// Returns false so that a caller can refuse and leave in one statement. `path` is logged only when
// there is no object to name.
bool Refuse(GameObject* go, std::string_view path, const std::string& why) {
    Refusal() = why;
    Debug::LogWarning("UI press refused: " + (go ? go->Path() : std::string(path)) + " (" + why + ")");
    return false;
}

// Climbs from the hit object, so a label inside a button counts as the button, but a hit on the
// button's parent or sibling does not. A null hit gives false.
bool IsWithin(GameObject* hit, GameObject* go) {
    for (GameObject* g = hit; g; g = g->parent())
        if (g == go) return true;
    return false;
}

// Checks that a pointer at the centre would reach `go`; fills the point.
bool Reachable(GameObject* go, std::string_view path, Vector2& point, EventSystem*& es) {
    if (!go) return Refuse(nullptr, path, "no such object");
    if (!go->activeInHierarchy()) return Refuse(go, path, "inactive");
    es = EventSystem::current();
    if (!es) return Refuse(go, path, "input is off");
    if (!go->GetComponentInParent<Canvas>()) return Refuse(go, path, "not on a canvas");
    // Layout otherwise runs in the render phase, so an object built or moved this frame could
    // still have an old rectangle. This has to come before the centre is taken.
    Canvas::ForceUpdateCanvases();
    point = UiDriver::ScreenCenter(go);
    // Naming what took the ray finds the culprit in one run.
    if (GameObject* hit = EventSystem::Raycast(point); !IsWithin(hit, go))
        return Refuse(go, path, hit ? "blocked by " + hit->Path() : std::string("blocked: nothing catches the point"));
    Refusal().clear();
    return true;
}

template <class T>
T* FirstBelow(GameObject* go) {
    if (!go) return nullptr;
    if (auto* t = go->GetComponent<T>()) return t;
    return go->GetComponentInChildren<T>(true);
}

}  // namespace

const std::string& UiDriver::lastRefusal() { return Refusal(); }

// "Root/panel/btn" splits into the root name "Root" and the rest "panel/btn". Several roots may
// share a name: the first active match wins, and the first inactive one is returned only if no
// active match turns up.
GameObject* UiDriver::Find(std::string_view path) {
    World* w = World::Current();
    if (!w || path.empty()) return nullptr;
    std::string_view first = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        first = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    GameObject* fallback = nullptr;
    for (GameObject* o : w->Objects()) {
        if (!o->IsAlive() || o->parent() || o->name() != first) continue;
        GameObject* hit = rest.empty() ? o : o->FindChild(rest);
        if (!hit) continue;
        if (hit->activeInHierarchy()) return hit;
        if (!fallback) fallback = hit;
    }
    return fallback;
}

Vector2 UiDriver::ScreenCenter(GameObject* go) {
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    auto* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    // Screen pixels start at 0 in the lower left, so this point lies off the screen.
    if (!rt || !canvas) return {-1.0f, -1.0f};
    // A nested canvas hands over to the root canvas above it, which does the conversion to pixels.
    while (canvas->gameObject()->parent() && !canvas->isRootCanvas())
        canvas = canvas->gameObject()->parent()->GetComponentInParent<Canvas>();
    return canvas->CanvasToScreen(rt->CanvasRect().center());
}

bool UiDriver::Press(std::string_view path) {
    GameObject* go = Find(path);
    if (!go) return Refuse(nullptr, path, "no such object");
    return Press(go);
}

bool UiDriver::Press(GameObject* go) {
    Vector2 point;
    EventSystem* es = nullptr;
    if (!Reachable(go, go ? go->Path() : "", point, es)) return false;
    // Reachable has already emptied the refusal text, so a refusal here sets it again. Without a
    // Selectable, a click handler must be found instead.
    if (auto* sel = go->GetComponent<Selectable>()) {
        if (!sel->IsInteractable()) return Refuse(go, go->Path(), "not interactable");
    } else if (!EventSystem::FindHandler<IPointerClickHandler>(go)) {
        return Refuse(go, go->Path(), "nothing to press");
    }
    // Ids from 0 up are touches, so this acts as a finger, kept apart from the default id 0 of
    // PointerDown.
    constexpr int kTestPointer = 1000;
    es->PointerDown(kTestPointer, point);
    es->PointerUp(kTestPointer, point);
    return true;
}

bool UiDriver::PointerDown(std::string_view path, int pointerId) {
    Vector2 point;
    EventSystem* es = nullptr;
    if (!Reachable(Find(path), path, point, es)) return false;
    es->PointerDown(pointerId, point);
    return true;
}

// Skips the reach check so that a press can still be ended after its object was hidden or removed;
// the release then lands off screen. `pointerId` should be the one given to PointerDown.
bool UiDriver::PointerUp(std::string_view path, int pointerId) {
    EventSystem* es = EventSystem::current();
    GameObject* go = Find(path);
    if (!es) return Refuse(go, path, "input is off");
    es->PointerUp(pointerId, go && go->activeInHierarchy() ? ScreenCenter(go) : Vector2{-1.0f, -1.0f});
    Refusal().clear();
    return true;
}

bool UiDriver::PointerEnter(std::string_view path) {
    Vector2 point;
    EventSystem* es = nullptr;
    if (!Reachable(Find(path), path, point, es)) return false;
    es->PointerMove(-1, point);
    return true;
}

// The path only names the object in a warning: the mouse moves far off screen, whatever it was
// over.
bool UiDriver::PointerExit(std::string_view path) {
    EventSystem* es = EventSystem::current();
    if (!es) return Refuse(Find(path), path, "input is off");
    es->PointerMove(-1, {-100000.0f, -100000.0f});
    Refusal().clear();
    return true;
}

std::string UiDriver::TextOf(std::string_view path) {
    auto* t = FirstBelow<Text>(Find(path));
    return t ? t->text() : std::string{};
}

std::string UiDriver::PlainTextOf(std::string_view path) {
    auto* t = FirstBelow<Text>(Find(path));
    return t ? t->PlainText() : std::string{};
}

// A missing object reads as 0, the same as a fully transparent one; Exists tells them apart.
float UiDriver::AlphaOf(std::string_view path) {
    GameObject* go = Find(path);
    if (!go) return 0.0f;
    if (auto* g = go->GetComponent<Graphic>()) return g->EffectiveAlpha();
    return CanvasGroup::GroupAlpha(go);
}

std::string UiDriver::SpriteNameOf(std::string_view path) {
    auto* img = FirstBelow<Image>(Find(path));
    return img ? img->spriteName() : std::string{};
}

float UiDriver::FillOf(std::string_view path) {
    auto* img = FirstBelow<Image>(Find(path));
    return img ? img->fillAmount() : 0.0f;
}

bool UiDriver::IsActive(std::string_view path) {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

bool UiDriver::IsActiveSelf(std::string_view path) {
    GameObject* go = Find(path);
    return go && go->activeSelf();
}

}  // namespace engine
