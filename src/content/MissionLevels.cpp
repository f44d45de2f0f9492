/*
 * Turns the level files into checked levels and answers whether a mission type may be offered.
 * CheckMissionLevels loads the city once, then passes the text of each type through
 * ParseMissionLevels, which tests the JSON's shape, and ValidateMissionLevels, which tests
 * contents and places. Both append to one issue list, and a single issue keeps the whole type out.
 * The results sit in one static Checked record, filled on the first query and refilled when the
 * resource root changes; CheckedMissionLevel hands out pointers into it.
 */
#include "content/MissionLevels.h"

#include <cmath>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "content/CityData.h"
#include "platform/anim/Timeline.h"
#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"
#include "platform/math/Rect.h"

using engine::Vector3;
using nlohmann::json;

// CheckMissionLevels walks this list. A type left out of it gets no entry in the record, so
// MissionLevelsOk answers false for it.
const std::vector<MissionType> kLevelMissionTypes = {MissionType::RopeBank, MissionType::Shipper, MissionType::Rada,
                                                     MissionType::MegaRamp, MissionType::ZigZag};

namespace {

constexpr float kFar = 100000.0f;

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, which a signed char can hold.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Collects issues while reading goes on. Once Fail has run, ok() stays false for the rest of the
// document, so later good items cannot hide an earlier bad one.
class Reader {
public:
    Reader(std::vector<LevelIssue>& issues) : issues_(issues) {}
    void Fail(const std::string& item, const std::string& reason) {
        issues_.push_back({item, reason});
        ok_ = false;
    }
    bool ok() const { return ok_; }

