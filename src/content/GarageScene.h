#pragma once
// The "Garage" scene: a lit room with the bike stand, the rider's spot, the garage camera and
// its states, and the garage controller. Also registers the rider template "Character.prefab"
// when no one else has.
void RegisterGarageScene();
