/*
 * Reads a city from JSON into CityData and gives it out only when no problem was found. ParseCity
 * checks the shape of the document field by field through a Reader, and ValidateCity then checks
 * what the fields mean together: counts, ids, the road graph and where things stand. Both append
 * to a shared list of issues instead of stopping at the first, so one run reports as much as it
 * can. ValidateCity relies on a clean parse, because after a failed one it would judge default
 * values. LoadCity runs the two steps on an asset and logs the issues, while CheckCityText runs
 * them on text in memory and leaves reporting to the caller.
 */
#include "content/CityData.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/anim/Timeline.h"
#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/city/RoadGraph.h"
#include "platform/core/Log.h"

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using nlohmann::json;

// ValidateCity requires each of these as a key under "cameras". The match is exact, so
// "vitrualCamera" and "virtualCamera" are two separate keys and both must be there. Cameras with
// other names are kept without complaint.
const std::vector<std::string> kCityCameraNames = {"camGame", "vitrualCamera", "virtualCamera", "dockCam",
                                                   "policeCam"};
// Keys that must exist under "cutscenes"; ValidateCity reports each one that is absent.
const std::vector<std::string> kCityCutSceneNames = {"DemoCarFirstOpen", "Dock", "PoliceWanted"};
// The closed set of mission types: ValidateCity wants exactly one marker of each and refuses a
// type not listed here.
const std::vector<std::string> kCityMissionTypes = {"RopeBank", "Shipper", "Rada", "MegaRamp", "ZigZag"};

namespace {

// Coordinates beyond this are taken for a typo, not a place.
constexpr double kFar = 1e5;

// Typed access to JSON values that records problems instead of throwing. The getters accept the
// pointer Field returns, null included: Field has already reported a missing required key, so a
// getter just returns and the fault is listed once. That is what lets the calls be nested as
// r.Int(r.Field(...), ...).
class Reader {
public:
    // Keeps a reference to the caller's list, which must outlive the reader.
    explicit Reader(std::vector<CityIssue>& issues) : issues_(issues) {}
    bool ok() const { return ok_; }
    // The one place that clears ok_; nothing sets it back, so a single failure decides the result
    // of the whole parse.
    void Fail(const std::string& item, const std::string& reason) {
        issues_.push_back({item, reason});
        ok_ = false;
    }

