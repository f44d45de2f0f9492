// Frames per second of the "TestGround" scene at 1280x720, the cost of a frame's whole draw
// submission (wall clock and the game thread's CPU time) and, apart, of one mesh draw call. Needs a display: run under xvfb-run with Mesa's software renderer:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render_bench
// Without "TestGround" (or with MOTOMETRO_BENCH_SCENE=primitives) a scene of primitives stands in.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

namespace {

using namespace engine;

// Loads one scene into a world with a render system and times whole frames of it, taking the
// submission figures from the renderer's own statistics. Fixture owns the clock and the world and
// picks the scene; the benchmark must check its ok flag before it draws a frame. BuildPrimitives
// fills the fallback scene and runs only as that scene's registered builder, so its objects are
// made through the same load by name as a real scene's.
void BuildPrimitives() {
    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    camGo->transform().SetPosition({0, 4, -10});
    camGo->transform().SetRotation(Quat::Euler(15, 0, 0));
    auto* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform().SetRotation(Quat::Euler(50, -30, 0));
    auto* ground = Primitives::Create(PrimitiveType::Plane, "Ground", nullptr, {0.35f, 0.55f, 0.3f, 1});
    ground->transform().SetLocalScale({10, 1, 10});
    auto* ramp = Primitives::Create(PrimitiveType::Wedge, "Ramp", nullptr, {0.7f, 0.6f, 0.4f, 1});
    ramp->transform().SetPosition({4, 0.75f, 8});
    ramp->transform().SetLocalScale({3, 1.5f, 5});
    auto* wall = Primitives::Create(PrimitiveType::Cube, "Wall", nullptr, {0.6f, 0.6f, 0.65f, 1});
    // The centre height is half the scaled height (3 / 2 = 1.5), so the wall stands on y = 0; the
    // ramp follows the same rule with 1.5 / 2 = 0.75.
    wall->transform().SetPosition({-6, 1.5f, 12});
    wall->transform().SetLocalScale({8, 3, 0.5f});
    auto* ball = Primitives::Create(PrimitiveType::Sphere, "Ball", nullptr, {0.9f, 0.2f, 0.2f, 1});
    ball->transform().SetPosition({0, 0.5f, 2});
    auto* pole = Primitives::Create(PrimitiveType::Cylinder, "Pole", nullptr, {0.2f, 0.3f, 0.9f, 1});
    pole->transform().SetPosition({-2, 1, 4});
    auto* pill = Primitives::Create(PrimitiveType::Capsule, "Pill", nullptr, {0.9f, 0.8f, 0.2f, 1});
    pill->transform().SetPosition({2, 1, 4});
    auto* canvas = UiFactory::Canvas("Canvas", {1280, 720}, 1.0f);
    auto* panel = UiFactory::ImageNode("panel", canvas, {420, 120}, {-400, 260});
    panel->color = {0, 0, 0, 0.6f};
    auto* txt = UiFactory::TextNode("txtInfo", panel->gameObject(), "Moto <b>Metro</b> <color=#FFCC00>120</color> km/h",
                                    {400, 100});
    txt->SetFontSize(32);
    txt->alignment = TextAnchor::MiddleCenter;
}

struct Fixture {
    // Declared before the world, which is given its address: members are destroyed in reverse
    // order, so the clock outlives the world.
    ManualClock clock;
    std::unique_ptr<World> world;
    // Not owned here: the world adopts the render system, so this pointer is good only while the
    // world lives.
    RenderSystem* rs = nullptr;
    bool ok = false;

    Fixture() {
        RegisterAllContent();
        world = std::make_unique<World>(WorldOptions{{}, &clock});
        RenderOptions o;
        o.vsync = false;
        auto r = RenderSystem::Create(o);
        // Without a render system the constructor stops early: ok stays false, rs stays null and
        // no scene is loaded.
        if (!r) return;
        // The raw pointer has to be taken before the move below, which leaves r empty.
        rs = r.get();
        world->AdoptSystem(std::move(r));
        const char* env = std::getenv("MOTOMETRO_BENCH_SCENE");
        // A variable that is set but empty counts as unset and gives "TestGround".
        std::string wanted = env && *env ? env : "TestGround";
        // A name that is not registered takes the same fallback as "primitives".
        if (wanted != "primitives" && SceneManager::IsRegistered(wanted)) {
            world->LoadSceneNow(wanted);
        } else {
            SceneManager::Register("RenderBenchPrimitives", [] { BuildPrimitives(); });
            world->LoadSceneNow("RenderBenchPrimitives");
        }
        ok = true;
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        world->Frame();
    }
};

// One window for the whole run, opened as the game opens it (so the driver's threaded GL is as
// the player gets it), and a fixed number of frames, so Google Benchmark never opens another.
void BM_TestGroundFrame(benchmark::State& state) {
    static Fixture f;
    if (!f.ok) {
        state.SkipWithError("no window: run under xvfb-run");
        return;
    }
    for (int i = 0; i < 10; ++i) f.Frame();
    double submit = 0.0, submitCpu = 0.0, meshDraw = 0.0;
    long long draws = 0, meshDraws = 0;
    for (auto _ : state) {
        f.Frame();
        f.rs->Finish();
        submit += f.rs->stats().submitSeconds;
        submitCpu += f.rs->stats().submitCpuSeconds;
        meshDraw += f.rs->stats().meshDrawSeconds;
        draws += f.rs->stats().drawCalls;
        meshDraws += f.rs->stats().meshDraws;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["threaded_gl"] = f.rs->threadedGl() ? 1.0 : 0.0;
    state.counters["draw_calls"] = static_cast<double>(draws) / n;
    // The whole submission of a frame (culling, sorting, draws, canvas, post), wall and CPU.
    state.counters["frame_submit_ms"] = submit / n * 1000.0;
    state.counters["frame_submit_cpu_ms"] = submitCpu / n * 1000.0;
    // The meshes' draw calls alone, per call.
    state.counters["mesh_draw_us"] = meshDraws > 0 ? meshDraw * 1e6 / static_cast<double>(meshDraws) : 0.0;
    if (const char* shot = std::getenv("MOTOMETRO_BENCH_SHOT")) f.rs->SaveFrame(shot);
}
BENCHMARK(BM_TestGroundFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
