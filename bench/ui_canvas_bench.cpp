// Laying out and updating a canvas of 2,000 nodes with 200 running tweens, one frame per
// iteration (frame loop, tween step and the layout pass).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/time/Clock.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace engine;

// Builds the node tree and starts the tweens once, then times only the frames, each moving the
// manual clock on by a sixtieth of a second. The tweens scale icons that sit inside nested layout
// groups, a horizontal one per row within a vertical one per panel, so animation and layout work
// on the same tree. The clock is declared before the world that holds its address and so outlives
// it.
static void BM_Canvas2000Nodes200Tweens(benchmark::State& state) {
    Debug::SetConsoleEnabled(false);
    ManualClock clock;
    WorldOptions opts;
    opts.clock = &clock;
    World world(opts);
    auto* root = UiFactory::Canvas("Root");
    // Starts at 1 because the root counts as a node.
    int nodes = 1;
    // 20 panels, each a vertical list of 19 rows, each row an image with four children (text,
    // icons): 20 * (1 + 19 * 5) = 1,920 plus a few.
    for (int p = 0; p < 20; ++p) {
        auto* panel = UiFactory::Node("panel" + std::to_string(p), root, {1000, 1800});
        panel->AddComponent<VerticalLayoutGroup>()->spacing = 4.0f;
        ++nodes;
        for (int r = 0; r < 19; ++r) {
            auto* row = UiFactory::ImageNode("cell_" + std::to_string(r), panel)->gameObject();
            row->AddComponent<HorizontalLayoutGroup>();
            row->AddComponent<LayoutElement>()->preferredHeight = 80.0f;
            ++nodes;
            for (int c = 0; c < 4; ++c) {
                if (c == 0) UiFactory::TextNode("txt", row, "Row " + std::to_string(r));
                else UiFactory::ImageNode("icon" + std::to_string(c), row);
                ++nodes;
            }
        }
    }
    // The panels bring the count to 1 + 1,920 = 1,921, so 79 extra images fill it up to exactly
    // 2,000.
    while (nodes < 2000) {
        UiFactory::ImageNode("extra" + std::to_string(nodes), root);
        ++nodes;
    }
    int tweens = 0;
    for (auto* go : world.Objects()) {
        if (tweens >= 200) break;
        // One icon per row has this name, which gives 20 * 19 = 380 candidates, enough to reach
        // the limit of 200.
        if (go->name() != "icon1") continue;
        // Endless loops keep the tweens running however many iterations are timed; a single pass
        // would be over after one second, or 60 frames.
        DOScale(go->transform(), 1.2f, 1.0f)->SetLoops(-1, LoopType::Yoyo);
        ++tweens;
    }
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        world.Frame();
    }
    state.counters["nodes"] = nodes;
    state.counters["tweens"] = tweens;
}
BENCHMARK(BM_Canvas2000Nodes200Tweens)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