    // `item` is the path of `obj`, and a missing key is reported as "item.key". With required
    // false an absent key gives null silently, but an `obj` that is not an object is still
    // reported. The pointer refers into the document, so it is good only while the document lives.
    const json* Field(const json& obj, const char* key, const std::string& item, bool required = true) {
        if (!obj.is_object()) {
            Fail(item, "is not an object");
            return nullptr;
        }
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(item + "." + key, "is missing");
            return nullptr;
        }
        return &*it;
    }
    // Leaves `out` untouched on failure, so an optional field keeps the default of its struct.
    // Integers are accepted too. A value beyond kFar is refused with the same message: 100000
    // passes, 100001 does not.
    bool Number(const json* j, const std::string& item, float& out) {
        if (!j) return false;
        if (!j->is_number() || !std::isfinite(j->get<double>()) || std::fabs(j->get<double>()) > kFar) {
            Fail(item, "is not a finite number");
            return false;
        }
        out = static_cast<float>(j->get<double>());
        return true;
    }
    // Refuses a number that the JSON library stores as floating point, even when its value is
    // whole.
    bool Int(const json* j, const std::string& item, int& out) {
        if (!j) return false;
        if (!j->is_number_integer()) {
            Fail(item, "is not a whole number");
            return false;
        }
        // Read as a wide type first, so that the range test comes before the narrowing to int.
        const auto v = j->get<long long>();
        if (v < -1000000 || v > 1000000) {
            Fail(item, "is out of range");
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    // Wants exactly `n` numbers and reports the list as a whole at the first bad one. Elements
    // before the bad one have already been written to `out` by then, so callers pass a scratch
    // array and copy it only on success.
    bool Floats(const json* j, const std::string& item, float* out, size_t n, const char* shape) {
        if (!j) return false;
        if (!j->is_array() || j->size() != n) {
            Fail(item, std::string("is not ") + shape);
            return false;
        }
        for (size_t i = 0; i < n; ++i) {
            const json& v = (*j)[i];
            if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kFar) {
                Fail(item, std::string("is not ") + shape);
                return false;
            }
            out[i] = static_cast<float>(v.get<double>());
        }
        return true;
    }
    bool Vec3(const json* j, const std::string& item, Vector3& out) {
        float f[3];
        if (!Floats(j, item, f, 3, "[x, y, z]")) return false;
        out = {f[0], f[1], f[2]};
        return true;
    }
    // The second number is a world z, stored in the vector's y. All plan-view code below follows
    // this, including the rects, whose yMin and yMax are z values.
    bool Vec2(const json* j, const std::string& item, Vector2& out) {
        float f[2];
        if (!Floats(j, item, f, 2, "[x, z]")) return false;
        out = {f[0], f[1]};
        return true;
    }
    bool Colour(const json* j, const std::string& item, Color& out) {
        float f[3];
        if (!Floats(j, item, f, 3, "[r, g, b]")) return false;
        // Components outside 0 to 1 are clamped, not refused: [1.5, -0.2, 0.5] becomes (1, 0,
        // 0.5). Alpha is not read from the file and is set to 1.
        for (float& v : f) v = std::clamp(v, 0.0f, 1.0f);
        out = {f[0], f[1], f[2], 1.0f};
        return true;
    }
    // [xMin, zMin, xMax, zMax]
    bool Area(const json* j, const std::string& item, Rect& out) {
        float f[4];
        if (!Floats(j, item, f, 4, "[xMin, zMin, xMax, zMax]")) return false;
        // Equal edges fail as well: [0, 0, 0, 10] is refused because it has no width.
        if (f[2] <= f[0] || f[3] <= f[1]) {
            Fail(item, "has its maximum below its minimum");
            return false;
        }
        out = Rect::MinMaxRect(f[0], f[1], f[2], f[3]);
        return true;
    }
    // The key is required, but an empty list passes; where emptiness matters, ValidateCity checks
    // it.
    const json* Array(const json& obj, const char* key, const std::string& item) {
        const json* a = Field(obj, key, item);
        if (a && !a->is_array()) {
            Fail(item + "." + key, "is not a list");
            return nullptr;
        }
        return a;
    }
    // Gives an empty string for a missing or non-text value, which has been reported by then.
    std::string Text(const json* j, const std::string& item) {
        if (!j) return {};
        if (!j->is_string()) {
            Fail(item, "is not text");
            return {};
        }
        return j->get<std::string>();
    }

private:
    std::vector<CityIssue>& issues_;
    // Kept apart from the list because the list may already hold issues from before this reader.
    bool ok_ = true;
};

// Builds the path of a list element, counting from 0: At("streets", 3) is "streets[3]".
std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// An entry with bad fields is still appended, with defaults in their place. The recorded failure
// makes ParseCity return false, so such a list must not be used.
void ReadPoints(Reader& r, const json& doc, const char* key, std::vector<CityPoint>& out, bool withKind = false) {
    const json* list = r.Array(doc, key, "city");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string item = At(key, i);
        CityPoint p;
        r.Int(r.Field(e, "id", item), item + ".id", p.id);
        r.Vec3(r.Field(e, "position", item), item + ".position", p.position);
        if (const json* y = r.Field(e, "yaw", item, false)) r.Number(y, item + ".yaw", p.yaw);
        if (withKind) p.kind = r.Text(r.Field(e, "kind", item), item + ".kind");
        out.push_back(p);
    }
}

// A null `j` is an absent list: Field has reported it if it was required, and `out` stays as it
// was. Bad elements are reported and left out, so later elements move up.
void ReadIntList(Reader& r, const json* j, const std::string& item, std::vector<int>& out) {
    if (!j) return;
    if (!j->is_array()) {
        r.Fail(item, "is not a list");
        return;
    }
    for (size_t i = 0; i < j->size(); ++i) {
        int v = 0;
        if (r.Int(&(*j)[i], At(item, i), v)) out.push_back(v);
    }
}

// Only the shape is read here; ValidateCity checks that the box has a volume.
void ReadBox(Reader& r, const json* j, const std::string& item, CityBox& out) {
    if (!j) return;
    r.Vec3(r.Field(*j, "center", item), item + ".center", out.center);
    r.Vec3(r.Field(*j, "size", item), item + ".size", out.size);
}

