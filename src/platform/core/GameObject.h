#pragma once
// A scene object: name, tag, layer, active flags, a parent and ordered children, a transform
// and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

// Which of Component's event callbacks T overrides: an override anywhere below Component
// changes the member pointer's class. One that T keeps private counts as overridden.
#define MOTOMETRO_EVENT_BIT(fn, type, bit)                                                  \
    if constexpr (requires { &T::fn; }) {                                                  \
        if constexpr (!std::is_same_v<decltype(&T::fn), type>) m |= bit;                   \
    } else {                                                                               \
        m |= bit;                                                                          \
    }
// Works at compile time from the static type T. A type overriding only OnCollisionEnter and
// OnTriggerExit gives 1 | 16 = 17.
template <class T>
constexpr uint8_t EventHandlersOf() {
    using Contact = void (Component::*)(const Collision&);
    using Trigger = void (Component::*)(Collider*);
    uint8_t m = 0;
    MOTOMETRO_EVENT_BIT(OnCollisionEnter, Contact, kHandlesCollisionEnter)
    MOTOMETRO_EVENT_BIT(OnCollisionStay, Contact, kHandlesCollisionStay)
    MOTOMETRO_EVENT_BIT(OnCollisionExit, Contact, kHandlesCollisionExit)
    MOTOMETRO_EVENT_BIT(OnTriggerEnter, Trigger, kHandlesTriggerEnter)
    MOTOMETRO_EVENT_BIT(OnTriggerExit, Trigger, kHandlesTriggerExit)
    return m;
}
#undef MOTOMETRO_EVENT_BIT

class GameObject : public Object {
public:
    // Creates an active object in the scene being built or the active scene.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Finds an active object by name, or by a path from a root ("Root/panel/btnClaim").
    static GameObject* Find(std::string_view nameOrPath);
    // The first active match in the world's object order, or null; objects sharing a tag are
    // better fetched with FindGameObjectsWithTag.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return hierarchyActive_ && IsAlive(); }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* FindChild(std::string_view path) const;
    // Path from the root, names joined by '/'.
    std::string Path() const;
    int sceneHandle() const { return scene_; }
    // Rises with every object made: older objects first, as the world lists them.
    uint64_t creationOrder() const { return serial_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        // The constructor runs before the component has an object, so it must not use transform(),
        // name() or GetComponent.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Set before Attach, which merges this mask into the object's. It has to be worked out
        // here, where the concrete type is still known.
        c->eventHandlers_ = EventHandlersOf<T>();
        T* raw = c.get();
        Attach(std::move(c));
        // The object keeps ownership; the returned pointer is for use only and must not be
        // deleted.
        return raw;
    }
    // The dynamic_cast lets T be a base class, in which case the earliest attached match wins.
    // Disabled components are found too.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Starts at this object, so its own component wins over an ancestor's. Active flags are not
    // looked at.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // Own components come first, then each child's whole subtree in order, so a grandchild under
    // the first child is found before the second child's own component. Unless includeInactive is
    // set, an inactive object hides everything below it.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (ch->IsAlive())
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Dead components can still be in this list, unlike in the lookups above, so check IsAlive
    // when walking it.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The event callbacks its components override (kept as components come and go).
    uint8_t eventHandlers() const { return eventHandlers_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, int scene);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* ch : children_)
            if (ch->IsAlive()) ch->CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void SetParentInternal(GameObject* parent, int index = -1);
    // Recomputes the kept active-in-hierarchy flag of this object and everything below it.
    void RefreshHierarchyActive();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool hierarchyActive_ = true;  // this object and every ancestor active (alive or not)
    bool destroyQueued_ = false;
    uint8_t eventHandlers_ = 0;
    int scene_ = 0;
    uint64_t serial_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{this};
};

// Defined here because the bodies need the complete GameObject, which Component.h only declares.
// They read gameObject_ unchecked, so the component must be attached.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

// Destroys at the end of the frame; the object reads as alive until then.
void Destroy(GameObject* obj);
void Destroy(Component* component);
// Calls the world's DestroyNow at once instead of queueing, so pointers to the object should not
// be used afterwards.
void DestroyImmediate(GameObject* obj);
void DestroyImmediate(Component* component);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
