/*
 * Builds ready-made tweens for transforms, rects and UI components. The DO functions wrap a getter
 * and a setter around a raw pointer, then Make or Reg sets the target and token and registers the
 * tween. The pointer is usable only while its object lives, so the token must come from that
 * object or its owner: once it expires, GotoPosition ends the tween before the setter is reached.
 */
#include "platform/tween/TweenExtensions.h"

#include <atomic>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace engine {
namespace {

// target is what Tween::target() reports, while token limits the tween's life; the two may come
// from different objects. Both are set before Register, so no tween is registered without them.
template <class T, class G, class S>
std::shared_ptr<Tweener<T>> Make(const void* target, std::weak_ptr<void> token, G getter, S setter, T end, float d) {
    auto t = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, d);
    t->SetTarget(target, std::move(token));
    return Tweens::Register(t);
}

// Does the same for tweeners built by the caller, since punch and shake take constructor arguments
// that Make has no place for.
template <class P>
std::shared_ptr<P> Reg(std::shared_ptr<P> t, const void* target, std::weak_ptr<void> token) {
    t->SetTarget(target, std::move(token));
    return Tweens::Register(t);
}

// A Transform's lifetime is followed through its game object's token.
std::weak_ptr<void> TokenOf(Transform& t) { return t.gameObject()->Token(); }

// Counts up from 12345, so shakes started together get different seeds, and the same order of
// calls gives the same seeds in each run.
uint32_t NextSeed() {
    static std::atomic<uint32_t> seed{12345};
    return seed++;
}

}  // namespace

// Reports the game object's Transform rather than the rect, so rect tweens carry the same target
// pointer as a DOMove on that Transform.
const void* TweenTargetOf(const RectTransform* rt) { return rt ? &rt->gameObject()->transform() : nullptr; }

Vec3Tween DOMove(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    // Passes a getter instead of the present position, so the start can be read when the tween
    // begins, after its delay.
    return Make<Vector3>(p, TokenOf(t), [p] { return p->position(); }, [p](const Vector3& v) { p->SetPosition(v); }, end, d);
}
Vec3Tween DOLocalMove(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return Make<Vector3>(p, TokenOf(t), [p] { return p->localPosition(); },
                         [p](const Vector3& v) { p->SetLocalPosition(v); }, end, d);
}
Vec3Tween DOScale(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return Make<Vector3>(p, TokenOf(t), [p] { return p->localScale(); }, [p](const Vector3& v) { p->SetLocalScale(v); },
                         end, d);
}
Vec3Tween DOScale(Transform& t, float end, float d) { return DOScale(t, Vector3(end), d); }

static FloatTween ScaleAxis(Transform& t, int axis, float end, float d) {
    Transform* p = &t;
    return Make<float>(p, TokenOf(t), [p, axis] { return p->localScale()[axis]; },
                       [p, axis](const float& v) {
                           // Reads the whole scale back at each step and changes one axis, so
                           // tweens on different axes can run together. With (1, 2, 3), axis 1 and
                           // v = 5 it writes (1, 5, 3).
                           Vector3 s = p->localScale();
                           s[axis] = v;
                           p->SetLocalScale(s);
                       },
                       end, d);
}
FloatTween DOScaleX(Transform& t, float end, float d) { return ScaleAxis(t, 0, end, d); }
FloatTween DOScaleY(Transform& t, float end, float d) { return ScaleAxis(t, 1, end, d); }
FloatTween DOScaleZ(Transform& t, float end, float d) { return ScaleAxis(t, 2, end, d); }

// Tweens Euler angles as a plain Vector3, not a quaternion, and does nothing here to pick the
// shorter turn.
Vec3Tween DOLocalRotate(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return Make<Vector3>(p, TokenOf(t), [p] { return p->localEulerAngles(); },
                         [p](const Vector3& v) { p->SetLocalEulerAngles(v); }, end, d);
}
Vec3Tween DORotate(Transform& t, Vector3 end, float d) {
    Transform* p = &t;
    return Make<Vector3>(p, TokenOf(t), [p] { return p->eulerAngles(); }, [p](const Vector3& v) { p->SetEulerAngles(v); },
                         end, d);
}

