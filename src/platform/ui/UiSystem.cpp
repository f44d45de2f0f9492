#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/Canvas.h"

namespace engine {

UiSystem& UiSystem::Get() {
    // Same ownership as the tween runner: one per world, replaced when a world reuses an address.
    static std::vector<std::pair<World*, std::unique_ptr<UiSystem>>> owned;
    World& world = World::Get();
    if (auto* s = world.GetSystem<UiSystem>()) return *s;
    owned.erase(std::remove_if(owned.begin(), owned.end(), [&](auto& p) { return p.first == &world; }), owned.end());
    owned.emplace_back(&world, std::make_unique<UiSystem>());
    world.AddSystem(owned.back().second.get());
    return *owned.back().second;
}

void UiSystem::Render() { Canvas::ForceUpdateCanvases(); }

}  // namespace engine
