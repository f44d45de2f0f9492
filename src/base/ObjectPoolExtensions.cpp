/*
 * Forwards each overload to ObjectPool::Recycle; a null component or transform is ignored before
 * its scene object is read.
 */
#include "base/ObjectPoolExtensions.h"

#include "base/ObjectPool.h"

void ObjectPoolExtensions::Recycle(engine::GameObject* obj) { ObjectPool::Recycle(obj); }
void ObjectPoolExtensions::Recycle(engine::Component* component) {
    if (component) ObjectPool::Recycle(component->gameObject());
}
void ObjectPoolExtensions::Recycle(engine::Transform* transform) {
    if (transform) ObjectPool::Recycle(transform->gameObject());
}
