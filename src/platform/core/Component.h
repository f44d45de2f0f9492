#pragma once
// A behaviour attached to a scene object, with the engine's lifecycle callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;
class Collider;

// The contact and trigger callbacks a component overrides, found when it is added, so the
// physics layer builds events only for objects that listen.
enum EventHandler : uint8_t {
    kHandlesCollisionEnter = 1u << 0,
    kHandlesCollisionStay = 1u << 1,
    kHandlesCollisionExit = 1u << 2,
    kHandlesTriggerEnter = 1u << 3,
    kHandlesTriggerExit = 1u << 4,
    kHandlesCollision = kHandlesCollisionEnter | kHandlesCollisionStay | kHandlesCollisionExit,
    kHandlesTrigger = kHandlesTriggerEnter | kHandlesTriggerExit,
};

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Routines run on this component and stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls, by name, on scaled game time.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Lifecycle, in the engine's order. Awake: first activation. OnEnable: every activation.
    // Start: before the first frame. OnDisable/OnDestroy on the way out.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Contacts and triggers, delivered after each physics step.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    bool awakened() const { return awakened_; }
    bool started() const { return started_; }
    uint8_t eventHandlers() const { return eventHandlers_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    uint8_t eventHandlers_ = 0;
};

}  // namespace engine
