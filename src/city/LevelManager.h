#pragma once
// On the root of each mission level: where the bike starts, the finish, the time trial's
// checkpoints in order, the robber level's police spawn points and the level's intro.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class PlayableDirector;
}  // namespace engine

class LevelManager : public engine::Component {
public:
    // The checkpoints still to pass, in order; only the first is active.
    std::vector<engine::Ref<engine::GameObject>> shipPos;
    std::vector<engine::Ref<engine::GameObject>> spawnAICar;
    engine::Ref<engine::GameObject> endPos;
    engine::Ref<engine::GameObject> startPos;
    // The MegaRamp and ZigZag intro.
    engine::Ref<engine::PlayableDirector> timeline;

    // The intro's end signal.
    void CutSceneDone();
    // The first remaining checkpoint, else the finish.
    engine::GameObject* NextTarget() const;
    // Drops a passed checkpoint from the list.
    void Passed(engine::GameObject* checkpoint);
};
