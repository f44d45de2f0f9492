/*
 * Keeps the object tree and its cached active flags in step, and hands creation, activation,
 * component attachment and destruction to the single World. The tree edits here finish before the
 * world is told, so it sees the new state. Lookups scan the world's object list in order and
 * return active objects only.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, int scene) : name_(std::move(name)), scene_(scene) {
    static uint64_t made = 0;
    // The first object gets 1; numbers are not reused after destruction.
    serial_ = ++made;
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

void GameObject::RefreshHierarchyActive() {
    // Reads the parent's cached flag rather than climbing the ancestors, so a parent must be up to
    // date before its children are refreshed.
    const bool h = activeSelf_ && (!parent_ || parent_->hierarchyActive_);
    if (h == hierarchyActive_) return;  // nothing below can change either
    hierarchyActive_ = h;
    for (auto* c : children_) c->RefreshHierarchyActive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    RefreshHierarchyActive();
    // Under an inactive parent only activeSelf_ changes: the object's effective state was off and
    // stays off, so there is nothing to activate or deactivate until the parent comes on.
    if (!parentActive) return;
    if (active) World::Get().ActivateTree(this);
    else World::Get().DeactivateTree(this);
}

void GameObject::SetLayerRecursively(int layer) {
    layer_ = layer;
    for (auto* c : children_) c->SetLayerRecursively(layer);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    // AddComponent fills the component's mask before calling here, so the object's mask covers it
    // by the time the world hears of it.
    eventHandlers_ |= raw->eventHandlers_;
    components_.push_back(std::move(c));
    World::Get().OnComponentAttached(raw);
}

void GameObject::SetParentInternal(GameObject* parent, int index) {
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent) {
        auto& sib = parent->children_;
        // The index counts siblings after this object has left its old list. With children A, B,
        // C, moving A to index 2 under the same parent gives B, C, A; -1 or 5 appends.
        if (index < 0 || index > static_cast<int>(sib.size())) sib.push_back(this);
        else sib.insert(sib.begin() + index, this);
        scene_ = parent->scene_;
    }
    RefreshHierarchyActive();
    transform_.Invalidate();
}

GameObject* GameObject::FindChild(std::string_view path) const {
    Transform* t = transform_.Find(path);
    return t ? t->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
    return p;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    auto& w = World::Get();
    std::string_view first = nameOrPath;
    std::string_view rest;
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        first = nameOrPath.substr(0, slash);
        rest = nameOrPath.substr(slash + 1);
    }
    for (auto* o : w.Objects()) {
        if (!o->activeInHierarchy()) continue;
        // A bare name matches at any depth. "Root/panel/btnClaim" splits into "Root", matched
        // against parentless objects only, and "panel/btnClaim", looked up below it.
        if (rest.empty()) {
            if (o->name_ == nameOrPath) return o;
        } else if (!o->parent_ && o->name_ == first) {
            // A miss here moves on to the next root of the same name.
            if (auto* c = o->FindChild(rest); c && c->activeInHierarchy()) return c;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (auto* o : World::Get().Objects())
        if (o->activeInHierarchy() && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto* o : World::Get().Objects())
        if (o->activeInHierarchy() && o->tag_ == tag) out.push_back(o);
    return out;
}

void Destroy(GameObject* obj) {
    // Null and already destroyed objects are ignored.
    if (obj && obj->IsAlive()) World::Get().QueueDestroy(obj);
}
void Destroy(Component* c) {
    if (c && c->IsAlive()) World::Get().QueueDestroy(c);
}
void DestroyImmediate(GameObject* obj) {
    if (obj && obj->IsAlive()) World::Get().DestroyNow(obj);
}
void DestroyImmediate(Component* c) {
    if (c && c->IsAlive()) World::Get().DestroyNow(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    if (obj && obj->IsAlive()) World::Get().MarkPersistent(obj);
}

}  // namespace engine
