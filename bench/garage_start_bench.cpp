// Start-up to the first interactive garage frame: storage, the save and catalogue managers, the
// boot scene with the UI root, the load of "Garage" through the loading screen, the stand bike,
// until the garage screen takes clicks. Simulated time is stepped at 60 frames per second, so the
// splash's and the panels' deliberate waits cost frames, not wall time; the figure is the work.
#include <benchmark/benchmark.h>

#include "base/UIAnim.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/time/Clock.h"
#include "platform/ui/Screen.h"
#include "screens/GaraManager.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"
#include "screens/UITryCharacter.h"
#include "BenchFolder.h"

namespace {

void BM_StartToInteractiveGarage(benchmark::State& state) {
    RegisterAllContent();
    engine::Resources::SetRoot(MOTOMETRO_BENCH_DATA_DIR);
    engine::Screen::SetResolution(1280, 720);
    engine::Debug::SetEnabled(false);
    int frames = 0;
    for (auto _ : state) {
        BenchFolder folder;
        engine::Storage::Open(folder.path);
        // A returning player who has not been to the city: the boot scene picks the garage.
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetShowDaily(1);
        {
            engine::ManualClock clock;
            engine::WorldOptions wo;
            wo.dataDir = folder.path;
            wo.clock = &clock;
            engine::World world(wo);
            UserDataManager::Instance();
            GameDataManager::Instance();
            PlayerPreb::SetFirstTimeOpenGame(0);
            world.LoadSceneNow("Boot");
            frames = 0;
            auto interactive = [] {
                UIInstance* ui = UIInstance::Instance();
                UIGaraManager* gara = ui ? ui->uiGara.Get() : nullptr;
                GaraManager* g = GaraManager::Instance();
                if (!gara || !g || !g->car) return false;
                auto* anim = gara->GetComponent<UIAnim>();
                return anim && anim->status() == UIAnimStatus::IsShow;
            };
            // A first launch shows the outfit trial instead: stop at either.
            auto trial = [] {
                UIInstance* ui = UIInstance::Instance();
                auto* t = ui ? ui->uITryCharacter.Get() : nullptr;
                auto* anim = t ? t->GetComponent<UIAnim>() : nullptr;
                return anim && anim->status() == UIAnimStatus::IsShow;
            };
            while (!interactive() && !trial() && frames < 2000) {
                clock.Advance(1.0 / 60.0);
                world.Frame();
                ++frames;
            }
        }
        engine::Storage::Close();
    }
    state.counters["frames"] = frames;
    engine::Debug::SetEnabled(true);
}
BENCHMARK(BM_StartToInteractiveGarage)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