// Takes no end scale: the tweener gets the current scale through the getter, plus the punch
// settings.
TweenPtr DOPunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    return Reg(std::make_shared<PunchTweener<Vector3>>([p] { return p->localScale(); },
                                                       [p](const Vector3& v) { p->SetLocalScale(v); }, punch, d,
                                                       vibrato, elasticity),
               p, TokenOf(t));
}
TweenPtr DOPunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
    Transform* p = &t;
    return Reg(std::make_shared<PunchTweener<Vector3>>([p] { return p->localPosition(); },
                                                       [p](const Vector3& v) { p->SetLocalPosition(v); }, punch, d,
                                                       vibrato, elasticity),
               p, TokenOf(t));
}
TweenPtr DOShakePosition(Transform& t, float d, Vector3 strength, int vibrato) {
    Transform* p = &t;
    // The tweener takes strength before duration, the reverse of this function's own order.
    return Reg(std::make_shared<ShakeTweener<Vector3>>([p] { return p->localPosition(); },
                                                       [p](const Vector3& v) { p->SetLocalPosition(v); }, strength, d,
                                                       vibrato, NextSeed()),
               p, TokenOf(t));
}
TweenPtr DOShakeScale(Transform& t, float d, Vector3 strength, int vibrato) {
    Transform* p = &t;
    return Reg(std::make_shared<ShakeTweener<Vector3>>([p] { return p->localScale(); },
                                                       [p](const Vector3& v) { p->SetLocalScale(v); }, strength, d,
                                                       vibrato, NextSeed()),
               p, TokenOf(t));
}

// rt must not be null, as the token is read through it. The setter replaces x and y together, so
// it overwrites a DOAnchorPosX or DOAnchorPosY running at the same time.
Vec2Tween DOAnchorPos(RectTransform* rt, Vector2 end, float d) {
    return Make<Vector2>(TweenTargetOf(rt), rt->gameObject()->Token(), [rt] { return rt->anchoredPosition; },
                         [rt](const Vector2& v) { rt->anchoredPosition = v; }, end, d);
}
FloatTween DOAnchorPosX(RectTransform* rt, float end, float d) {
    // Touches x alone, so it can run beside DOAnchorPosY.
    return Make<float>(TweenTargetOf(rt), rt->gameObject()->Token(), [rt] { return rt->anchoredPosition.x; },
                       [rt](const float& v) { rt->anchoredPosition.x = v; }, end, d);
}
FloatTween DOAnchorPosY(RectTransform* rt, float end, float d) {
    return Make<float>(TweenTargetOf(rt), rt->gameObject()->Token(), [rt] { return rt->anchoredPosition.y; },
                       [rt](const float& v) { rt->anchoredPosition.y = v; }, end, d);
}
Vec2Tween DOSizeDelta(RectTransform* rt, Vector2 end, float d) {
    return Make<Vector2>(TweenTargetOf(rt), rt->gameObject()->Token(), [rt] { return rt->sizeDelta; },
                         [rt](const Vector2& v) { rt->sizeDelta = v; }, end, d);
}
TweenPtr DOPunchAnchorPos(RectTransform* rt, Vector2 punch, float d, int vibrato, float elasticity) {
    return Reg(std::make_shared<PunchTweener<Vector2>>([rt] { return rt->anchoredPosition; },
                                                       [rt](const Vector2& v) { rt->anchoredPosition = v; }, punch, d,
                                                       vibrato, elasticity),
               TweenTargetOf(rt), rt->gameObject()->Token());
}

// Changes alpha only. The target is the graphic itself, so comparing targets with its Transform
// won't match this tween.
FloatTween DOFade(Graphic* g, float end, float d) {
    return Make<float>(g, g->Token(), [g] { return g->color.a; }, [g](const float& v) { g->color.a = v; }, end, d);
}
FloatTween DOFade(CanvasGroup* g, float end, float d) {
    return Make<float>(g, g->Token(), [g] { return g->alpha; }, [g](const float& v) { g->alpha = v; }, end, d);
}
// Writes the whole colour, alpha included, so it competes with a DOFade on the same graphic.
ColorTween DOColor(Graphic* g, Color end, float d) {
    return Make<Color>(g, g->Token(), [g] { return g->color; }, [g](const Color& v) { g->color = v; }, end, d);
}
FloatTween DOFillAmount(Image* image, float end, float d) {
    return Make<float>(image, image->Token(), [image] { return image->fillAmount(); },
                       [image](const float& v) { image->SetFillAmount(v); }, end, d);
}
// Goes through SetValue at each step, so whatever that setter does happens throughout the tween,
// not just at its end.
FloatTween DOValue(Slider* slider, float end, float d) {
    return Make<float>(slider, slider->Token(), [slider] { return slider->value(); },
                       [slider](const float& v) { slider->SetValue(v); }, end, d);
}

}  // namespace engine
