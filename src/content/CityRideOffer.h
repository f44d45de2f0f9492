#pragma once
// The free ride's mission offer, score titles and drift bonus as content: the HUD nodes, the
// mission markers' behaviour on the city's markers, the bike's seam to the titles and their
// gallery shots.
namespace engine {
class GameObject;
}
class UIGamePlayManager;
class BigCityLayout;

namespace CityRideOffer {
// The titles go under the HUD's main group `game`; the popups over everything on `hudRoot`.
void BuildHud(engine::GameObject* hudRoot, engine::GameObject* game, UIGamePlayManager* hud);
// Turns the markers at collectItems/Mission/Mission_<Type> into mission markers.
void WireMissionPoints(BigCityLayout& layout);
void InstallSeams();
void AddGalleryShots();
}  // namespace CityRideOffer
