#pragma once
// "BigCity": the open city built from data/city/bigcity.json by one builder. The static city
// (ground, streets with their markings, pavements, buildings, parks, ramps, the dock) is merged
// into chunk batches with a few triangle-mesh colliders per chunk; what the city's behaviours
// use is placed under the root "BigCity" by name (see BigCityLayout for the paths). A city file
// that fails the validator is logged and not built: the scene then holds only a camera.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/CityData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/StaticBatching.h"

namespace engine {
class Camera;
class GameObject;
class Minimap;
class RoadGraph;
class TrafficSystem;
class PlayableDirector;
class TimelineAsset;
class Volume;
}  // namespace engine

inline constexpr const char* kBigCitySceneName = "BigCity";
// The template of the police actors of the PoliceWanted cut scene (a root "policeCutscene"
// with "Police_0" and "Police_1", the names its actor tracks bind).
inline constexpr const char* kPoliceCutsceneTemplate = "City/PoliceCutscene.prefab";

// On the root "BigCity": the city as built, so the city's behaviours find what they wire.
// Object paths (from the root):
//   SpawManager/garaPos/garaPos_<i>    SpawManager/wordPos/wordPos_<i>   SpawManager/girlPos
//   SpawManager/normalPos              GirlSpawns/GirlSpawn_<id>         PoliceSpawns/PoliceSpawn_<id>
//   Doors/Door_<i> (trigger, child "door" the moving panel)
//   collectItems/Money/Money_<id>, Gem/Gem_<id>, Nitro/Nitro_<id>, FixPoint/FixPoint_<id>,
//   Mission/Mission_<Type>             ArrowSpeed/ArrowSpeed_<id>        Obstacles/Obstacle_<id>
//   Zones/CutSceneZone  Zones/DeathZone
//   Cameras/camGame (tagged MainCamera)  Cameras/vitrualCamera  Cameras/virtualCamera
//   Cameras/dockCam  Cameras/policeCam  timeline (director, child CutSceneCamera)
//   PostVolume  Canvas/MiniMap  Canvas/HUD  Dock/Boat  trafficComponent  Static/...
class BigCityLayout : public engine::Component {
public:
    std::shared_ptr<const CityData> data;
    // The lanes of the city's streets (traffic, police, the guide path).
    std::shared_ptr<const engine::RoadGraph> roadGraph;
    engine::StaticBatchStats staticStats;

    engine::Ref<engine::GameObject> spawManager;
    std::vector<engine::Ref<engine::GameObject>> garaPos;
    std::vector<engine::Ref<engine::GameObject>> doors;
    std::vector<engine::Ref<engine::GameObject>> wordPos;
    engine::Ref<engine::GameObject> girlPos;
    engine::Ref<engine::GameObject> collectItems;
    // Indexed by MissionType value (0 None and 1 CatchRob stay empty).
    std::vector<engine::Ref<engine::GameObject>> suggestMission;
    engine::Ref<engine::Camera> camGame;
    std::map<std::string, engine::Ref<engine::GameObject>> cameras;
    engine::Ref<engine::PlayableDirector> timeline;
    std::shared_ptr<engine::TimelineAsset> playableDemoCar, playableDock, playableWanted;
    engine::Ref<engine::Volume> volume;
    engine::Ref<engine::Minimap> miniMap;
    engine::Ref<engine::GameObject> hudSlot;
    // The city traffic on the road graph; its object ("trafficComponent") stays off until the
    // bike is placed and its player transform set.
    engine::Ref<engine::TrafficSystem> traffic;
    engine::Ref<engine::GameObject> bike;

    static BigCityLayout* Current();
};

// Builds the city into the scene being loaded; null (logged) when the data is unusable.
engine::GameObject* BuildBigCity(const CityData& city);

// What places the rideable bike once the city is built. The default spawns bike 0 at the
// file's start point under a chase camera, binds the minimap and the traffic to it and switches
// the traffic on; the city controller replaces it.
using BigCityBikePlacer = std::function<void(BigCityLayout& layout)>;
void SetBigCityBikePlacer(BigCityBikePlacer placer);

void RegisterBigCityScene();
