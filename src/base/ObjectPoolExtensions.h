#pragma once
// Hands scene objects back to the object pool (see ObjectPool::Recycle).
namespace engine {
class GameObject;
class Component;
class Transform;
}  // namespace engine

class ObjectPoolExtensions {
public:
    static void Recycle(engine::GameObject* obj);
    // Acts on the component's scene object.
    static void Recycle(engine::Component* component);
    static void Recycle(engine::Transform* transform);
};