// Fills the typed lanes and junctions. Whether the ids in "next", "in" and "out" refer to anything
// is not checked here; ValidateCity leaves that to the road graph.
void ReadRoads(Reader& r, const json& roads, CityData& c) {
    const json* lanes = r.Array(roads, "lanes", "roads");
    if (lanes)
        for (size_t i = 0; i < lanes->size(); ++i) {
            const json& e = (*lanes)[i];
            const std::string item = At("roads.lanes", i);
            CityLane l;
            r.Int(r.Field(e, "id", item), item + ".id", l.id);
            if (const json* pts = r.Field(e, "points", item)) {
                if (!pts->is_array()) r.Fail(item + ".points", "is not a list");
                else
                    for (size_t k = 0; k < pts->size(); ++k) {
                        Vector3 p;
                        if (r.Vec3(&(*pts)[k], At(item + ".points", k), p)) l.points.push_back(p);
                    }
            }
            // Width, speed limit and "next" may be left out, and the lane then keeps the defaults
            // of CityLane.
            if (const json* w = r.Field(e, "width", item, false)) r.Number(w, item + ".width", l.width);
            if (const json* s = r.Field(e, "speedLimit", item, false)) r.Number(s, item + ".speedLimit", l.speedLimit);
            ReadIntList(r, r.Field(e, "next", item, false), item + ".next", l.next);
            c.lanes.push_back(std::move(l));
        }
    const json* junctions = r.Array(roads, "junctions", "roads");
    if (junctions)
        for (size_t i = 0; i < junctions->size(); ++i) {
            const json& e = (*junctions)[i];
            const std::string item = At("roads.junctions", i);
            CityJunction j;
            r.Int(r.Field(e, "id", item), item + ".id", j.id);
            r.Vec3(r.Field(e, "position", item), item + ".position", j.position);
            ReadIntList(r, r.Field(e, "in", item), item + ".in", j.in);
            ReadIntList(r, r.Field(e, "out", item), item + ".out", j.out);
            c.junctions.push_back(std::move(j));
        }
}

}  // namespace

