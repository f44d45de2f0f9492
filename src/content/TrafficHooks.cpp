/*
 * Publishes two live counts of the current world's traffic system as summary fields. Each callback
 * looks the system up again when it runs, so a scene change leaves no stale pointer, and a missing
 * world or system reads as 0.
 */
#include "content/TrafficHooks.h"

#include <string>

#include "platform/app/AppHooks.h"
#include "platform/city/TrafficSystem.h"
#include "platform/core/World.h"

namespace {

engine::TrafficSystem* Traffic() {
    engine::World* w = engine::World::Current();
    return w ? w->FindObjectOfType<engine::TrafficSystem>() : nullptr;
}

}  // namespace

void RegisterTrafficHooks() {
    engine::AppHooks::AddSummaryField("traffic", [] {
        auto* t = Traffic();
        return std::to_string(t ? t->drivingCount() : 0);
    });
    engine::AppHooks::AddSummaryField("police", [] {
        auto* t = Traffic();
        return std::to_string(t ? t->activePoliceCount() : 0);
    });
}
