// The "roads" object of a city file: lanes and junctions, then the queries traffic makes of them.
#include "FuzzSupport.h"
#include "platform/assets/JsonText.h"
#include "platform/city/RoadGraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    auto doc = engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    engine::RoadGraph graph;
    std::string error;
    if (!graph.Load(*doc, error)) {
        if (!graph.empty() || error.empty()) __builtin_trap();  // a failed load is empty and says why
        return 0;
    }
    const engine::Vector3 probes[] = {{0, 0, 0}, graph.boundsMin(), graph.boundsMax(), {1e6f, 0, -1e6f}};
    for (const auto& p : probes) {
        (void)graph.Nearest(p);
        (void)graph.NearestAligned(p, {1, 0, 0}, 50.0f);
    }
    if (graph.laneCount() > 0) {
        (void)graph.PointAt(0, 1.5f);
        (void)graph.DirectionAt(graph.laneCount() - 1, 1e9f);
        engine::RoadRoute route;
        (void)graph.FindRoute(graph.boundsMin(), graph.boundsMax(), route);
    }
    return 0;
}