// Appends to `issues` and returns false if this call found a problem. It carries on after most
// failures to list further ones, so on false `c` is only partly filled.
bool ParseCity(const json& doc, CityData& c, std::vector<CityIssue>& issues) {
    Reader r(issues);
    // Stops at once, since every Field call below would repeat the same complaint.
    if (!doc.is_object()) {
        r.Fail("city", "the file is not a JSON object");
        return false;
    }
    c.name = r.Text(r.Field(doc, "name", "city"), "city.name");
    if (const json* w = r.Field(doc, "world", "city")) {
        Vector2 lo{0.0f}, hi{0.0f};
        // The second read runs only if the first succeeded, so a bad "max" comes to light only
        // once "min" is right.
        if (r.Vec2(r.Field(*w, "min", "world"), "world.min", lo) && r.Vec2(r.Field(*w, "max", "world"), "world.max", hi)) {
            if (hi.x <= lo.x || hi.y <= lo.y) r.Fail("world", "has its maximum below its minimum");
            else c.world = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
        }
    }
    if (const json* g = r.Field(doc, "ground", "city")) r.Area(r.Field(*g, "rect", "ground"), "ground.rect", c.ground);
    if (const json* w = r.Field(doc, "water", "city")) {
        r.Area(r.Field(*w, "rect", "water"), "water.rect", c.water);
        r.Number(r.Field(*w, "level", "water"), "water.level", c.waterLevel);
    }
    // The limit is tested only after a successful read; otherwise a missing size would also have
    // its default judged. The checks below that join a read and a range with && work the same way.
    if (r.Number(r.Field(doc, "chunkSize", "city"), "city.chunkSize", c.chunkSize) && c.chunkSize < 16.0f)
        r.Fail("city.chunkSize", "is below 16");
    // Sky and fog may be absent, and the defaults then stay. A block that is present must be
    // complete, because its inner fields are required.
    if (const json* s = r.Field(doc, "sky", "city", false)) {
        r.Colour(r.Field(*s, "horizon", "sky"), "sky.horizon", c.skyHorizon);
        r.Colour(r.Field(*s, "zenith", "sky"), "sky.zenith", c.skyZenith);
    }
    if (const json* f = r.Field(doc, "fog", "city", false)) {
        r.Colour(r.Field(*f, "color", "fog"), "fog.color", c.fogColor);
        r.Number(r.Field(*f, "start", "fog"), "fog.start", c.fogStart);
        r.Number(r.Field(*f, "end", "fog"), "fog.end", c.fogEnd);
    }
    if (const json* s = r.Field(doc, "spawn", "city")) {
        r.Vec3(r.Field(*s, "position", "spawn"), "spawn.position", c.spawnPosition);
        r.Number(r.Field(*s, "yaw", "spawn"), "spawn.yaw", c.spawnYaw);
    }
    if (const json* streets = r.Array(doc, "streets", "city"))
        for (size_t i = 0; i < streets->size(); ++i) {
            const json& e = (*streets)[i];
            const std::string item = At("streets", i);
            CityStreet s;
            r.Int(r.Field(e, "id", item), item + ".id", s.id);
            r.Vec2(r.Field(e, "a", item), item + ".a", s.a);
            r.Vec2(r.Field(e, "b", item), item + ".b", s.b);
            if (r.Int(r.Field(e, "lanes", item), item + ".lanes", s.lanes) && s.lanes != 2 && s.lanes != 4)
                r.Fail(item + ".lanes", "is neither 2 nor 4");
            if (r.Number(r.Field(e, "width", item), item + ".width", s.width) && s.width <= 0.0f)
                r.Fail(item + ".width", "is not positive");
            if (s.a == s.b) r.Fail(item, "starts where it ends");
            c.streets.push_back(s);
        }
    if (const json* roads = r.Field(doc, "roads", "city")) {
        // The raw JSON is kept beside the typed lanes because ValidateCity loads the road graph
        // from it.
        c.roads = *roads;
        ReadRoads(r, *roads, c);
    }
    if (const json* blocks = r.Array(doc, "blocks", "city"))
        for (size_t i = 0; i < blocks->size(); ++i) {
            const json& e = (*blocks)[i];
            const std::string item = At("blocks", i);
            CityBlock b;
            r.Int(r.Field(e, "id", item), item + ".id", b.id);
            b.kind = r.Text(r.Field(e, "kind", item), item + ".kind");
            r.Area(r.Field(e, "rect", item), item + ".rect", b.rect);
            if (const json* list = r.Array(e, "buildings", item))
                for (size_t k = 0; k < list->size(); ++k) {
                    const json& be = (*list)[k];
                    const std::string bi = At(item + ".buildings", k);
                    CityBuilding bd;
                    r.Area(r.Field(be, "rect", bi), bi + ".rect", bd.rect);
                    if (r.Number(r.Field(be, "height", bi), bi + ".height", bd.height) && bd.height <= 0.0f)
                        r.Fail(bi + ".height", "is not positive");
                    r.Colour(r.Field(be, "color", bi), bi + ".color", bd.color);
                    r.Colour(r.Field(be, "roof", bi), bi + ".roof", bd.roof);
                    b.buildings.push_back(bd);
                }
            c.blocks.push_back(std::move(b));
        }
    if (const json* a = r.Field(doc, "areas", "city")) {
        r.Area(r.Field(*a, "rampPark", "areas"), "areas.rampPark", c.rampPark);
        r.Area(r.Field(*a, "zigzagGround", "areas"), "areas.zigzagGround", c.zigzagGround);
        r.Area(r.Field(*a, "dock", "areas"), "areas.dock", c.dock);
    }
    if (const json* props = r.Array(doc, "props", "city"))
        for (size_t i = 0; i < props->size(); ++i) {
            const json& e = (*props)[i];
            const std::string item = At("props", i);
            CityProp p;
            p.kind = r.Text(r.Field(e, "kind", item), item + ".kind");
            // An empty kind is passed over because Text returns one for a field it has already
            // reported.
            if (!p.kind.empty() && p.kind != "ramp" && p.kind != "box") r.Fail(item + ".kind", "is neither ramp nor box");
            r.Vec3(r.Field(e, "position", item), item + ".position", p.position);
            r.Number(r.Field(e, "yaw", item), item + ".yaw", p.yaw);
            if (r.Vec3(r.Field(e, "size", item), item + ".size", p.size) &&
                (p.size.x <= 0.0f || p.size.y <= 0.0f || p.size.z <= 0.0f))
                r.Fail(item + ".size", "is not positive");
            r.Colour(r.Field(e, "color", item), item + ".color", p.color);
            c.props.push_back(p);
        }
    ReadPoints(r, doc, "boostPads", c.boostPads);
    // Obstacles are the one point list whose entries must carry a "kind".
    ReadPoints(r, doc, "obstacles", c.obstacles, true);
    ReadPoints(r, doc, "letters", c.letters);
    ReadPoints(r, doc, "money", c.money);
    ReadPoints(r, doc, "gems", c.gems);
    ReadPoints(r, doc, "nitro", c.nitro);
    ReadPoints(r, doc, "repair", c.repair);
    ReadPoints(r, doc, "girlSpawns", c.girlSpawns);
    ReadPoints(r, doc, "policeSpawns", c.policeSpawns);
    if (const json* garages = r.Array(doc, "garages", "city"))
        for (size_t i = 0; i < garages->size(); ++i) {
            const json& e = (*garages)[i];
            const std::string item = At("garages", i);
            CityGarage g;
            r.Int(r.Field(e, "id", item), item + ".id", g.id);
            r.Vec3(r.Field(e, "position", item), item + ".position", g.position);
            r.Number(r.Field(e, "yaw", item), item + ".yaw", g.yaw);
            r.Area(r.Field(e, "building", item), item + ".building", g.building);
            if (const json* h = r.Field(e, "height", item, false)) r.Number(h, item + ".height", g.height);
            // An absent or null door is no parse error. It leaves hasDoor as it was, and
            // ValidateCity refuses a garage where that is false.
            if (const json* d = r.Field(e, "door", item, false); d && !d->is_null()) {
                g.hasDoor = true;
                r.Vec3(r.Field(*d, "position", item + ".door"), item + ".door.position", g.doorPosition);
                r.Vec3(r.Field(*d, "size", item + ".door"), item + ".door.size", g.doorSize);
                r.Number(r.Field(*d, "moveY", item + ".door"), item + ".door.moveY", g.moveY);
            }
            c.garages.push_back(g);
        }
    if (const json* missions = r.Array(doc, "missions", "city"))
        for (size_t i = 0; i < missions->size(); ++i) {
            const json& e = (*missions)[i];
            const std::string item = At("missions", i);
            CityMission m;
            r.Int(r.Field(e, "id", item), item + ".id", m.id);
            // Any text is accepted here; ValidateCity compares it with kCityMissionTypes.
            m.type = r.Text(r.Field(e, "type", item), item + ".type");
            r.Vec3(r.Field(e, "position", item), item + ".position", m.position);
            c.missions.push_back(m);
        }
    if (const json* z = r.Field(doc, "zones", "city")) {
        ReadBox(r, r.Field(*z, "dockCutScene", "zones"), "zones.dockCutScene", c.dockCutScene);
        ReadBox(r, r.Field(*z, "deathZone", "zones"), "zones.deathZone", c.deathZone);
    }
    if (const json* cams = r.Field(doc, "cameras", "city")) {
        if (!cams->is_object()) r.Fail("cameras", "is not an object");
        else
            for (auto it = cams->begin(); it != cams->end(); ++it) {
                const std::string item = "cameras." + it.key();
                CityCamera cam;
                r.Vec3(r.Field(it.value(), "position", item), item + ".position", cam.position);
                r.Vec3(r.Field(it.value(), "rotation", item), item + ".rotation", cam.rotation);
                // Both limits are allowed: 1 and 179 pass.
                if (r.Number(r.Field(it.value(), "fov", item), item + ".fov", cam.fov) && (cam.fov < 1.0f || cam.fov > 179.0f))
                    r.Fail(item + ".fov", "is not between 1 and 179");
                c.cameras[it.key()] = cam;
            }
    }
    if (const json* cuts = r.Field(doc, "cutscenes", "city")) {
        if (!cuts->is_object()) r.Fail("cutscenes", "is not an object");
        else
            for (auto it = cuts->begin(); it != cuts->end(); ++it) {
                std::string why;
                // A timeline that cannot be built comes back null with the reason in `why`, and it
                // is then reported under its key and not stored.
                auto asset = engine::TimelineAsset::FromJson(it.value(), &why);
                if (!asset) r.Fail("cutscenes." + it.key(), why);
                else {
                    // A timeline without a name of its own takes its key in the file.
                    if (asset->name.empty()) asset->name = it.key();
                    c.cutscenes[it.key()] = asset;
                }
            }
    }
    // The block must be an object, but its contents are not examined and are handed on as raw
    // JSON.
    if (const json* p = r.Field(doc, "post", "city")) {
        if (!p->is_object()) r.Fail("post", "is not an object");
        else c.post = *p;
    }
    if (const json* m = r.Field(doc, "minimap", "city")) {
        if (r.Int(r.Field(*m, "pixels", "minimap"), "minimap.pixels", c.minimapPixels) &&
            (c.minimapPixels < 64 || c.minimapPixels > 4096))
            r.Fail("minimap.pixels", "is not between 64 and 4096");
        if (r.Number(r.Field(*m, "viewRadius", "minimap"), "minimap.viewRadius", c.minimapViewRadius) &&
            c.minimapViewRadius <= 0.0f)
            r.Fail("minimap.viewRadius", "is not positive");
    }
    return r.ok();
}

