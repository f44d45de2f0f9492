#pragma once
// The mission levels as data: one file per type under data/levels (start, finish, the time
// trial's checkpoints, the gates, the ramps, the robber's police spawn points and the intro
// timeline of each level), the reader, and the validator that refuses a broken level with the
// level and the reason. The files are checked at start-up; a type with a broken level is not
// offered and its levels are never built.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GameTypes.h"
#include "platform/math/Vector.h"

namespace engine {
class GameObject;
class TimelineAsset;
}  // namespace engine
struct CityData;

struct LevelPose {
    engine::Vector3 position{0.0f};
    float yaw = 0.0f;
};

// A gate: two posts `width` apart across its heading.
struct LevelGate {
    LevelPose pose;
    float width = 8.0f;
};

// A ramp: footprint `size` (x across, z along), rising to size.y toward its heading.
struct LevelRamp {
    LevelPose pose;
    engine::Vector3 size{6.0f, 2.0f, 10.0f};
};

struct MissionLevel {
    int id = 0;
    std::optional<LevelPose> start, end;
    std::vector<LevelPose> checkpoints;
    std::vector<LevelPose> police;
    std::vector<LevelGate> gates;
    std::vector<LevelRamp> ramps;
    std::shared_ptr<engine::TimelineAsset> intro;
};

struct MissionLevelFile {
    MissionType type = MissionType::None;
    std::vector<MissionLevel> levels;
};

struct LevelIssue {
    std::string item;  // "Rada level 3" or the file
    std::string reason;
};

// The types with levels, in `MissionType` order.
extern const std::vector<MissionType> kLevelMissionTypes;
// "levels/ropebank" .. "levels/zigzag".
std::string MissionLevelAsset(MissionType type);
// The template address of level `index` of a type: "Levels/<Type>/Level_<index>.prefab".
std::string MissionLevelAddress(MissionType type, int index);
// The number of levels a type must hold (10, MegaRamp 30).
int MissionLevelCount(MissionType type);

// Reads a level file's document; false (with issues) when its shape is wrong.
bool ParseMissionLevels(std::string_view text, MissionType type, MissionLevelFile& out, std::vector<LevelIssue>& issues);
// Checks what the shape cannot: every level has a start and a finish on open ground of the
// city (in no building), the lists its type needs are not empty, the count is complete.
void ValidateMissionLevels(const MissionLevelFile& file, const CityData* city, std::vector<LevelIssue>& issues);
// Reads and checks a level file's text (the loader's entry point for outside bytes).
std::optional<MissionLevelFile> CheckMissionLevelsText(std::string_view text, MissionType type, const CityData* city,
                                                      std::vector<LevelIssue>& issues);

// Reads and checks every type's file against the city (logged line by line as
// "Levels: <item>: <reason>"); a type that fails is refused until the next check.
void CheckMissionLevels();
// True when a type's levels passed the check at start-up (the offer skips a type without).
bool MissionLevelsOk(MissionType type);
// The checked level, or null.
const MissionLevel* CheckedMissionLevel(MissionType type, int index);

// The level templates, the robber's police car, the bike's guide arrow and the city's mission
// managers.
void RegisterMissionLevels();
engine::GameObject* BuildDirectionArrow(engine::GameObject* parent, float height);
inline constexpr const char* kPoliceAICarTemplate = "City/PoliceAICar.prefab";
class UIGamePlayManager;
// Adds the five mission managers, each on its own inactive object, to a wired city.
void WireMissions(engine::GameObject* cityRoot);
// The HUD's mission timer (`time` and `txtTime`), hidden until a countdown starts.
void BuildMissionTimer(UIGamePlayManager* hud);
