#pragma once
// The world's clocks as the game reads them.

namespace engine {

class Time {
public:
    // Scaled frame delta; inside a physics step, the fixed step length.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    // Scaled game time since start.
    static double time();
    static double unscaledTime();
    // Real time since start; keeps counting while time is frozen and between frames.
    static double realtimeSinceStartup();
    static long long frameCount();
    static bool inFixedTimeStep();

    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxCatchUp = 1.0f / 3.0f;
};

}  // namespace engine