namespace {

// All comparisons are strict, so with no margin a point exactly on the edge is outside. A positive
// margin widens the rect on every side: for x from 0 to 10 and margin 0.5, x = 10.4 is inside.
bool Inside(const Rect& r, float x, float z, float margin = 0.0f) {
    return x > r.xMin() - margin && x < r.xMax() + margin && z > r.yMin() - margin && z < r.yMax() + margin;
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // `t` is where the foot of the perpendicular falls along the segment, clamped to its ends.
    // From (0, 0) to (10, 0), the point (5, 3) gives t = 0.5 and distance 3, while (13, 4) gives
    // 1.3, clamped to 1, and distance 5. A segment of no length takes t = 0, which avoids a
    // division by zero and measures to `a`.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vector2 d = p - (a + ab * t);
    return std::sqrt(glm::dot(d, d));
}

// Zero inside the rect and on its edge. For a rect from (0, 0) to (10, 10), the point (13, 14) has
// dx = 3 and dz = 4, so the distance is 5.
float PointToRect(Vector2 p, const Rect& r) {
    const float dx = std::max({r.xMin() - p.x, 0.0f, p.x - r.xMax()});
    const float dz = std::max({r.yMin() - p.y, 0.0f, p.y - r.yMax()});
    return std::sqrt(dx * dx + dz * dz);
}

// Distance between a street's centre line and a footprint (0 when they cross).
float SegmentToRect(Vector2 a, Vector2 b, const Rect& r) {
    // Two segments cross when each has its ends on different sides of the other, judged by the
    // sign of a cross product. A zero counts with the negative side, so a mere touch can be missed
    // here; the corner and end distances then bring the result to about 0.
    auto crosses = [](Vector2 p, Vector2 q, Vector2 u, Vector2 v) {
        auto side = [](Vector2 o, Vector2 x, Vector2 y) { return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x); };
        const float d1 = side(u, v, p), d2 = side(u, v, q), d3 = side(p, q, u), d4 = side(p, q, v);
        return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
    };
    // Needed for a segment lying wholly inside the rect, which crosses none of its edges.
    if (PointToRect(a, r) == 0.0f || PointToRect(b, r) == 0.0f) return 0.0f;
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    // When the two do not meet, the shortest distance is reached at an end of the segment or at a
    // corner of the rect, so these two distances and the four corner distances below are enough.
    float best = std::min(PointToRect(a, r), PointToRect(b, r));
    for (int i = 0; i < 4; ++i) {
        if (crosses(a, b, corners[i], corners[(i + 1) % 4])) return 0.0f;
        best = std::min(best, DistanceToSegment(corners[i], a, b));
    }
    return best;
}

