#pragma once
// Free ride in "BigCity": the city controller, the HUD with its popups and overlays, the pickups,
// doors and zones wired onto the city as it is built, and the letter template.
void RegisterCityRide();
