// Cost of one physics step of a ridden bike (throttle and steer held, one fixed step per frame,
// the whole frame timed): the bike alone (rider animation, rig and camera rig switched off),
// and the bike with its rider's IK rig and its camera rig driving a camera brain. The counter
// `ratio` on the second is its time over the first's, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "BenchWorld.h"
#include "bike/BikerAnimationController.h"
#include "bike/CameraController.h"
#include "bike/TorquixBikeControllerPro.h"
#include "content/BikeTemplates.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/RigConstraints.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace {

struct RideScene : BenchWorld {
    explicit RideScene(bool rider) : BenchWorld({0, -0.5f, 0}, {4000, 1, 4000}) {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<engine::CameraBrain>();
        auto* bike = SpawnBike(0, {0, 0, 0})->GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>();
        for (int i = 0; i < 3; ++i) Frame();
        if (!rider) {
            for (auto* c : bike->gameObject()->GetComponentsInChildren<TorquixBP_Pro::BikerAnimationController>()) c->SetEnabled(false);
            for (auto* c : bike->gameObject()->GetComponentsInChildren<engine::RigBuilder>()) c->SetEnabled(false);
            for (auto* c : bike->gameObject()->GetComponentsInChildren<engine::Animator>()) c->SetEnabled(false);
            if (auto* rig = bike->bikeReferences.cameraController.Get()) rig->SetActive(false);
            cam->SetActive(false);
        }
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
        engine::Input::SetKey(engine::KeyCode::RightArrow, true);
        for (int i = 0; i < 100; ++i) Frame();
    }
    ~RideScene() { engine::Input::Reset(); }
};

double Run(benchmark::State& state, bool rider) {
    RideScene scene(rider);
    double total = 0.0;
    long long n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.Frame();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    return n ? total / static_cast<double>(n) : 0.0;
}

double g_aloneSeconds = 0.0;

void BM_BikeStep_Alone(benchmark::State& state) {
    g_aloneSeconds = Run(state, false);
    state.counters["us_per_step"] = g_aloneSeconds * 1e6;
}

void BM_BikeStep_WithRiderIKAndCameraRig(benchmark::State& state) {
    const double s = Run(state, true);
    state.counters["us_per_step"] = s * 1e6;
    if (g_aloneSeconds > 0.0) state.counters["ratio"] = s / g_aloneSeconds;
}

}  // namespace

BENCHMARK(BM_BikeStep_Alone)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BikeStep_WithRiderIKAndCameraRig)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