// A named position awaiting the placement checks; mustBeOnRoad adds the test against the streets.
struct Placed {
    std::string item;
    Vector3 position;
    bool mustBeOnRoad;
};

}  // namespace

// Expects a city that ParseCity accepted and does not change it. It returns nothing: callers tell
// success by whether `issues` grew. A `letterSlots` of 0 or less turns off the check on the number
// of letter positions.
void ValidateCity(const CityData& c, int letterSlots, std::vector<CityIssue>& issues) {
    auto fail = [&](const std::string& item, const std::string& reason) { issues.push_back({item, reason}); };

    // Counts the city's users read against.
    if (static_cast<int>(c.money.size()) != kCityMoneyPiles)
        fail("money", "holds " + std::to_string(c.money.size()) + " piles; the pause screen counts " +
                          std::to_string(kCityMoneyPiles));
    if (letterSlots > 0 && static_cast<int>(c.letters.size()) != letterSlots)
        fail("letters", "holds " + std::to_string(c.letters.size()) + " positions; the longest word has " +
                            std::to_string(letterSlots) + " letters");
    for (const std::string& type : kCityMissionTypes) {
        // Counting catches both a missing type and a repeated one; the loop after it catches
        // unknown types. A city that passes both has one marker per listed type and no others.
        const auto n = std::count_if(c.missions.begin(), c.missions.end(),
                                     [&](const CityMission& m) { return m.type == type; });
        if (n != 1) fail("missions", "has " + std::to_string(n) + " markers of type " + type + "; one is needed");
    }
    for (size_t i = 0; i < c.missions.size(); ++i)
        if (std::find(kCityMissionTypes.begin(), kCityMissionTypes.end(), c.missions[i].type) == kCityMissionTypes.end())
            fail(At("missions", i), "has the unknown type '" + c.missions[i].type + "'");
    if (c.garages.empty()) fail("garages", "is empty; the bike needs a garage door to start at");
    for (size_t i = 0; i < c.garages.size(); ++i)
        if (!c.garages[i].hasDoor) fail(At("garages", i), "has no door");
    for (const std::string& name : kCityCameraNames)
        if (!c.cameras.count(name)) fail("cameras." + name, "is missing");
    for (const std::string& name : kCityCutSceneNames)
        if (!c.cutscenes.count(name)) fail("cutscenes." + name, "is missing");
    if (c.girlSpawns.empty()) fail("girlSpawns", "is empty");
    if (c.policeSpawns.empty()) fail("policeSpawns", "is empty");
    if (c.streets.empty()) fail("streets", "is empty");

    // Unique ids per kind.
    auto unique = [&](const std::string& kind, const std::vector<int>& ids) {
        // An id is compared only within its own kind, so money 3 and gem 3 may both exist. Each
        // repeat is reported, so an id used three times gives two issues.
        std::set<int> seen;
        for (int id : ids)
            if (!seen.insert(id).second) fail(kind, "has the id " + std::to_string(id) + " twice");
    };
    // Generic because the lists hold different types that share only an `id` member.
    auto idsOf = [](const auto& list) {
        std::vector<int> ids;
        for (auto& e : list) ids.push_back(e.id);
        return ids;
    };
    unique("money", idsOf(c.money));
    unique("gems", idsOf(c.gems));
    unique("nitro", idsOf(c.nitro));
    unique("repair", idsOf(c.repair));
    unique("letters", idsOf(c.letters));
    unique("missions", idsOf(c.missions));
    unique("boostPads", idsOf(c.boostPads));
    unique("obstacles", idsOf(c.obstacles));
    unique("girlSpawns", idsOf(c.girlSpawns));
    unique("policeSpawns", idsOf(c.policeSpawns));
    unique("garages", idsOf(c.garages));
    unique("blocks", idsOf(c.blocks));
    unique("streets", idsOf(c.streets));
    // Garage ids are the "Gara" preference's indices: 0, 1, 2, ...
    for (size_t i = 0; i < c.garages.size(); ++i)
        if (c.garages[i].id != static_cast<int>(i)) fail(At("garages", i), "has id " + std::to_string(c.garages[i].id) + "; garage ids count up from 0");
    // The id must equal the place in the list, so the order of the letters in the file matters and
    // not just the set of ids.
    for (size_t i = 0; i < c.letters.size(); ++i)
        if (c.letters[i].id != static_cast<int>(i)) fail(At("letters", i), "has id " + std::to_string(c.letters[i].id) + "; letter positions count up from 0");

    // The road graph, as traffic loads it: ids that exist, lanes that can be driven.
    {
        // Loaded only to learn whether it can be; the graph is dropped at the end of this block.
        engine::RoadGraph graph;
        std::string why;
        if (!graph.Load(c.roads, why)) {
            // Splits the message at its first ": " to fit the item and reason of an issue: "lane
            // 4: too short" would become "lane 4" and "too short". Without a colon the whole text
            // is the reason, under "roads".
            const auto colon = why.find(": ");
            if (colon == std::string::npos) fail("roads", why);
            else fail(why.substr(0, colon), why.substr(colon + 2));
        }
    }
    // Buildings stand off the streets.
    auto onStreet = [&](float x, float z, float margin) {
        // Street distances run from the centre line, hence half the width: a street 12 wide
        // reaches 6 to each side, and as far past its ends in a rounded cap.
        for (auto& s : c.streets)
            if (DistanceToSegment({x, z}, s.a, s.b) <= s.width * 0.5f + margin) return true;
        return false;
    };
    auto buildingOnStreet = [&](const Rect& r) {
        // The 0.01 lets a building stand flush with the street despite rounding. At width 12 the
        // limit is 5.99, so a footprint 6 from the centre line passes and one at 5.9 does not. The
        // first street hit is returned, and -1 stands for none.
        for (auto& s : c.streets)
            if (SegmentToRect(s.a, s.b, r) < s.width * 0.5f - 0.01f) return s.id;
        return -1;
    };
    struct Footprint {
        std::string item;
        Rect rect;
        float height;
    };
    std::vector<Footprint> footprints;
    for (auto& b : c.blocks)
        for (size_t k = 0; k < b.buildings.size(); ++k)
            footprints.push_back({"block " + std::to_string(b.id) + " building " + std::to_string(k), b.buildings[k].rect,
                                  b.buildings[k].height});
    // Garages join the block buildings, so they too must keep off the streets and nothing may be
    // placed in them.
    for (auto& g : c.garages) footprints.push_back({"garage " + std::to_string(g.id), g.building, g.height});
    for (auto& f : footprints)
        if (int s = buildingOnStreet(f.rect); s >= 0) fail(f.item, "stands on street " + std::to_string(s));

    // Every placed thing: on reachable ground, none inside a building; spawn points on a road.
    std::vector<Placed> placed;
    auto add = [&](const std::string& kind, const std::vector<CityPoint>& list, bool road) {
        for (auto& p : list) placed.push_back({kind + " " + std::to_string(p.id), p.position, road});
    };
    add("money", c.money, false);
    add("gem", c.gems, false);
    add("nitro", c.nitro, false);
    add("repair", c.repair, false);
    add("letter", c.letters, false);
    add("boostPad", c.boostPads, false);
    add("obstacle", c.obstacles, false);
    add("girlSpawn", c.girlSpawns, true);
    add("policeSpawn", c.policeSpawns, true);
    for (auto& m : c.missions) placed.push_back({"mission " + m.type, m.position, false});
    // This is the garage's own position, not its building. The building is among the footprints,
    // so the point is tested against that as well as for lying on a street.
    for (auto& g : c.garages) placed.push_back({"garage " + std::to_string(g.id), g.position, true});
    placed.push_back({"spawn", c.spawnPosition, true});
    for (const Placed& p : placed) {
        const float x = p.position.x, z = p.position.z;
        // The edge of the ground counts as off it. The remaining checks are skipped for such a
        // point, so it is reported once.
        if (!Inside(c.ground, x, z) || Inside(c.water, x, z)) {
            fail(p.item, "is off the ground (in the water or beyond the edge)");
            continue;
        }
        if (p.position.y < -0.5f || p.position.y > 4.0f) fail(p.item, "floats above or sinks below the ground");
        for (auto& f : footprints)
            if (Inside(f.rect, x, z, 0.5f) && p.position.y < f.height) {
                fail(p.item, "is inside " + f.item);
                // One building is enough to refuse the item, so overlapping footprints do not add
                // further issues.
                break;
            }
        if (p.mustBeOnRoad && !onStreet(x, z, 0.0f)) fail(p.item, "is not on a road");
    }
    // The centre is the middle of the box, so its top is centre plus half the size. With the water
    // at -2 the top may reach -1: centre -6 and height 8 give -2, which passes, while centre -4
    // gives 0 and fails.
    if (c.deathZone.size.x <= 0.0f || c.deathZone.size.y <= 0.0f || c.deathZone.size.z <= 0.0f)
        fail("zones.deathZone", "has no volume");
    else if (c.deathZone.center.y + c.deathZone.size.y * 0.5f > c.waterLevel + 1.0f)
        fail("zones.deathZone", "reaches above the water; it belongs below the quay");
    if (c.dockCutScene.size.x <= 0.0f || c.dockCutScene.size.y <= 0.0f || c.dockCutScene.size.z <= 0.0f)
        fail("zones.dockCutScene", "has no volume");
}