    // The range is tested on the double, before narrowing to float. A value such as 200000 is
    // refused with the same reason as a string, and `out` is left untouched on failure.
    bool Number(const json& j, const std::string& item, float& out) {
        if (!j.is_number() || !std::isfinite(j.get<double>()) || std::fabs(j.get<double>()) > kFar) {
            Fail(item, "is not a number");
            return false;
        }
        out = static_cast<float>(j.get<double>());
        return true;
    }
    bool Vec3(const json& j, const std::string& item, Vector3& out) {
        if (!j.is_array() || j.size() != 3) {
            Fail(item, "is not [x, y, z]");
            return false;
        }
        // Read into a temporary first, so `out` is written only when all three numbers are good.
        float f[3];
        for (size_t i = 0; i < 3; ++i)
            if (!Number(j[i], item, f[i])) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    // {"position": [x, y, z], "yaw": degrees}
    bool Pose(const json& j, const std::string& item, LevelPose& out) {
        if (!j.is_object()) {
            Fail(item, "is not an object");
            return false;
        }
        if (!j.contains("position")) {
            Fail(item, "has no position");
            return false;
        }
        if (!Vec3(j["position"], item + ".position", out.position)) return false;
        // A missing yaw keeps the default of the pose passed in. When yaw is bad the position has
        // already been written, so callers must drop the pose on false.
        if (j.contains("yaw") && !Number(j["yaw"], item + ".yaw", out.yaw)) return false;
        return true;
    }
    // A missing key returns null without an issue, because which lists are required depends on the
    // mission type. The pointer aims into `obj` and lives only as long as the document.
    const json* List(const json& obj, const char* key, const std::string& item) {
        if (!obj.contains(key)) return nullptr;
        const json& a = obj[key];
        if (!a.is_array()) {
            Fail(item + "." + key, "is not a list");
            return nullptr;
        }
        return &a;
    }

private:
    std::vector<LevelIssue>& issues_;
    bool ok_ = true;
};

// Returns false only when the entry is no object. Other faults are recorded in the reader and the
// level is still kept, so one pass reports them all.
bool ParseLevel(Reader& r, const json& j, const std::string& at, MissionLevel& out) {
    if (!j.is_object()) {
        r.Fail(at, "is not an object");
        return false;
    }
    if (!j.contains("id") || !j["id"].is_number_integer()) r.Fail(at, "has no whole-number id");
    else out.id = static_cast<int>(std::clamp<long long>(j["id"].get<long long>(), -1, 1000000));
    if (j.contains("start")) {
        LevelPose p;
        if (r.Pose(j["start"], at + ".start", p)) out.start = p;
    }
    if (j.contains("end")) {
        LevelPose p;
        if (r.Pose(j["end"], at + ".end", p)) out.end = p;
    }
    auto poses = [&](const char* key, std::vector<LevelPose>& list) {
        if (const json* a = r.List(j, key, at))
            for (size_t i = 0; i < a->size(); ++i) {
                LevelPose p;
                // A bad entry is skipped and the rest are still read. Its index is the one in the
                // file, as in ".police[2]".
                if (r.Pose((*a)[i], at + "." + key + "[" + std::to_string(i) + "]", p)) list.push_back(p);
            }
    };
    poses("checkpoints", out.checkpoints);
    poses("police", out.police);
    if (const json* a = r.List(j, "gates", at))
        for (size_t i = 0; i < a->size(); ++i) {
            const std::string item = at + ".gates[" + std::to_string(i) + "]";
            LevelGate g;
            if (!r.Pose((*a)[i], item, g.pose)) continue;
            if ((*a)[i].contains("width") && !r.Number((*a)[i]["width"], item + ".width", g.width)) continue;
            // Both limits are accepted, and a gate without a width passes with its default of 8.
            if (!(g.width >= 2.0f && g.width <= 60.0f)) {
                r.Fail(item + ".width", "is not between 2 and 60");
                continue;
            }
            out.gates.push_back(g);
        }
    if (const json* a = r.List(j, "ramps", at))
        for (size_t i = 0; i < a->size(); ++i) {
            const std::string item = at + ".ramps[" + std::to_string(i) + "]";
            LevelRamp ramp;
            if (!r.Pose((*a)[i], item, ramp.pose)) continue;
            if ((*a)[i].contains("size") && !r.Vec3((*a)[i]["size"], item + ".size", ramp.size)) continue;
            // These limits are strict: a ramp exactly 0.5 wide is refused. The default size of 6
            // by 2 by 10 lies inside them.
            if (!(ramp.size.x > 0.5f && ramp.size.y > 0.1f && ramp.size.z > 0.5f && ramp.size.x < 100.0f &&
                  ramp.size.y < 60.0f && ramp.size.z < 200.0f)) {
                r.Fail(item + ".size", "is not a ramp's size");
                continue;
            }
            out.ramps.push_back(ramp);
        }
    if (j.contains("intro")) {
        std::string why;
        out.intro = engine::TimelineAsset::FromJson(j["intro"], &why);
        // A missing intro is no issue here; ValidateMissionLevels asks for one where the type
        // needs it.
        if (!out.intro) r.Fail(at + ".intro", why.empty() ? "is not a timeline" : why);
    }
    return true;
}

// The rectangles are ground plans, so their y is the world's z. The edges count as inside, and a
// positive margin widens all four sides.
bool Inside(const engine::Rect& r, float x, float z, float margin = 0.0f) {
    return x >= r.xMin() - margin && x <= r.xMax() + margin && z >= r.yMin() - margin && z <= r.yMax() + margin;
}

float SegmentDistance(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
    const engine::Vector2 d = b - a;
    const float len2 = glm::dot(d, d);
    // Clamping keeps the nearest point on the segment, and the length test avoids dividing by zero
    // when both ends coincide. For a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to 1, so the
    // distance is 5.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    const engine::Vector2 q = a + d * t;
    return std::sqrt(glm::dot(p - q, p - q));
}

bool OnStreet(const CityData& c, float x, float z) {
    for (const CityStreet& s : c.streets)
        if (SegmentDistance(s.a, s.b, {x, z}) <= s.width * 0.5f + 0.5f) return true;
    return false;
}

// Why a point is no place for a level's marker; empty when it is fine.
std::string Misplaced(const CityData& c, const Vector3& p, bool mustBeOnRoadOrGround) {
    if (!Inside(c.ground, p.x, p.z) || Inside(c.water, p.x, p.z)) return "is off the ground (in the water or beyond the edge)";
    if (p.y < -0.5f || p.y > 40.0f) return "floats above or sinks below the ground";
    for (const CityBlock& b : c.blocks)
        for (const CityBuilding& bd : b.buildings)
            if (Inside(bd.rect, p.x, p.z, 0.5f) && p.y < bd.height) return "is inside a building of block " + std::to_string(b.id);
    for (const CityGarage& g : c.garages)
        if (Inside(g.building, p.x, p.z, 0.5f) && p.y < g.height) return "is inside garage " + std::to_string(g.id);
    if (mustBeOnRoadOrGround && !OnStreet(c, p.x, p.z) && !Inside(c.rampPark, p.x, p.z) && !Inside(c.zigzagGround, p.x, p.z))
        return "is not on a road, in the ramp park or on the gate ground";
    return {};
}

// The results of one check, with the resource root they were read from, so that a change of root
// can be noticed.
struct Checked {
    bool checked = false;
    std::filesystem::path root;
    std::map<MissionType, MissionLevelFile> files;
    std::map<MissionType, bool> ok;
};
Checked& State() {
    static Checked s;
    return s;
}

}  // namespace

// Has no extension because it also names the file in issues; CheckMissionLevels adds ".json" for
// loading.
std::string MissionLevelAsset(MissionType type) { return "levels/" + Lower(game_types::Name(type)); }

std::string MissionLevelAddress(MissionType type, int index) {
    return "Levels/" + game_types::Name(type) + "/Level_" + std::to_string(index) + ".prefab";
}

int MissionLevelCount(MissionType type) { return type == MissionType::MegaRamp ? 30 : 10; }

bool ParseMissionLevels(std::string_view text, MissionType type, MissionLevelFile& out, std::vector<LevelIssue>& issues) {
    const std::string file = MissionLevelAsset(type);
    std::string error;
    auto doc = engine::JsonText::Parse(text, &error);
    if (!doc) {
        issues.push_back({file, error.empty() ? "is not valid JSON" : error});
        return false;
    }
    Reader r(issues);
    if (!doc->is_object()) {
        r.Fail(file, "is not an object");
        return false;
    }
    // A wrong type is recorded but reading continues, so the faults of the levels are reported in
    // the same pass.
    if (!doc->contains("type") || !(*doc)["type"].is_string() || (*doc)["type"].get<std::string>() != game_types::Name(type))
        r.Fail(file + ".type", "is not \"" + game_types::Name(type) + "\"");
    out.type = type;
    const json* levels = r.List(*doc, "levels", file);
    if (!levels) {
        // List has already reported a value of the wrong kind, so only a missing key is reported
        // here.
        if (!doc->contains("levels")) r.Fail(file, "has no levels");
        return false;
    }
    for (size_t i = 0; i < levels->size(); ++i) {
        MissionLevel level;
        if (ParseLevel(r, (*levels)[i], game_types::Name(type) + " level " + std::to_string(i), level))
            out.levels.push_back(std::move(level));
    }
    // Looks at this reader's own failures, not at issues the caller's list already held.
    return r.ok();
}

void ValidateMissionLevels(const MissionLevelFile& file, const CityData* city, std::vector<LevelIssue>& issues) {
    const MissionType type = file.type;
    const std::string name = game_types::Name(type);
    auto fail = [&](const std::string& item, const std::string& reason) { issues.push_back({item, reason}); };
    // Too few levels is an issue; extra ones are accepted and checked like the rest.
    if (static_cast<int>(file.levels.size()) < MissionLevelCount(type))
        fail(MissionLevelAsset(type), "holds " + std::to_string(file.levels.size()) + " levels, " +
                                          std::to_string(MissionLevelCount(type)) + " expected");
    for (size_t i = 0; i < file.levels.size(); ++i) {
        const MissionLevel& l = file.levels[i];
        const std::string at = name + " level " + std::to_string(i);
        // Levels are fetched by position in CheckedMissionLevel, so the id has to agree with it.
        if (l.id != static_cast<int>(i)) fail(at, "id " + std::to_string(l.id) + " is not its position");
        if (!l.start) fail(at, "has no start");
        if (!l.end && type != MissionType::RopeBank) fail(at, "has no finish");
        if (type == MissionType::Rada && l.checkpoints.empty()) fail(at, "has an empty checkpoint list");
        if (type == MissionType::ZigZag && l.gates.empty()) fail(at, "has no gates");
        if (type == MissionType::RopeBank && l.police.empty()) fail(at, "has no police spawn points");
        if (type == MissionType::MegaRamp && l.ramps.empty()) fail(at, "has no ramps");
        if ((type == MissionType::MegaRamp || type == MissionType::ZigZag) && !l.intro) fail(at, "has no intro");
        // Without a city the placement tests are skipped, while the tests above still apply.
        if (!city) continue;
        auto place = [&](const std::string& item, const Vector3& p, bool ground) {
            if (std::string why = Misplaced(*city, p, ground); !why.empty()) fail(at + " " + item, why);
        };
        if (l.start) place("start", l.start->position, true);
        if (l.end) place("end", l.end->position, true);
        for (size_t k = 0; k < l.checkpoints.size(); ++k)
            place("checkpoint " + std::to_string(k), l.checkpoints[k].position, true);
        for (size_t k = 0; k < l.police.size(); ++k) place("police " + std::to_string(k), l.police[k].position, true);
        for (size_t k = 0; k < l.gates.size(); ++k) place("gate " + std::to_string(k), l.gates[k].pose.position, true);
        for (size_t k = 0; k < l.ramps.size(); ++k) place("ramp " + std::to_string(k), l.ramps[k].pose.position, true);
    }
}

std::optional<MissionLevelFile> CheckMissionLevelsText(std::string_view text, MissionType type, const CityData* city,
                                                      std::vector<LevelIssue>& issues) {
    MissionLevelFile file;
    // Compared with the count afterwards, so issues the caller already had do not refuse this
    // file.
    const size_t before = issues.size();
    // Contents are judged only when the shape is sound; otherwise a list that failed to parse
    // would be reported again as empty.
    if (ParseMissionLevels(text, type, file, issues)) ValidateMissionLevels(file, city, issues);
    if (issues.size() != before) return std::nullopt;
    return file;
}

void CheckMissionLevels() {
    Checked& s = State();
    // Replacing the record destroys the old levels, so pointers from CheckedMissionLevel must not
    // be kept across a check.
    s = Checked{};
    // Set whatever the outcome, so a failed type is not read again on each query.
    s.checked = true;
    s.root = engine::Resources::Root();
    std::vector<CityIssue> cityIssues;
    std::optional<CityData> city = LoadCity(kCityAsset, &cityIssues);
    for (MissionType type : kLevelMissionTypes) {
        std::vector<LevelIssue> issues;
        std::optional<MissionLevelFile> file;
        if (std::optional<std::string> text = engine::Resources::LoadText(MissionLevelAsset(type) + ".json"))
            file = CheckMissionLevelsText(*text, type, city ? &*city : nullptr, issues);
        else
            issues.push_back({MissionLevelAsset(type), "cannot be read"});
        for (const LevelIssue& i : issues) engine::Debug::LogError("Levels: " + i.item + ": " + i.reason);
        s.ok[type] = file.has_value();
        if (file) s.files[type] = std::move(*file);
        else
            engine::Debug::LogError("Levels: " + game_types::Name(type) + " is not offered (" +
                                    std::to_string(issues.size()) + " problems)");
    }
}

namespace {
// Allows queries before an explicit check.
void EnsureChecked() {
    Checked& s = State();
    if (!s.checked || s.root != engine::Resources::Root()) CheckMissionLevels();
}
}  // namespace

bool MissionLevelsOk(MissionType type) {
    EnsureChecked();
    // find adds no entry for an unlisted type, which operator[] would do.
    auto it = State().ok.find(type);
    return it != State().ok.end() && it->second;
}

const MissionLevel* CheckedMissionLevel(MissionType type, int index) {
    if (!MissionLevelsOk(type)) return nullptr;
    // The entry is present here, since a type is marked ok only when its file is stored.
    const auto& levels = State().files[type].levels;
    if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
    return &levels[static_cast<size_t>(index)];
}
