#pragma once
// Tweens of engine and UI values. Transform and rectangle tweens target the object's Transform
// (so a panel's position tweens and scale tweens share one target); alpha and colour tweens
// target the graphic or group they change. Every one dies with its object.
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/tween/Tweener.h"

namespace engine {

class Transform;
class RectTransform;
class Image;
class Text;
class Graphic;
class CanvasGroup;
class Slider;

using Vec2Tween = std::shared_ptr<Tweener<Vector2>>;
using Vec3Tween = std::shared_ptr<Tweener<Vector3>>;
using FloatTween = std::shared_ptr<Tweener<float>>;
using ColorTween = std::shared_ptr<Tweener<Color>>;

// The target that transform and rectangle tweens carry.
const void* TweenTargetOf(const RectTransform* rt);

Vec3Tween DOMove(Transform& t, Vector3 end, float duration);
Vec3Tween DOLocalMove(Transform& t, Vector3 end, float duration);
Vec3Tween DOScale(Transform& t, Vector3 end, float duration);
Vec3Tween DOScale(Transform& t, float end, float duration);
FloatTween DOScaleX(Transform& t, float end, float duration);
FloatTween DOScaleY(Transform& t, float end, float duration);
FloatTween DOScaleZ(Transform& t, float end, float duration);
// Euler angles in degrees, interpolated per component.
Vec3Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration);
Vec3Tween DORotate(Transform& t, Vector3 endEuler, float duration);
TweenPtr DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenPtr DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenPtr DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10);
TweenPtr DOShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10);

Vec2Tween DOAnchorPos(RectTransform* rt, Vector2 end, float duration);
FloatTween DOAnchorPosX(RectTransform* rt, float end, float duration);
FloatTween DOAnchorPosY(RectTransform* rt, float end, float duration);
Vec2Tween DOSizeDelta(RectTransform* rt, Vector2 end, float duration);
TweenPtr DOPunchAnchorPos(RectTransform* rt, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1.0f);

FloatTween DOFade(Graphic* g, float end, float duration);
FloatTween DOFade(CanvasGroup* g, float end, float duration);
ColorTween DOColor(Graphic* g, Color end, float duration);
FloatTween DOFillAmount(Image* image, float end, float duration);
FloatTween DOValue(Slider* slider, float end, float duration);

}  // namespace engine