// Returns 0 when the catalogue cannot be read or has no usable word, which makes ValidateCity skip
// the letter count instead of failing the city for it.
int LongestCatalogueWord() {
    auto doc = engine::Resources::LoadJson("catalogue/LetterData");
    if (!doc || !doc->is_object() || !doc->contains("words") || !(*doc)["words"].is_array()) return 0;
    size_t longest = 0;
    // The length of a word is the number of elements in its "letter" list; entries without such a
    // list are passed over.
    for (auto& w : (*doc)["words"])
        if (w.is_object() && w.contains("letter") && w["letter"].is_array()) longest = std::max(longest, w["letter"].size());
    return static_cast<int>(longest);
}

// Logs nothing and adds to `issues`, which may already hold entries from the caller.
std::optional<CityData> CheckCityText(std::string_view text, int letterSlots, std::vector<CityIssue>& issues) {
    std::string why;
    auto doc = engine::JsonText::Parse(text, &why);
    if (!doc) {
        issues.push_back({"city", "the file is not JSON (" + why + ")"});
        return std::nullopt;
    }
    CityData city;
    // Success means that no issue was added since this point, not that the list is empty.
    const size_t before = issues.size();
    if (ParseCity(*doc, city, issues)) ValidateCity(city, letterSlots, issues);
    if (issues.size() != before) return std::nullopt;
    return city;
}

// Returns a city only when there are no issues at all. Each issue is logged, followed by one line
// with the total.
std::optional<CityData> LoadCity(std::string_view asset, std::vector<CityIssue>* issuesOut) {
    std::vector<CityIssue> issues;
    CityData city;
    auto doc = engine::Resources::LoadJson(asset);
    // The branches keep the order: no parse without a document, and no validation or catalogue
    // read unless the parse succeeded.
    if (!doc) issues.push_back({"city", "the file '" + std::string(asset) + "' cannot be read as JSON"});
    else if (ParseCity(*doc, city, issues))
        ValidateCity(city, LongestCatalogueWord(), issues);
    for (auto& i : issues) engine::Debug::LogError("BigCity: " + i.item + ": " + i.reason);
    // Replaces the caller's list, unlike CheckCityText, which appends. It is done before the early
    // return, so the caller gets the issues of a refused city, and an empty list on success.
    if (issuesOut) *issuesOut = issues;
    if (!issues.empty()) {
        engine::Debug::LogError("BigCity: the city file is broken (" + std::to_string(issues.size()) +
                                " problems); the city is not built");
        return std::nullopt;
    }
    return city;
}
