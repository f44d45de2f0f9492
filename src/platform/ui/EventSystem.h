#pragma once
// The UI input router: pointer positions in, enter/exit/down/up/click/drag out, for the mouse
// and any number of touches. The window layer (and tests) inject pointers through
// PointerDown/PointerMove/PointerUp. While the component is disabled, input is off.
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class EventSystem : public Component {
public:
    float dragThreshold = 10.0f;  // pixels

    // The enabled event system (the latest enabled one), or null.
    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;

    void PointerDown(int pointerId, Vector2 screenPos);
    void PointerMove(int pointerId, Vector2 screenPos);
    void PointerUp(int pointerId, Vector2 screenPos);
    // A pointer that vanished (focus lost): exits and ends drags without clicking.
    void PointerCancel(int pointerId);
    bool IsPointerDown(int pointerId) const;

    // The topmost object that catches pointers at a screen point, or null.
    static GameObject* Raycast(Vector2 screenPos);
    // Every hit at the point, topmost first.
    static std::vector<GameObject*> RaycastAll(Vector2 screenPos);

    template <class H> static GameObject* FindHandler(GameObject* from);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> hovered;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        bool down = false;
    };
    void UpdateHover(Pointer& p, GameObject* hit);
    void Release(Pointer& p, bool allowClick);
    // A handler may switch the event system off (an input block) while a pointer's event is
    // being sent: the pointers are then forgotten once that event is done, not under it.
    struct Dispatch {
        explicit Dispatch(EventSystem& es) : es(es) { ++es.dispatching_; }
        ~Dispatch();
        EventSystem& es;
    };
    std::map<int, Pointer> pointers_;
    int dispatching_ = 0;
    bool forgetPointers_ = false;
};

}  // namespace engine

#include "platform/core/GameObject.h"

namespace engine {

template <class H>
GameObject* EventSystem::FindHandler(GameObject* from) {
    for (GameObject* g = from; g; g = g->parent())
        for (auto& c : g->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
    return nullptr;
}

}  // namespace engine
