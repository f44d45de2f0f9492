#pragma once
// The city's spawn points: the garage doors the bike comes out of and the letter positions.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
}
class GirlSpawn;

class SpawManager : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> normalPos;
    // By the preference GaraChoose: the door the player last used.
    std::vector<engine::Ref<engine::GameObject>> garaPos;
    // By the position of the letter in the current word.
    std::vector<engine::Ref<engine::GameObject>> wordPos;
    // The girl placer.
    engine::Ref<GirlSpawn> girlPos;
};
