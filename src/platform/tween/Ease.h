#pragma once
// Easing curves: t in [0, 1] -> progress (may leave [0, 1] for back and elastic).
namespace engine {

enum class Ease {
    Unset,  // the library default (OutQuad)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at t (clamped to [0, 1]); ends are exact: Evaluate(e, 0) == 0, Evaluate(e, 1) == 1.
float EaseEvaluate(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace engine
