#pragma once
// On a garage door's trigger in the city: riding in remembers the door (the next ride starts in
// front of it) and takes the player to the garage.
#include "platform/core/Component.h"

namespace engine {
class Collider;
}

class GaraInGame : public engine::Component {
public:
    // The city spawn point in front of this door.
    int id = 0;

    void OnTriggerEnter(engine::Collider* other) override;
};
