#pragma once
// The "BigCity" layout as the data file holds it (data/city/bigcity.json), the reader that
// turns the file into it, and the validator that refuses a broken city: every problem names
// the item and the reason. The scene builder builds only a city that passed both.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {
class TimelineAsset;
}

// Physics layers of the city: what the girl placer's ray calls road and building.
inline constexpr int kCityRoadLayer = 8;
inline constexpr int kCityBuildingLayer = 9;

inline constexpr const char* kCityAsset = "city/bigcity";
// Money piles the pause screen counts against.
inline constexpr int kCityMoneyPiles = 41;

struct CityIssue {
    std::string item;
    std::string reason;
};

struct CityBox {
    engine::Vector3 center{0.0f};
    engine::Vector3 size{0.0f};
};

// A placed thing: a pickup, a spawn point, a pad or an obstacle.
struct CityPoint {
    int id = 0;
    engine::Vector3 position{0.0f};
    float yaw = 0.0f;
    std::string kind;
};

struct CityBuilding {
    engine::Rect rect;  // x/width along X, y/height along Z
    float height = 0.0f;
    engine::Color color = engine::Color::white();
    engine::Color roof = engine::Color::white();
};

struct CityBlock {
    int id = 0;
    std::string kind;  // buildings, park, plaza, rampPark, zigzag
    engine::Rect rect;
    std::vector<CityBuilding> buildings;
};

struct CityStreet {
    int id = 0;
    engine::Vector2 a{0.0f}, b{0.0f};  // x, z of the junction centres
    int lanes = 2;
    float width = 10.0f;
};

struct CityLane {
    int id = 0;
    std::vector<engine::Vector3> points;
    float width = 3.5f;
    float speedLimit = 12.0f;
    std::vector<int> next;
};

struct CityJunction {
    int id = 0;
    engine::Vector3 position{0.0f};
    std::vector<int> in, out;
};

struct CityProp {
    std::string kind;  // ramp (a wedge rising towards its forward) or box
    engine::Vector3 position{0.0f};
    float yaw = 0.0f;
    engine::Vector3 size{1.0f};
    engine::Color color = engine::Color::white();
};

struct CityGarage {
    int id = 0;
    engine::Vector3 position{0.0f};  // where the bike appears
    float yaw = 0.0f;
    engine::Rect building;
    float height = 7.0f;
    bool hasDoor = false;
    engine::Vector3 doorPosition{0.0f};
    engine::Vector3 doorSize{0.4f, 5.0f, 8.0f};
    float moveY = 2.5f;  // the door's closed world height
};

struct CityMission {
    int id = 0;
    std::string type;  // a MissionType name
    engine::Vector3 position{0.0f};
};

struct CityCamera {
    engine::Vector3 position{0.0f};
    engine::Vector3 rotation{0.0f};  // Euler degrees
    float fov = 60.0f;
};

struct CityData {
    std::string name;
    engine::Rect world, ground, water;
    float waterLevel = -4.0f;
    float chunkSize = 240.0f;
    engine::Color skyHorizon{0.78f, 0.86f, 0.93f, 1.0f}, skyZenith{0.36f, 0.58f, 0.86f, 1.0f};
    engine::Color fogColor{0.78f, 0.86f, 0.93f, 1.0f};
    float fogStart = 180.0f, fogEnd = 520.0f;
    engine::Vector3 spawnPosition{0.0f};
    float spawnYaw = 0.0f;

    std::vector<CityStreet> streets;
    std::vector<CityLane> lanes;
    std::vector<CityJunction> junctions;
    // The "roads" object as it stands: the road graph's own document.
    nlohmann::json roads;

    std::vector<CityBlock> blocks;
    engine::Rect rampPark, zigzagGround, dock;
    std::vector<CityProp> props;

    std::vector<CityPoint> boostPads, obstacles, letters, money, gems, nitro, repair, girlSpawns, policeSpawns;
    std::vector<CityGarage> garages;
    std::vector<CityMission> missions;
    CityBox dockCutScene, deathZone;
    std::map<std::string, CityCamera> cameras;
    std::map<std::string, std::shared_ptr<engine::TimelineAsset>> cutscenes;
    nlohmann::json post;
    int minimapPixels = 1024;
    float minimapViewRadius = 170.0f;
};

// The cameras and cut scenes the city must hold.
extern const std::vector<std::string> kCityCameraNames;
extern const std::vector<std::string> kCityCutSceneNames;
// Mission types with a marker, in `MissionType` order (RopeBank 2 .. ZigZag 6).
extern const std::vector<std::string> kCityMissionTypes;

// Reads the document; false (with issues) when its shape is wrong.
bool ParseCity(const nlohmann::json& doc, CityData& out, std::vector<CityIssue>& issues);
// Checks what the shape cannot: counts, unique ids, lanes that exist, nothing in a building,
// everything on reachable ground. `letterSlots` is the letter count of the longest word.
void ValidateCity(const CityData& city, int letterSlots, std::vector<CityIssue>& issues);
// The letter count of the longest word in the catalogue's letter hunt (0 when unreadable).
int LongestCatalogueWord();
// Reads and checks a city file's text (the loader's entry point for outside bytes); nullopt,
// with the issues, when the text is not JSON, its shape is wrong or it fails the validator.
std::optional<CityData> CheckCityText(std::string_view text, int letterSlots, std::vector<CityIssue>& issues);
// Reads and checks a city asset. Every issue is logged as "BigCity: <item>: <reason>";
// nullopt when there was any.
std::optional<CityData> LoadCity(std::string_view asset, std::vector<CityIssue>* issues = nullptr);
