/*
 * Answers time queries from the current World's time state, fetched anew on each call, with
 * inFixedStep deciding whether some readers report the fixed-step clock or the frame clock.
 */
#include "platform/time/Time.h"

#include "platform/core/World.h"

namespace engine {

float Time::deltaTime() {
    auto& t = World::Get().time();
    // Any positive scale gives the full step here: at 0.5 the result is still 0.02, while at 0 it
    // is 0.
    return t.inFixedStep ? kFixedStep * (t.timeScale > 0 ? 1.0f : 0.0f) : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    auto& t = World::Get().time();
    return t.inFixedStep ? kFixedStep : t.unscaledDeltaTime;
}
float Time::fixedDeltaTime() { return kFixedStep; }
float Time::fixedUnscaledDeltaTime() { return kFixedStep; }
float Time::timeScale() { return World::Get().time().timeScale; }
void Time::SetTimeScale(float scale) { World::Get().time().timeScale = scale < 0 ? 0 : scale; }
double Time::time() {
    auto& t = World::Get().time();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return World::Get().time().unscaledTime; }
double Time::realtimeSinceStartup() { return World::Get().clock().Now(); }
long long Time::frameCount() { return World::Get().time().frameCount; }
bool Time::inFixedTimeStep() { return World::Get().time().inFixedStep; }

}  // namespace engine
