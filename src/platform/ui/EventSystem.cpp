/*
 * Turns pointer positions into enter, exit, down, up, click and drag calls on UI components.
 * PointerDown, PointerMove and PointerUp first bring the layout up to date, then raycast through
 * the root canvases and pass the hit to UpdateHover. What a pointer hovers, presses and drags is
 * kept in pointers_ between calls, so a release can be matched to its press. Release is the shared
 * end of a press, reached from PointerUp, PointerCancel, OnDisable and a repeated PointerDown.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {
namespace {

// Ordered by when each was enabled, latest at the back; current() depends on that order.
std::vector<Ref<EventSystem>>& Enabled() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// Collects the matching components before calling any, because a handler may change the object's
// component list. Each target is looked up again before its call, so one that an earlier handler
// disabled is skipped.
template <class H, class F>
void Execute(GameObject* go, F fn) {
    if (!go || !go->IsAlive()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.Get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
}

// Only enabled() is tested, not interactability, so a control that refuses clicks still covers
// what lies behind it.
bool CatchesPointer(GameObject* go) {
    for (auto* g : go->GetComponents<Graphic>())
        if (g->enabled() && g->raycastTarget) return true;
    // A control catches pointers by itself, as if it had a transparent graphic.
    for (auto* s : go->GetComponents<Selectable>())
        if (s->enabled()) return true;
    return false;
}

// Adds a parent before its children, and siblings in order. An inactive object ends its whole
// branch, but a missed rectangle does not: children may reach outside their parent and are still
// tested.
void CollectHits(GameObject* go, Vector2 canvasPoint, std::vector<GameObject*>& hits) {
    if (!go->IsAlive() || !go->activeSelf()) return;
    if (!CanvasGroup::GroupsBlockRaycasts(go)) {
        // A group that lets pointers through does so for its whole branch.
        return;
    }
    if (CatchesPointer(go))
        if (auto* rt = go->GetComponent<RectTransform>(); rt && rt->CanvasRect().Contains(canvasPoint)) hits.push_back(go);
    for (GameObject* ch : go->children()) CollectHits(ch, canvasPoint, hits);
}

// The object itself first, then its ancestors up to the root.
std::vector<GameObject*> Chain(GameObject* go) {
    std::vector<GameObject*> out;
    for (GameObject* g = go; g; g = g->parent()) out.push_back(g);
    return out;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return !r.IsAlive(); }), list.end());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return it->Get();
    return nullptr;
}

void EventSystem::OnEnable() { Enabled().emplace_back(this); }

void EventSystem::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove_if(list.begin(), list.end(), [this](auto& r) { return !r.IsAlive() || r.Get() == this; }),
               list.end());
    for (auto& [id, p] : pointers_) Release(p, false);
    // While an event is being sent, a caller up the stack still holds a Pointer& into the map, so
    // clearing waits for ~Dispatch.
    if (dispatching_ > 0) forgetPointers_ = true;
    else pointers_.clear();
}

EventSystem::Dispatch::~Dispatch() {
    // Handlers can cause nested dispatches; only the outermost one brings the count to zero and
    // may clear.
    if (--es.dispatching_ == 0 && es.forgetPointers_) {
        es.forgetPointers_ = false;
        es.pointers_.clear();
    }
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPos) {
    std::vector<GameObject*> hits;
    for (Canvas* c : Canvas::RootCanvases()) {
        std::vector<GameObject*> local;
        CollectHits(c->gameObject(), c->ScreenToCanvas(screenPos), local);
        hits.insert(hits.end(), local.begin(), local.end());
    }
    // Canvases come lowest sorting order first and parents before children, so reversing puts the
    // topmost first: A and its child B on canvas 0, then C on canvas 1, become C, B, A.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPos) {
    auto hits = RaycastAll(screenPos);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.down;
}

// Only the difference between the two ancestor chains is notified. Moving from one button to its
// sibling in a panel exits the first and enters the second, while the panel hears nothing. Exits
// run from the innermost object outwards, enters from the outermost inwards.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    GameObject* old = p.hovered.Get();
    if (old == hit) return;
    const auto oldChain = old ? Chain(old) : std::vector<GameObject*>{};
    const auto newChain = hit ? Chain(hit) : std::vector<GameObject*>{};
    std::vector<Ref<GameObject>> exits, enters;
    for (GameObject* g : oldChain)
        if (std::find(newChain.begin(), newChain.end(), g) == newChain.end()) exits.emplace_back(g);
    for (GameObject* g : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), g) == oldChain.end()) enters.emplace_back(g);
    // Set before the calls, so exit handlers already see the new object in pointerEnter.
    p.hovered = hit;
    p.data.pointerEnter = hit;
    for (auto& g : exits) Execute<IPointerExitHandler>(g.Get(), [&](auto& h) { h.OnPointerExit(p.data); });
    for (auto it = enters.rbegin(); it != enters.rend(); ++it)
        Execute<IPointerEnterHandler>(it->Get(), [&](auto& h) { h.OnPointerEnter(p.data); });
}

void EventSystem::PointerDown(int pointerId, Vector2 screenPos) {
    if (!isActiveAndEnabled()) return;
    Dispatch dispatch(*this);
    Canvas::ForceUpdateCanvases();
    Pointer& p = pointers_[pointerId];
    // A second down without an up ends the earlier press without a click.
    if (p.down) Release(p, false);
    p.data.pointerId = pointerId;
    p.data.delta = screenPos - p.data.position;
    p.data.position = screenPos;
    p.data.pressPosition = screenPos;
    GameObject* hit = Raycast(screenPos);
    UpdateHover(p, hit);
    p.down = true;
    p.data.dragging = false;
    p.data.eligibleForClick = true;
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    // Lets an object that handles only clicks become the press target, which Release needs for a
    // click.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    p.press = press;
    p.data.pointerPress = press;
    p.drag = FindHandler<IDragHandler>(hit);
    p.data.pointerDrag = p.drag.Get();
    if (press) Execute<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(p.data); });
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPos) {
    if (!isActiveAndEnabled()) return;
    Dispatch dispatch(*this);
    Canvas::ForceUpdateCanvases();
    Pointer& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    p.data.delta = screenPos - p.data.position;
    p.data.position = screenPos;
    UpdateHover(p, Raycast(screenPos));
    if (!p.down || !p.drag) return;
    if (!p.data.dragging) {
        const Vector2 moved = screenPos - p.data.pressPosition;
        // Squared lengths avoid a root. With the threshold at 10, a move of (6, 7) from the press
        // point gives 85 < 100 and waits; (6, 8) gives 100 and starts the drag.
        if (glm::dot(moved, moved) < dragThreshold * dragThreshold) return;
        p.data.dragging = true;
        Execute<IBeginDragHandler>(p.drag.Get(), [&](auto& h) { h.OnBeginDrag(p.data); });
        // When one object takes both press and drag, the press is kept, and letting go over it
        // still clicks.
        if (p.press.Get() != p.drag.Get()) {
            // Dragging a list cancels the press of the control under the finger.
            if (GameObject* press = p.press.Get())
                Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(p.data); });
            p.data.eligibleForClick = false;
            p.press.Reset();
            p.data.pointerPress = nullptr;
        }
    }
    // The move that starts a drag also delivers its first OnDrag.
    Execute<IDragHandler>(p.drag.Get(), [&](auto& h) { h.OnDrag(p.data); });
}

void EventSystem::Release(Pointer& p, bool allowClick) {
    if (!p.down) return;
    // Cleared before any handler runs, so a handler that disables the event system cannot release
    // this pointer twice.
    p.down = false;
    GameObject* press = p.press.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(p.data); });
    if (allowClick && press && p.data.eligibleForClick) {
        // A click needs the nearest click handler under the release point to be the pressed object
        // itself. PointerUp stores the new position before calling here.
        GameObject* over = FindHandler<IPointerClickHandler>(Raycast(p.data.position));
        if (over == press) Execute<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(p.data); });
    }
    if (p.data.dragging) Execute<IEndDragHandler>(p.drag.Get(), [&](auto& h) { h.OnEndDrag(p.data); });
    // Reset after OnEndDrag, so that handler still sees dragging as true.
    p.data.dragging = false;
    p.press.Reset();
    p.drag.Reset();
    p.data.pointerPress = nullptr;
    p.data.pointerDrag = nullptr;
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPos) {
    if (!isActiveAndEnabled()) return;
    Dispatch dispatch(*this);
    Canvas::ForceUpdateCanvases();
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.data.delta = screenPos - p.data.position;
    p.data.position = screenPos;
    Release(p, true);
    // A lifted finger leaves whatever it was over; the mouse keeps hovering.
    if (p.data.IsTouch()) {
        // Exits go out before the erase, since p lives inside the map entry.
        UpdateHover(p, nullptr);
        pointers_.erase(pointerId);
    }
}

void EventSystem::PointerCancel(int pointerId) {
    Dispatch dispatch(*this);
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Release(it->second, false);
    UpdateHover(it->second, nullptr);
    pointers_.erase(it);
}

}  // namespace engine
