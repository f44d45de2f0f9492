/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, and passes routines and
 * delayed calls on to the world with this component as their owner. The name, tag and transform
 * accessors read through the game object, so they need an attached component.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake or under an inactive object only the flag changes, with no callback from here.
    if (!IsAlive() || !awakened_ || !gameObject_->activeInHierarchy()) return;
    // enableCalled_ pairs the callbacks: OnDisable runs only after an OnEnable, and neither runs
    // twice in a row.
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
        World::Get().QueueStart(this);
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A disabled component may still start routines as long as its object is active in the
    // hierarchy.
    if (!isActiveAndEnabled() && !(IsAlive() && gameObject_->activeInHierarchy())) {
        Debug::LogWarning("Routine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return World::Get().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle) World::Get().StopRoutine(handle.id());
    handle.Clear();
}

void Component::StopAllRoutines() { World::Get().StopRoutines(this); }

void Component::Invoke(std::string n, float delay, std::function<void()> fn) {
    // The -1.0 stands where InvokeRepeating passes its rate, since this call has none.
    World::Get().AddInvoke(this, std::move(n), delay, -1.0, std::move(fn));
}
void Component::InvokeRepeating(std::string n, float delay, float rate, std::function<void()> fn) {
    World::Get().AddInvoke(this, std::move(n), delay, rate, std::move(fn));
}
void Component::CancelInvoke(std::string_view n) { World::Get().CancelInvoke(this, n, false); }
void Component::CancelInvoke() { World::Get().CancelInvoke(this, {}, true); }
bool Component::IsInvoking(std::string_view n) const { return World::Get().IsInvoking(this, n); }

}  // namespace engine
