/*
 * Declares stateless helpers that take the object to work on as their first argument. Those taking
 * a T reference need a live transform, while those taking a RectTransform pointer do nothing when
 * it is null. World and local forms stand side by side, so the caller picks the space by the
 * method's name. The tween forms start the animation and return; its end is told through the
 * callback.
 */
#pragma once
// Transform helpers: single components of position, scale and rotation, children, layers.
#include <functional>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"

namespace engine {
// Declarations are enough here, since the signatures use these types only by reference and
// pointer.
class Transform;
class RectTransform;
}  // namespace engine

class TransformExtend {
public:
    using T = engine::Transform;
    // Hands every child's object to the object pool, last child first.
    static T& ClearChild(T& t);
    // The same through the component form of Recycle.
    static T& RecycleChild(T& t);
    // Holds direct children only, in index order; the pointers do not own them.
    static std::vector<T*> GetChilds(T& t);
    static float GetPosX(const T& t);
    static float GetPosY(const T& t);
    static float GetPosZ(const T& t);
    static float GetLocalPosX(const T& t);
    static float GetLocalPosY(const T& t);
    static float GetLocalPosZ(const T& t);
    static void SetPosition(T& t, const engine::Vector3& p);
    static void SetPosition(T& t, float x, float y, float z);
    static void SetLocalPosition(T& t, const engine::Vector3& p);
    static void SetLocalPosition(T& t, float x, float y, float z);
    static void SetX(T& t, float v);
    static void SetY(T& t, float v);
    static void SetZ(T& t, float v);
    static void SetLocalX(T& t, float v);
    static void SetLocalY(T& t, float v);
    static void SetLocalZ(T& t, float v);
    // Relative to the current value: at x = 2, adding 3 gives 5.
    static void AddLocalX(T& t, float v);
    static void AddLocalY(T& t, float v);
    static void AddLocalZ(T& t, float v);
    static float GetScaleX(const T& t);
    static float GetScaleY(const T& t);
    static float GetScaleZ(const T& t);
    static void SetScale(T& t, float s);
    static void SetScale(T& t, const engine::Vector3& s);
    static void SetScale(T& t, float x, float y, float z);
    static void SetLocalScale(engine::RectTransform* rt, float s);
    static void SetLocalScale(engine::RectTransform* rt, const engine::Vector3& s);
    static void SetScaleX(T& t, float v);
    static void SetScaleY(T& t, float v);
    static void SetScaleZ(T& t, float v);
    static engine::Vector3 GetRotation(const T& t);
    static void SetRotation(T& t, const engine::Vector3& euler);
    static void SetLocalRotation(T& t, const engine::Vector3& euler);
    // Local Euler angles with z above 180 reduced by 360.
    static engine::Vector3 GetLocalRotation(const T& t);
    // In degrees, from 0 up to a full turn, never negative.
    static float GetRotation2D(const T& t);
    static float GetLocalRotation2D(const T& t);
    // Replaces z alone and passes the angle on without wrapping it.
    static void SetRotation2D(T& t, float angle);
    static void SetLocalRotation2D(T& t, float angle);
    // Reaches the objects below t as well as its own.
    static void SetLayer(T& t, int layer);
    // Scale tweens on scaled time, then actionOnDone.
    static void DOLocalScaleX(engine::RectTransform* rt, float endValue, float duration, std::function<void()> done,
                              engine::Ease ease);
    static void DOLocalScaleY(engine::RectTransform* rt, float endValue, float duration, std::function<void()> done,
                              engine::Ease ease);
    // Both x and y go to endValue; z keeps its scale.
    static void DOLocalScale(engine::RectTransform* rt, float endValue, float duration, std::function<void()> done,
                             engine::Ease ease);
};
