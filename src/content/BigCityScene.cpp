/*
 * Turns checked city data into a playable scene and records what it builds in a BigCityLayout for
 * other code to use. The city is loaded and checked at start-up and kept, so reloading the scene
 * does not read it again. Geo gathers coloured triangles and CollisionSoup gathers collision
 * triangles; BuildStatic passes both to one batch, which is built after the last piece has gone
 * in. Pickups, doors, obstacles and zones are then placed as separate objects, followed by
 * cameras, canvas, minimap and an inactive traffic system. The bike placer runs last, because it
 * relies on what the layout holds by then. When the city is refused or its roads cannot be loaded,
 * a bare camera is made instead.
 */
#include "content/BigCityScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/TriggerActiveRigid.h"
#include "content/BikeTemplates.h"
#include "platform/anim/CameraRig.h"
#include "platform/anim/Timeline.h"
#include "platform/app/AppHooks.h"
#include "platform/assets/Resources.h"
#include "platform/city/Minimap.h"
#include "platform/city/RoadGraph.h"
#include "platform/city/TrafficSystem.h"
#include "platform/math/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessing.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Points at the layout of the latest build; BuildBigCity sets it early, before the static city and
// the placed things are made.
engine::Ref<BigCityLayout> g_layout;
// Empty unless SetBigCityBikePlacer was called; while it is empty, DefaultBikePlacer is used.
BigCityBikePlacer g_placer;
// The city checked at start-up, reused by every load of the scene (a reload after the death
// zone builds from it without reading the file again).
std::shared_ptr<const CityData> g_checked;
// Tells a city that failed its check from one that was not checked yet, since g_checked is null in
// both cases. Without it every scene load would read a bad file again.
bool g_refused = false;
// The resource root the cached answer belongs to. BuildScene compares it with the current root and
// checks again when they differ.
std::filesystem::path g_checkedRoot;

// ---------------------------------------------------------------- geometry
// Triangles built on the CPU; front faces are those whose (b - a) x (c - a) points along the
// face's normal (the engine's clockwise winding).
class Geo {
public:
    // Callers give the corners in either order: if the winding disagrees with the normal n, b and
    // c are swapped. The normal therefore has to point out of the visible side, or the face ends
    // up turned away. Each triangle gets its own three vertices, which keeps shading flat and
    // colours unblended.
    void Tri(Vector3 a, Vector3 b, Vector3 c, const Vector3& n, const Color& col) {
        if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(b, c);
        const int i = static_cast<int>(v_.size());
        for (const Vector3& p : {a, b, c}) {
            v_.push_back(p);
            n_.push_back(n);
            c_.push_back(col);
        }
        t_.insert(t_.end(), {i, i + 1, i + 2});
    }
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n,
              const Color& col) {
        Vector3 p[4] = {a, b, c, d};
        // Swapping the second and fourth corners reverses the winding while the diagonal from the
        // first to the third stays put, so the two triangles below still cover the same quad. The
        // corners must run around the outline, not criss-cross.
        if (glm::dot(glm::cross(b - a, c - a), n) < 0.0f) std::swap(p[1], p[3]);
        const int i = static_cast<int>(v_.size());
        for (const Vector3& q : p) {
            v_.push_back(q);
            n_.push_back(n);
            c_.push_back(col);
        }
        t_.insert(t_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    // A flat rectangle on the ground between two points (along), `width` across, at height y.
    void Strip(Vector2 a, Vector2 b, float width, float y, const Color& col) {
        const Vector2 d = b - a;
        const float len = std::sqrt(glm::dot(d, d));
        // Two points that coincide give no direction, and dividing by their distance would fill
        // the vertices with invalid numbers, so nothing is added.
        if (len < 1e-4f) return;
        // The direction turned by a quarter and scaled to half the width. A strip running along z
        // with width 8 gets the side vector (4, 0), so its edges lie 4 to either side of the line.
        const Vector2 side = Vector2(d.y, -d.x) / len * (width * 0.5f);
        Quad({a.x - side.x, y, a.y - side.y}, {a.x + side.x, y, a.y + side.y}, {b.x + side.x, y, b.y + side.y},
             {b.x - side.x, y, b.y - side.y}, {0, 1, 0}, col);
    }
    void FlatRect(const Rect& r, float y, const Color& col) {
        Quad({r.xMin(), y, r.yMin()}, {r.xMin(), y, r.yMax()}, {r.xMax(), y, r.yMax()}, {r.xMax(), y, r.yMin()},
             {0, 1, 0}, col);
    }
    // An axis-aligned box turned by yaw about its centre; `bottom` adds the underside.
    void Box(const Vector3& centre, const Vector3& size, float yaw, const Color& col, bool bottom = false,
             const Color* top = nullptr) {
        const engine::Quaternion q = engine::Quat::Euler(0.0f, yaw, 0.0f);
        const Vector3 h = size * 0.5f;
        // Takes corner signs, not distances: P(1, 1, -1) is the corner at +x, +y, -z of the box,
        // turned by yaw and moved to the centre.
        auto P = [&](float x, float y, float z) { return centre + q * Vector3(x * h.x, y * h.y, z * h.z); };
        const Vector3 r = q * Vector3(1, 0, 0), f = q * Vector3(0, 0, 1);
        Quad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), {0, 1, 0}, top ? *top : col);
        // The underside is left out by default, as a box standing on the ground never shows it;
        // pass bottom for things that hang or move above the ground.
        if (bottom) Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), {0, -1, 0}, col);
        // The two x faces are a little darker than the z faces, so the edge between them stays
        // visible under even light.
        Quad(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), r, Shade(col, 0.92f));
        Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), -r, Shade(col, 0.92f));
        Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), f, col);
        Quad(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), -f, col);
    }
    // A ramp: its footprint `size` (x across, z along), rising to size.y towards its forward.
    void Wedge(const Vector3& base, const Vector3& size, float yaw, const Color& col) {
        // Unlike Box, base is not the middle of the volume: it is the centre of the footprint at
        // its lowest level, and the ramp rises from there to base.y + size.y at its +z end.
        const engine::Quaternion q = engine::Quat::Euler(0.0f, yaw, 0.0f);
        const float hx = size.x * 0.5f, hz = size.z * 0.5f, H = size.y;
        auto P = [&](float x, float y, float z) { return base + q * Vector3(x, y, z); };
        const Vector3 a = P(-hx, 0, -hz), b = P(hx, 0, -hz), c = P(hx, H, hz), d = P(-hx, H, hz);
        const Vector3 e = P(hx, 0, hz), g = P(-hx, 0, hz);
        Vector3 slope = glm::normalize(glm::cross(d - a, b - a));
        // The cross product may point either way, and Quad trusts the normal it is given, so it is
        // turned upwards here before use.
        if (slope.y < 0) slope = -slope;
        // The slope in bands of two shades, so its rise reads from the saddle.
        constexpr int kBands = 6;
        for (int i = 0; i < kBands; ++i) {
            const float t0 = static_cast<float>(i) / kBands, t1 = static_cast<float>(i + 1) / kBands;
            // Each band is a slice between two fractions of the way up, for instance band 2 from
            // 2/6 to 3/6. All the slices lie in one plane, so the bands change the colour and not
            // the shape.
            Quad(a + (d - a) * t0, a + (d - a) * t1, b + (c - b) * t1, b + (c - b) * t0, slope,
                 i % 2 ? Shade(col, 1.18f) : col);
        }
        // The upright back and the two triangular sides close the ramp; the underside has no face.
        Quad(e, c, d, g, q * Vector3(0, 0, 1), Shade(col, 0.8f));
        Tri(b, c, e, q * Vector3(1, 0, 0), Shade(col, 0.9f));
        Tri(a, g, d, q * Vector3(-1, 0, 0), Shade(col, 0.9f));
    }
    // Multiplies red, green and blue and leaves alpha alone. Nothing is clamped, so factors above
    // 1, such as the 1.18 of the ramp's light bands, can push a bright channel past 1.
    static Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
    bool empty() const { return v_.empty(); }

    std::shared_ptr<Mesh> Make(const std::string& name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(std::move(v_));
        m->SetNormals(std::move(n_));
        m->SetColors(std::move(c_));
        m->SetTriangles(std::move(t_));
        m->RecalculateBounds();
        // After being moved from, a vector is valid but its contents are unspecified. Clearing all
        // four makes this Geo empty again, and the builders rely on that when they use one Geo for
        // many meshes in a row.
        v_.clear();
        n_.clear();
        c_.clear();
        t_.clear();
        return m;
    }

private:
    std::vector<Vector3> v_, n_;
    std::vector<Color> c_;
    std::vector<int> t_;
};

// Collision triangles gathered for one batch: appended in place, so a city of many buildings
// costs in proportion to them (copying a mesh's arrays for every box made it quadratic).
struct CollisionSoup {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    void Append(const Mesh& m) {
        // Indices in m count from zero, so they are shifted by the number of vertices already
        // gathered, which must be read before the insert. With 24 vertices present, index 2 of the
        // new mesh becomes 26.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), m.vertices().begin(), m.vertices().end());
        for (int idx : m.triangles()) triangles.push_back(base + idx);
    }
    // Hands over everything gathered and leaves the soup empty for reuse, in the same way as
    // Geo::Make.
    Mesh Make() {
        Mesh m;
        m.SetVertices(std::move(vertices));
        m.SetTriangles(std::move(triangles));
        vertices.clear();
        triangles.clear();
        return m;
    }
};

// Collision boxes as triangles (8 corners, 12 triangles).
void CollisionBox(CollisionSoup& m, const Vector3& centre, const Vector3& size, float yaw) {
    const int base = static_cast<int>(m.vertices.size());
    const engine::Quaternion q = engine::Quat::Euler(0.0f, yaw, 0.0f);
    const Vector3 h = size * 0.5f;
    // The bits of i choose the corner: bit 0 is +x, bit 1 is +y and bit 2 is +z, so corner 5
    // (binary 101) is at +x, -y, +z. The index list below depends on this numbering and winds each
    // triangle to face outwards.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(centre + q * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    for (int idx : {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3,
                    7, 5})
        m.triangles.push_back(base + idx);
}

// The corners must be given in order around the outline, as both triangles share the diagonal from
// a to c.
void CollisionQuad(CollisionSoup& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    const int base = static_cast<int>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

const Color kAsphalt{0.24f, 0.25f, 0.27f, 1.0f};
const Color kAsphaltJunction{0.22f, 0.23f, 0.25f, 1.0f};
const Color kPavement{0.64f, 0.63f, 0.6f, 1.0f};
const Color kKerb{0.78f, 0.77f, 0.74f, 1.0f};
const Color kGrass{0.36f, 0.56f, 0.3f, 1.0f};
const Color kPark{0.32f, 0.6f, 0.32f, 1.0f};
const Color kPlaza{0.78f, 0.72f, 0.62f, 1.0f};
const Color kLot{0.4f, 0.41f, 0.43f, 1.0f};
const Color kQuay{0.55f, 0.54f, 0.5f, 1.0f};
const Color kWhite{0.93f, 0.93f, 0.9f, 1.0f};
const Color kYellow{0.95f, 0.78f, 0.2f, 1.0f};
const Color kGlass{0.32f, 0.42f, 0.55f, 1.0f};

// Flat layers are stacked at slightly different heights so that they do not flicker through each
// other: ground at 0, dock apron at 0.01, streets at 0.02, junction squares at 0.022, markings at
// 0.05 and pavement at 0.15. A new layer needs a height of its own.
constexpr float kRoadY = 0.02f;
// How far a garage door's trigger reaches into the street (the spawn point stands 10 out).
constexpr float kDoorTriggerDepth = 5.0f;
constexpr float kMarkY = 0.05f;
constexpr float kPavementY = 0.15f;

// One set is made per city build and passed to the builders. The whole static city uses the city
// material, with its colours coming from the vertices; the unlit marking material is used by the
// boost pads' arrows.
struct Materials {
    std::shared_ptr<engine::Material> city = engine::Material::Create("City");
    std::shared_ptr<engine::Material> marking = engine::Material::Create("Marking");
    Materials() { marking->unlit = true; }
};

engine::Quaternion Yaw(float deg) { return engine::Quat::Euler(0.0f, deg, 0.0f); }

// Positions are city coordinates even when there is a parent: the model under a pickup is given
// the same position as the pickup itself, not zero. The yaw is likewise the full turn, not one
// added to the parent's.
GameObject* Node(const std::string& name, GameObject* parent, const Vector3& pos = Vector3(0.0f), float yaw = 0.0f) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetPositionAndRotation(pos, Yaw(yaw));
    return g;
}

GameObject* Trigger(const std::string& name, GameObject* parent, const Vector3& centre, const Vector3& size,
                    float yaw = 0.0f) {
    GameObject* g = Node(name, parent, centre, yaw);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return g;
}

void AttachMesh(GameObject* g, std::shared_ptr<Mesh> mesh, std::shared_ptr<engine::Material> material) {
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    g->AddComponent<engine::MeshRenderer>()->sharedMaterial = std::move(material);
}

// ---------------------------------------------------------------- the static city
void BuildStreets(const CityData& c, Geo& road, Geo& marks, CollisionSoup& roadCollision) {
    // How far markings stop short of each junction: half the widest street meeting there.
    std::map<std::pair<int, int>, std::pair<float, int>> ends;  // key: rounded x,z -> (widest, count)
    // Rounding to whole units lets street ends that differ by a fraction count as one junction:
    // ends at x 99.7 and 100.2 both become 100. In a Vector2 the y component holds the city's z.
    auto key = [](Vector2 p) { return std::make_pair(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))); };
    // This first pass must see every street before the second one starts, because where a marking
    // stops depends on all the streets that meet at its end.
    for (auto& s : c.streets)
        for (Vector2 p : {s.a, s.b}) {
            auto& e = ends[key(p)];
            e.first = std::max(e.first, s.width);
            e.second++;
        }
    for (auto& s : c.streets) {
        const Vector2 d = s.b - s.a;
        const float len = std::sqrt(glm::dot(d, d));
        const Vector2 u = d / len, side{u.y, -u.x};
        // The surface runs into the junction squares so corners close.
        const auto& ea = ends[key(s.a)];
        const auto& eb = ends[key(s.b)];
        // Markings are pulled back only where three or more ends meet; at a dead end or a plain
        // bend they run to the end. If the widest street at a crossing is 14 wide, the markings
        // stop 7 short of its centre.
        const float ta = ea.second > 2 ? ea.first * 0.5f : 0.0f, tb = eb.second > 2 ? eb.first * 0.5f : 0.0f;
        const Vector2 a = s.a + u * ta, b = s.b - u * tb;
        road.Strip(s.a, s.b, s.width, kRoadY, kAsphalt);
        const float hw = s.width * 0.5f;
        CollisionQuad(roadCollision, {s.a.x - side.x * hw, kRoadY, s.a.y - side.y * hw},
                      {s.a.x + side.x * hw, kRoadY, s.a.y + side.y * hw}, {s.b.x + side.x * hw, kRoadY, s.b.y + side.y * hw},
                      {s.b.x - side.x * hw, kRoadY, s.b.y - side.y * hw});
        // Markings, from junction edge to junction edge.
        const float mlen = glm::length(b - a);
        // Too short for any markings. The surface and its collision were added above, so such a
        // street can still be ridden on.
        if (mlen < 4.0f) continue;
        // Dashes begin 1 unit in, and a dash is drawn only if it ends more than 1 unit before the
        // far end. With a length of 20, dashes of 3 and gaps of 5 they start at 1 and 9; one
        // starting at 17 would reach 20 and is dropped.
        auto dashed = [&](float offset, float w, float dash, float gap, const Color& col) {
            for (float t = 1.0f; t + dash < mlen - 1.0f; t += dash + gap)
                marks.Strip(a + u * t + side * offset, a + u * (t + dash) + side * offset, w, kMarkY, col);
        };
        auto solid = [&](float offset, float w, const Color& col) {
            marks.Strip(a + side * offset, b + side * offset, w, kMarkY, col);
        };
        if (s.lanes == 4) {
            solid(-0.22f, 0.15f, kYellow);
            solid(0.22f, 0.15f, kYellow);
            dashed(3.5f, 0.15f, 3.0f, 6.0f, kWhite);
            dashed(-3.5f, 0.15f, 3.0f, 6.0f, kWhite);
        } else {
            dashed(0.0f, 0.15f, 3.0f, 5.0f, kWhite);
        }
        solid(hw - 0.45f, 0.18f, kWhite);
        solid(-(hw - 0.45f), 0.18f, kWhite);
        // Zebra crossings at real crossings.
        for (int end = 0; end < 2; ++end) {
            const auto& e = end == 0 ? ea : eb;
            // The same limit of three ends as for pulling the markings back, so a crossing is
            // painted only where the lane lines make room for it.
            if (e.second < 3) continue;
            const Vector2 at = end == 0 ? a + u * 2.2f : b - u * 2.2f;
            // Bars are 3 long in the direction of travel and 0.7 wide, repeated every 1.4 across
            // the street. For a width of 8 they are centred at -3, -1.6, -0.2, 1.2 and 2.6, which
            // keeps them off the kerbs.
            for (float o = -hw + 1.0f; o < hw - 0.8f; o += 1.4f)
                marks.Strip(at + side * o - u * 1.5f, at + side * o + u * 1.5f, 0.7f, kMarkY, kWhite);
        }
    }
    // Junction squares.
    for (auto& [k, e] : ends) {
        // A dead end needs no square. Two ends do get one, as it fills the notch that two strips
        // leave at the outside of a bend.
        if (e.second < 2) continue;
        // The square is as wide as the widest street meeting here and is centred on the rounded
        // key, not on the exact street ends.
        const float h = e.first * 0.5f;
        road.FlatRect(Rect::MinMaxRect(k.first - h, k.second - h, k.first + h, k.second + h), kRoadY + 0.002f,
                      kAsphaltJunction);
    }
}

// Adds one city block: its ground first, then its buildings. The seed is passed by reference and
// runs on from block to block, so changing the order of the blocks, or how many random numbers one
// of them draws, changes the trees in every park after it.
void BuildBlock(const CityBlock& b, const CityData& c, engine::StaticBatchBuilder& batch, CollisionSoup& pavementCol,
                CollisionSoup& buildingCol, const Materials& mat, int& seed) {
    Geo g;
    const glm::mat4 identity(1.0f);
    const Rect& r = b.rect;
    // Building, plaza and park blocks stand on a raised slab; ramp parks and zigzag lots stay
    // level with the road, so the bike can ride in without meeting a kerb.
    const bool paved = b.kind == "buildings" || b.kind == "plaza";
    if (paved || b.kind == "park") {
        // Pavement with a kerb: a low slab the bike rides up onto.
        g.Box({r.center().x, kPavementY * 0.5f, r.center().y}, {r.width, kPavementY, r.height}, 0.0f, kKerb, false,
              &kPavement);
        CollisionBox(pavementCol, {r.center().x, kPavementY * 0.5f, r.center().y}, {r.width, kPavementY, r.height}, 0.0f);
    }
    const Rect inner = Rect::MinMaxRect(r.xMin() + 5.0f, r.yMin() + 5.0f, r.xMax() - 5.0f, r.yMax() - 5.0f);
    auto hash = [&]() {
        // One step of a linear congruential generator. The multiplication is done unsigned because
        // overflow there wraps by definition, while signed overflow would be undefined. The upper
        // 15 bits of the state become a value from 0 to 1, both included.
        seed = static_cast<int>((static_cast<unsigned>(seed) * 1103515245u + 12345u) & 0x7fffffffu);
        return static_cast<float>((seed >> 16) & 0x7fff) / 32767.0f;
    };
    if (b.kind == "park" || b.kind == "rampPark") {
        // A park's grass lies just above its slab and leaves a 5 unit border of pavement; a ramp
        // park has no slab, so its grass covers the whole block at road height.
        g.FlatRect(b.kind == "park" ? inner : r, b.kind == "park" ? kPavementY + 0.01f : kRoadY, kPark);
        const int trees = b.kind == "park" ? 14 : 6;
        for (int i = 0; i < trees; ++i) {
            float x = inner.xMin() + 6 + hash() * (inner.width - 12), z = inner.yMin() + 6 + hash() * (inner.height - 12);
            if (b.kind == "rampPark") {
                // Along the park's south and north edges only, clear of the ramps.
                z = (i % 2) ? r.yMin() + 4.0f : r.yMax() - 4.0f;
                // Six trees make three pairs, since i / 2 yields 0, 0, 1, 1, 2, 2. In a park 140
                // wide the pairs stand 20, 70 and 120 from the west edge, with one tree of each
                // pair on the north edge and one on the south.
                x = r.xMin() + 20.0f + (r.width - 40.0f) * (static_cast<float>(i / 2) / 2.0f);
            }
            const float y0 = b.kind == "park" ? kPavementY : 0.0f;
            const float h = 5.0f + hash() * 3.0f;
            g.Box({x, y0 + h * 0.3f, z}, {0.6f, h * 0.6f, 0.6f}, 0.0f, {0.42f, 0.3f, 0.2f, 1.0f});
            const Color leaf{0.18f + hash() * 0.1f, 0.42f + hash() * 0.15f, 0.2f, 1.0f};
            g.Box({x, y0 + h * 0.75f, z}, {3.2f, h * 0.5f, 3.2f}, hash() * 90.0f, leaf);
            // Only the trunk is solid, slightly thicker than it looks; the leaves can be ridden
            // through.
            CollisionBox(buildingCol, {x, y0 + h * 0.3f, z}, {0.8f, h * 0.6f, 0.8f}, 0.0f);
        }
    } else if (b.kind == "plaza") {
        g.FlatRect(inner, kPavementY + 0.01f, kPlaza);
        // A fountain basin in the middle.
        const Color water{0.3f, 0.55f, 0.75f, 1.0f};
        // The centre is 0.4 above the pavement and the height 0.8, so the basin rests on the slab.
        // Water is just the colour of its top face, and the collision below covers the same turned
        // box.
        g.Box({r.center().x, kPavementY + 0.4f, r.center().y}, {18, 0.8f, 18}, 45.0f, {0.7f, 0.7f, 0.72f, 1.0f}, false,
              &water);
        CollisionBox(buildingCol, {r.center().x, kPavementY + 0.4f, r.center().y}, {18, 0.8f, 18}, 45.0f);
    } else if (b.kind == "zigzag") {
        g.FlatRect(r, kRoadY, kLot);
    }
    for (auto& bd : b.buildings) {
        const Rect& f = bd.rect;
        const float base = kPavementY;
        const Vector3 centre{f.center().x, base + bd.height * 0.5f, f.center().y};
        // The whole building collides as one plain box, so the number of windows or floors has no
        // effect on the cost of physics.
        CollisionBox(buildingCol, centre, {f.width, bd.height, f.height}, 0.0f);
        // Each face in strips: piers at the corners, walls between ribbon windows, one per floor
        // (strips rather than panes over the wall, so no pixel is drawn twice).
        const float top = base + bd.height;
        g.FlatRect(f, top, bd.roof);
        // About 4 units are kept free and each floor takes 3.6: a height of 20 gives 4 floors. Low
        // buildings are raised to one floor here, though the check in the loop can still leave
        // them without a window.
        const int floors = std::max(1, static_cast<int>((bd.height - 4.0f) / 3.6f));
        auto facade = [&](Vector3 corner, Vector3 across, float width, const Vector3& n, float shade) {
            const Color wall = Geo::Shade(bd.color, shade), glass = Geo::Shade(kGlass, shade);
            // A corner pier is 1.2 wide at most and never more than a fifth of the face, so narrow
            // faces keep at least three fifths of their width for windows. A face 4 wide gets
            // piers of 0.8.
            const float pier = std::min(1.2f, width * 0.2f);
            auto quad = [&](float u0, float u1, float y0, float y1, const Color& col) {
                g.Quad(corner + across * u0 + Vector3(0, y0, 0), corner + across * u0 + Vector3(0, y1, 0),
                       corner + across * u1 + Vector3(0, y1, 0), corner + across * u1 + Vector3(0, y0, 0), n, col);
            };
            quad(0.0f, pier, base, top, wall);
            quad(width - pier, width, base, top, wall);
            float y = base;
            for (int k = 0; k < floors; ++k) {
                const float y0 = base + 3.0f + k * 3.6f, y1 = y0 + 1.9f;
                // Windows stop when one would come within 0.8 of the roof. For a building 5 high
                // the first window would end at 5.05, above the limit of 4.35, so the face is left
                // as plain wall.
                if (y1 > top - 0.8f) break;
                quad(pier, width - pier, y, y0, wall);
                quad(pier, width - pier, y0, y1, glass);
                // Remembers where the last window ended, so the next piece of wall starts there;
                // after the loop one more piece fills the rest up to the roof, or the full height
                // when there were no windows.
                y = y1;
            }
            quad(pier, width - pier, y, top, wall);
        };
        // The corners are given at height 0 because the strips add absolute heights. All four
        // faces can pass their corners in the same pattern, since Geo::Quad corrects the winding
        // from the normal.
        facade({f.xMin(), 0, f.yMin()}, {1, 0, 0}, f.width, {0, 0, -1}, 1.0f);
        facade({f.xMin(), 0, f.yMax()}, {1, 0, 0}, f.width, {0, 0, 1}, 1.0f);
        facade({f.xMin(), 0, f.yMin()}, {0, 0, 1}, f.height, {-1, 0, 0}, 0.92f);
        facade({f.xMax(), 0, f.yMin()}, {0, 0, 1}, f.height, {1, 0, 0}, 0.92f);
        // Something on the roof of the taller ones.
        if (bd.height > 30.0f)
            g.Box({f.center().x, base + bd.height + 1.5f, f.center().y}, {f.width * 0.3f, 3.0f, f.height * 0.3f}, 0.0f,
                  Geo::Shade(bd.roof, 1.2f));
        // Each building its own mesh, so the batch puts it in the chunk it stands in.
        batch.Add(*g.Make("Building"), identity, mat.city);
    }
    // A block without buildings still has its ground gathered here. In a block with buildings g is
    // already empty, as the first building's mesh took the ground along with it.
    if (!g.empty()) batch.Add(*g.Make("Block"), identity, mat.city);
    (void)c;
}

// Gathers all that never moves into one batch, then builds it under the Static node. Each
// batch.Add takes what Geo holds at that moment, so a mesh must be finished before the next piece
// is drawn into the same Geo.
void BuildStatic(const CityData& c, GameObject* root, const Materials& mat, BigCityLayout& layout) {
    GameObject* stat = Node("Static", root);
    engine::StaticBatchBuilder batch(c.chunkSize);
    const glm::mat4 identity(1.0f);
    Geo g;
    // Ground tiles (chunk-sized, so they cull), the quay wall and the water.
    const float tile = c.chunkSize;
    // Tiles on the far edge are cut to fit: ground from -500 to 500 with tiles of 300 ends in a
    // tile 100 wide. The 0.01 keeps rounding errors from adding a sliver of a tile at the end.
    for (float x = c.ground.xMin(); x < c.ground.xMax() - 0.01f; x += tile)
        for (float z = c.ground.yMin(); z < c.ground.yMax() - 0.01f; z += tile) {
            const Rect t = Rect::MinMaxRect(x, z, std::min(x + tile, c.ground.xMax()), std::min(z + tile, c.ground.yMax()));
            const bool dock = t.Overlaps(c.dock);
            // A tile is drawn as quay when it overlaps the dock and does not start more than 1
            // unit west of it. A tile that straddles the dock's west edge stays grass, and the
            // apron laid over it below covers the dock's part.
            g.FlatRect(t, 0.0f, dock && t.xMin() >= c.dock.xMin() - 1.0f ? kQuay : kGrass);
            batch.Add(*g.Make("Ground"), identity, mat.city);
        }
    // A dock of zero width means the city has none, and the apron is skipped.
    if (c.dock.width > 0.0f) {
        g.FlatRect(c.dock, 0.01f, kQuay);
        batch.Add(*g.Make("DockApron"), identity, mat.city);
    }
    // Works through the water in rows along z, each row adding its piece of quay wall and then its
    // tiles. The wall reaches 2 below the water level, so no gap opens at the waterline.
    for (float z = c.water.yMin(); z < c.water.yMax() - 0.01f; z += tile) {
        const float z1 = std::min(z + tile, c.water.yMax());
        // The quay's face down to the water, then the water itself.
        g.Quad({c.water.xMin(), 0.0f, z}, {c.water.xMin(), 0.0f, z1}, {c.water.xMin(), c.waterLevel - 2.0f, z1},
               {c.water.xMin(), c.waterLevel - 2.0f, z}, {1, 0, 0}, {0.45f, 0.44f, 0.42f, 1.0f});
        batch.Add(*g.Make("QuayWall"), identity, mat.city);
        for (float x = c.water.xMin(); x < c.water.xMax() - 0.01f; x += tile) {
            g.FlatRect(Rect::MinMaxRect(x, z, std::min(x + tile, c.water.xMax()), z1), c.waterLevel,
                       {0.2f, 0.42f, 0.6f, 1.0f});
            batch.Add(*g.Make("WaterTile"), identity, mat.city);
        }
    }
    // Streets, markings, pavements, buildings.
    Geo road, marks;
    CollisionSoup roadCol, pavementCol, buildingCol, propCol;
    BuildStreets(c, road, marks, roadCol);
    batch.Add(*road.Make("Streets"), identity, mat.city);
    // Markings share the city's material: one draw per chunk for all the static city.
    batch.Add(*marks.Make("Markings"), identity, mat.city);
    // A fixed start value, so every build of the same city grows the same trees.
    int seed = 7;
    for (auto& b : c.blocks) BuildBlock(b, c, batch, pavementCol, buildingCol, mat, seed);
    for (auto& gar : c.garages) {
        const Rect& f = gar.building;
        const Vector3 centre{f.center().x, gar.height * 0.5f, f.center().y};
        const Color walls{0.55f, 0.2f, 0.18f, 1.0f}, roof{0.25f, 0.25f, 0.27f, 1.0f};
        // A garage stands on the ground at height 0, not on a raised slab like the block
        // buildings, and its collision is solid all through; the way in is the door trigger placed
        // outside it.
        g.Box(centre, {f.width, gar.height, f.height}, 0.0f, walls, false, &roof);
        CollisionBox(buildingCol, centre, {f.width, gar.height, f.height}, 0.0f);
        batch.Add(*g.Make("Garage"), identity, mat.city);
    }
    for (auto& p : c.props) {
        // The position means different things by kind: for a ramp it is the centre of the
        // footprint at ground level, for anything else the centre of the box.
        if (p.kind == "ramp") {
            g.Wedge(p.position, p.size, p.yaw, p.color);
            // Collision: the same wedge.
            Geo w;
            w.Wedge(p.position, p.size, p.yaw, p.color);
            // The wedge is built a second time because the one in g is about to be given to the
            // batch for drawing. Using the same call keeps the slope that is seen and the slope
            // that is ridden identical.
            propCol.Append(*w.Make("RampCollision"));
        } else {
            // The underside is drawn only when it can be seen, that is when the box starts more
            // than 0.1 above the ground. A box 1 high at y 5 gets one, the same box at y 0.5 does
            // not.
            g.Box(p.position, p.size, p.yaw, p.color, p.position.y - p.size.y * 0.5f > 0.1f);
            CollisionBox(propCol, p.position, p.size, p.yaw);
        }
        batch.Add(*g.Make("Prop"), identity, mat.city);
    }
    // Collisions by chunk: streets and pavements are road, buildings are building.
    batch.AddCollision(roadCol.Make(), identity, kCityRoadLayer, 0.9f);
    batch.AddCollision(pavementCol.Make(), identity, kCityRoadLayer, 0.9f);
    batch.AddCollision(buildingCol.Make(), identity, kCityBuildingLayer, 0.5f);
    // Props go on layer 0, apart from the road and building layers, so tests limited to those
    // layers do not find them.
    batch.AddCollision(propCol.Make(), identity, 0, 0.8f);
    // Has to come after the last Add and AddCollision. The returned counts are kept for the log
    // line at the end of BuildBigCity.
    layout.staticStats = batch.Build(stat, "City");
    // The ground under everything: one box whose top is the ground.
    GameObject* ground = Node("Ground", stat, {c.ground.center().x, -1.0f, c.ground.center().y});
    // Grass tiles, ramp parks, zigzag lots and the dock apron add no collision of their own to the
    // batch; this box is what carries the bike there.
    auto* box = ground->AddComponent<engine::BoxCollider>();
    box->SetSize({c.ground.width, 2.0f, c.ground.height});
    box->SetFriction(0.9f);
}

// ---------------------------------------------------------------- placed things
std::shared_ptr<Mesh> PickupMesh(const std::string& kind) {
    // The models are built around their own origin at ground level, so they can be placed directly
    // at a pickup's position. A kind that matches no branch gives an empty mesh.
    Geo g;
    if (kind == "money") {
        const Color gold{0.98f, 0.8f, 0.2f, 1.0f}, green{0.3f, 0.7f, 0.35f, 1.0f};
        g.Box({0, 0.3f, 0}, {1.6f, 0.6f, 1.0f}, 0.0f, green);
        g.Box({0, 0.8f, 0}, {1.2f, 0.4f, 0.8f}, 15.0f, green);
        g.Box({0.2f, 1.2f, 0}, {0.7f, 0.5f, 0.7f}, 30.0f, gold);
    } else if (kind == "gem") {
        const Color c{0.35f, 0.85f, 0.95f, 1.0f};
        const Vector3 top{0, 2.0f, 0}, bot{0, 0.4f, 0};
        Vector3 ring[4] = {{0.6f, 1.2f, 0}, {0, 1.2f, 0.6f}, {-0.6f, 1.2f, 0}, {0, 1.2f, -0.6f}};
        // Each side of the ring carries one triangle up to the top point and one down to the
        // bottom point, eight faces in all.
        for (int i = 0; i < 4; ++i) {
            const Vector3 a = ring[i], b = ring[(i + 1) % 4];
            // The normals are worked out from the middle of the ring's side, pushed outwards and
            // then up or down. Tri needs them to turn each face outwards, so they decide
            // visibility as well as light.
            const Vector3 n1 = glm::normalize((a + b) * 0.5f - Vector3(0, 1.2f, 0) + Vector3(0, 0.5f, 0));
            const Vector3 n2 = glm::normalize((a + b) * 0.5f - Vector3(0, 1.2f, 0) - Vector3(0, 0.5f, 0));
            g.Tri(top, a, b, n1, c);
            g.Tri(bot, b, a, n2, Geo::Shade(c, 0.8f));
        }
    } else if (kind == "nitro") {
        const Color blue{0.15f, 0.45f, 0.95f, 1.0f}, cap{0.85f, 0.85f, 0.9f, 1.0f};
        g.Box({0, 0.9f, 0}, {0.7f, 1.4f, 0.7f}, 45.0f, blue);
        g.Box({0, 1.75f, 0}, {0.35f, 0.3f, 0.35f}, 45.0f, cap);
    } else if (kind == "repair") {
        const Color green{0.2f, 0.8f, 0.35f, 1.0f};
        g.Box({0, 1.2f, 0}, {0.5f, 1.6f, 0.5f}, 0.0f, green);
        g.Box({0, 1.2f, 0}, {1.6f, 0.5f, 0.5f}, 0.0f, green);
    } else if (kind == "mission") {
        const Color ring{1.0f, 0.75f, 0.1f, 1.0f};
        // Twelve flat pieces make up a ring with an outer radius of 3.5 and an inner one of 2.8; a
        // bar above a small block then floats over its middle.
        for (int i = 0; i < 12; ++i) {
            const float a0 = i / 12.0f * 6.2832f, a1 = (i + 1) / 12.0f * 6.2832f;
            const Vector3 p0{std::cos(a0) * 3.5f, 0.06f, std::sin(a0) * 3.5f}, p1{std::cos(a1) * 3.5f, 0.06f, std::sin(a1) * 3.5f};
            g.Quad(p0 * 0.8f + Vector3(0, 0.0f, 0), p0, p1, p1 * 0.8f, {0, 1, 0}, ring);
        }
        g.Box({0, 3.0f, 0}, {0.5f, 1.6f, 0.5f}, 45.0f, ring);
        g.Box({0, 1.8f, 0}, {0.5f, 0.5f, 0.5f}, 45.0f, ring);
    }
    return g.Make(kind);
}

void PlaceThings(const CityData& c, GameObject* root, const Materials& mat, BigCityLayout& layout) {
    auto pickupMat = engine::Material::Create("Pickup");
    // Pickups: a model and a trigger; what they do is theirs to add.
    GameObject* items = Node("collectItems", root);
    layout.collectItems = items;
    // Every pickup in a group shares one mesh, built once per call. Objects are named prefix plus
    // id, for example Money_3, under a node named after the group.
    auto place = [&](const char* group, const char* prefix, const std::vector<CityPoint>& list, const std::string& kind) {
        GameObject* parent = Node(group, items);
        auto mesh = PickupMesh(kind);
        for (auto& p : list) {
            GameObject* g = Node(std::string(prefix) + "_" + std::to_string(p.id), parent, p.position, p.yaw);
            GameObject* model = Node("item", g, p.position, p.yaw);
            AttachMesh(model, mesh, pickupMat);
            auto* t = g->AddComponent<engine::SphereCollider>();
            // With its centre 1 unit up, the sphere reaches from 0.8 below the pickup's position
            // to 2.8 above it.
            t->SetRadius(1.8f);
            t->SetCenter({0, 1.0f, 0});
            t->SetIsTrigger(true);
        }
    };
    place("Money", "Money", c.money, "money");
    place("Gem", "Gem", c.gems, "gem");
    place("Nitro", "Nitro", c.nitro, "nitro");
    place("FixPoint", "FixPoint", c.repair, "repair");
    {
        GameObject* parent = Node("Mission", items);
        auto mesh = PickupMesh("mission");
        // Seven slots, all empty at first. A mission's slot is 2 plus the place of its type in
        // kCityMissionTypes, so the first type goes to slot 2, and slots 0 and 1 are left null
        // here.
        layout.suggestMission.assign(7, nullptr);
        for (auto& m : c.missions) {
            GameObject* g = Node("Mission_" + m.type, parent, m.position);
            AttachMesh(Node("item", g, m.position), mesh, pickupMat);
            auto* t = g->AddComponent<engine::BoxCollider>();
            t->SetSize({6, 4, 6});
            t->SetCenter({0, 2, 0});
            t->SetIsTrigger(true);
            const auto it = std::find(kCityMissionTypes.begin(), kCityMissionTypes.end(), m.type);
            layout.suggestMission[static_cast<size_t>(2 + (it - kCityMissionTypes.begin()))] = g;
        }
    }

    // Spawn points.
    GameObject* spaw = Node("SpawManager", root);
    layout.spawManager = spaw;
    GameObject* gara = Node("garaPos", spaw);
    GameObject* doors = Node("Doors", root);
    auto doorMat = engine::Material::Create("GarageDoor", {0.85f, 0.82f, 0.72f, 1.0f});
    for (auto& g : c.garages) {
        layout.garaPos.push_back(Node("garaPos_" + std::to_string(g.id), gara, g.position, g.yaw));
        // The door: a trigger in front of the opening and the panel that slides up. It reaches
        // kDoorTriggerDepth into the street, well short of the spawn point in front of it, so a
        // bike placed there does not drive straight back into the garage.
        const float toStreet = g.position.x < g.doorPosition.x ? -1.0f : 1.0f;
        // The street is on the side where the spawn point lies. With the spawn at x 90 and the
        // door at x 100, toStreet is -1, the trigger is centred at 97.5 and covers 95 to 100.
        GameObject* d = Trigger("Door_" + std::to_string(g.id), doors,
                                {g.doorPosition.x + toStreet * kDoorTriggerDepth * 0.5f, 2.5f, g.doorPosition.z},
                                {kDoorTriggerDepth, 5.0f, 10.0f});
        // The panel stands at the door itself, while its parent is moved out into the street; this
        // works because Node takes city coordinates.
        GameObject* panel = Node("door", d, {g.doorPosition.x, g.moveY, g.doorPosition.z});
        Geo geo;
        // Built around the origin so the mesh follows its node, and with an underside, which comes
        // into view when the panel is raised. Each garage has its own door size, hence a mesh per
        // door.
        geo.Box(Vector3(0.0f), g.doorSize, 0.0f, Color::white(), true);
        AttachMesh(panel, geo.Make("door"), doorMat);
        layout.doors.push_back(d);
    }
    GameObject* word = Node("wordPos", spaw);
    for (auto& l : c.letters) layout.wordPos.push_back(Node("wordPos_" + std::to_string(l.id), word, l.position));
    Node("normalPos", spaw);
    GameObject* girl = Node("girlPos", spaw);
    // The node exists from the start so the layout can point to it, but it stays switched off at
    // this stage.
    girl->SetActive(false);
    layout.girlPos = girl;
    GameObject* girls = Node("GirlSpawns", root);
    for (auto& p : c.girlSpawns) Node("GirlSpawn_" + std::to_string(p.id), girls, p.position, p.yaw);
    GameObject* police = Node("PoliceSpawns", root);
    for (auto& p : c.policeSpawns) Node("PoliceSpawn_" + std::to_string(p.id), police, p.position, p.yaw);

    // Boost pads: a painted arrow and a trigger tagged "ArrowSpeed".
    GameObject* pads = Node("ArrowSpeed", root);
    Geo arrow;
    const Color cyan{0.2f, 0.9f, 1.0f, 1.0f};
    // Three chevrons, each made of two triangles, pointing towards the pad's +z. They lie at 0.06,
    // just over the dark backing at 0.045.
    for (int k = 0; k < 3; ++k) {
        const float z = -1.8f + k * 1.6f;
        arrow.Tri({-1.4f, 0.06f, z - 0.6f}, {0.0f, 0.06f, z + 0.6f}, {0.0f, 0.06f, z - 0.1f}, {0, 1, 0}, cyan);
        arrow.Tri({0.0f, 0.06f, z - 0.1f}, {0.0f, 0.06f, z + 0.6f}, {1.4f, 0.06f, z - 0.6f}, {0, 1, 0}, cyan);
    }
    arrow.FlatRect(Rect::MinMaxRect(-1.6f, -2.6f, 1.6f, 2.6f), 0.045f, {0.1f, 0.15f, 0.25f, 1.0f});
    auto arrowMesh = arrow.Make("ArrowSpeed");
    for (auto& p : c.boostPads) {
        // Raised by 1 with a height of 2, the trigger stands on the pad's own level; the painted
        // arrow below goes at the unraised position.
        GameObject* pad = Trigger("ArrowSpeed_" + std::to_string(p.id), pads, p.position + Vector3(0, 1.0f, 0),
                                  {3.2f, 2.0f, 5.2f}, p.yaw);
        pad->SetTag("ArrowSpeed");
        AttachMesh(Node("arrow", pad, p.position, p.yaw), arrowMesh, mat.marking);
    }

    // Obstacles: breakable props tagged "Obstacle".
    GameObject* obst = Node("Obstacles", root);
    auto obstMat = engine::Material::Create("Obstacle");
    // For each kind, the mesh and the size of its collider. One Geo makes them all, which works
    // because Make empties it between kinds.
    std::map<std::string, std::pair<std::shared_ptr<Mesh>, Vector3>> kinds;
    {
        Geo o;
        o.Box({0, 0.45f, 0}, {0.6f, 0.9f, 0.6f}, 0.0f, {1.0f, 0.45f, 0.1f, 1.0f}, true);
        o.Box({0, 0.55f, 0}, {0.64f, 0.15f, 0.64f}, 0.0f, kWhite);
        kinds["cone"] = {o.Make("cone"), {0.6f, 0.9f, 0.6f}};
        o.Box({0, 0.5f, 0}, {2.4f, 1.0f, 0.5f}, 0.0f, {0.9f, 0.15f, 0.12f, 1.0f}, true);
        o.Box({0, 0.75f, 0}, {2.45f, 0.2f, 0.55f}, 0.0f, kWhite);
        kinds["barrier"] = {o.Make("barrier"), {2.4f, 1.0f, 0.5f}};
        o.Box({0, 0.5f, 0}, {1.0f, 1.0f, 1.0f}, 0.0f, {0.7f, 0.5f, 0.28f, 1.0f}, true);
        kinds["crate"] = {o.Make("crate"), {1.0f, 1.0f, 1.0f}};
        o.Box({0, 0.6f, 0}, {0.8f, 1.2f, 0.8f}, 45.0f, {0.2f, 0.45f, 0.75f, 1.0f}, true);
        kinds["barrel"] = {o.Make("barrel"), {0.8f, 1.2f, 0.8f}};
    }
    for (auto& p : c.obstacles) {
        auto it = kinds.find(p.kind);
        // An unknown kind is shown as a crate instead of being dropped.
        if (it == kinds.end()) it = kinds.find("crate");
        GameObject* g = Node("Obstacle_" + std::to_string(p.id), obst, p.position + Vector3(0, kRoadY, 0), p.yaw);
        g->SetTag("Obstacle");
        AttachMesh(g, it->second.first, obstMat);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->SetSize(it->second.second);
        // The prop meshes have their origin at the base, so the collider is lifted by half its
        // height to match: a barrel 1.2 high has its centre at 0.6.
        box->SetCenter({0, it->second.second.y * 0.5f, 0});
        // Dormant until the bike comes near: its zone turns it into a loose body.
        GameObject* zone = Node("Zone", g, p.position + Vector3(0, 1.0f, 0));
        auto* sphere = zone->AddComponent<engine::SphereCollider>();
        sphere->SetRadius(6.0f);
        sphere->SetIsTrigger(true);
        auto* loose = zone->AddComponent<TriggerActiveRigid>();
        loose->target = g;
        // The knock's puff of debris, in the prop's colour, shown once on its first hit; on the
        // prop, not the zone, since the zone goes away on that hit.
        GameObject* fx = Node("ImpactFx", g, p.position + Vector3(0, kRoadY + it->second.second.y * 0.5f, 0));
        fx->transform().SetRotation(engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
        auto* puff = fx->AddComponent<engine::ParticleSystem>();
        puff->loop = false;
        puff->duration = 0.25f;
        // At 80 a second for a quarter of a second this releases about 20 pieces, which stays
        // under the limit of 30 set below.
        puff->emissionRate = 80.0f;
        puff->startLifetime = 0.8f;
        puff->startSpeed = 4.0f;
        puff->startSize = 0.35f;
        puff->coneAngle = 70.0f;
        puff->gravityModifier = 1.0f;
        puff->maxParticles = 30;
        puff->startColor = p.kind == "cone" ? Color{1.0f, 0.55f, 0.2f, 1.0f} : Color{0.75f, 0.7f, 0.62f, 1.0f};
        loose->interactiveGameOjects.emplace_back(fx);
        loose->mass = p.kind == "barrier" ? 25.0f : 8.0f;
        // Called by hand once the target, the effect and the mass are all set, so that it works on
        // the final values.
        loose->OnValidate();
    }

    // Zones.
    GameObject* zones = Node("Zones", root);
    Trigger("CutSceneZone", zones, c.dockCutScene.center, c.dockCutScene.size);
    Trigger("DeathZone", zones, c.deathZone.center, c.deathZone.size);

    // The dock's boat (the Dock cut scene moves it).
    GameObject* dock = Node("Dock", root);
    // Moored at the quay, south of the dock road.
    GameObject* boat = Node("Boat", dock, {c.water.xMin() + 22.0f, c.waterLevel, -110.0f});
    // The boat is an object of its own and not part of the static batch, as batched geometry could
    // not be moved. Its parts are drawn relative to its node, and the node floats at water level.
    Geo hull;
    const Color deck{0.6f, 0.42f, 0.3f, 1.0f};
    hull.Box({0, 1.5f, 0}, {12, 3, 40}, 0.0f, {0.85f, 0.86f, 0.88f, 1.0f}, false, &deck);
    hull.Box({0, 4.5f, -8}, {8, 3, 10}, 0.0f, {0.95f, 0.95f, 0.95f, 1.0f});
    hull.Box({0, 7.0f, -9}, {1.2f, 3, 1.2f}, 0.0f, {0.8f, 0.2f, 0.15f, 1.0f});
    AttachMesh(boat, hull.Make("Boat"), engine::Material::Create("Boat"));
}

// Makes a camera that really renders, unlike MakeView, whose virtual cameras only offer a view for
// the brain to pick.
GameObject* MakeCamera(const std::string& name, GameObject* parent, const CityCamera& cc, float depth) {
    GameObject* g = Node(name, parent, cc.position);
    g->transform().SetRotation(engine::Quat::Euler(cc.rotation));
    auto* cam = g->AddComponent<engine::Camera>();
    cam->fieldOfView = cc.fov;
    cam->depth = depth;
    cam->farClipPlane = 500.0f;
    cam->nearClipPlane = 0.3f;
    return g;
}

// A fixed view of the camera rig: switched on, it outranks the bike's cameras and the brain on
// camGame shows it.
GameObject* MakeView(const std::string& name, GameObject* parent, const CityCamera& cc, int priority) {
    GameObject* g = Node(name, parent, cc.position);
    g->transform().SetRotation(engine::Quat::Euler(cc.rotation));
    auto* v = g->AddComponent<engine::VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = cc.fov;
    return g;
}

// Copies the post-processing settings from the city data into the profile. A section that is
// absent or not an object adds no effect at all; a section without a true "active" flag is added
// but left switched off.
void ApplyPost(const nlohmann::json& post, engine::VolumeProfile& profile) {
    auto num = [](const nlohmann::json& o, const char* k, float def) {
        // A missing, non-numeric or non-finite value falls back to the given default, so a slip in
        // the data changes one setting and does not stop the build.
        return o.contains(k) && o[k].is_number() && std::isfinite(o[k].get<double>()) ? o[k].get<float>() : def;
    };
    auto on = [](const nlohmann::json& o) { return o.contains("active") && o["active"].is_boolean() && o["active"].get<bool>(); };
    if (post.contains("lensDistortion") && post["lensDistortion"].is_object()) {
        auto& o = post["lensDistortion"];
        auto* l = profile.Add<engine::LensDistortion>();
        l->active = on(o);
        l->intensity = num(o, "intensity", 0.0f);
        l->scale = num(o, "scale", 1.0f);
    }
    if (post.contains("chromaticAberration") && post["chromaticAberration"].is_object()) {
        auto& o = post["chromaticAberration"];
        auto* c = profile.Add<engine::ChromaticAberration>();
        c->active = on(o);
        c->intensity = num(o, "intensity", 0.0f);
    }
    if (post.contains("colorAdjustments") && post["colorAdjustments"].is_object()) {
        auto& o = post["colorAdjustments"];
        auto* c = profile.Add<engine::ColorAdjustments>();
        c->active = on(o);
        c->saturation = num(o, "saturation", 0.0f);
        c->contrast = num(o, "contrast", 0.0f);
        c->postExposure = num(o, "postExposure", 0.0f);
        c->hueShift = num(o, "hueShift", 0.0f);
        // The filter is taken only as a list of exactly three numbers; otherwise the effect keeps
        // the colour it was created with. Alpha is fixed at 1.
        if (o.contains("colorFilter") && o["colorFilter"].is_array() && o["colorFilter"].size() == 3) {
            auto& f = o["colorFilter"];
            if (f[0].is_number() && f[1].is_number() && f[2].is_number())
                c->colorFilter = {f[0].get<float>(), f[1].get<float>(), f[2].get<float>(), 1.0f};
        }
    }
    if (post.contains("vignette") && post["vignette"].is_object()) {
        auto& o = post["vignette"];
        auto* v = profile.Add<engine::Vignette>();
        v->active = on(o);
        v->intensity = num(o, "intensity", 0.0f);
        v->smoothness = num(o, "smoothness", 0.2f);
    }
}

// Paints from the bottom up, with later shapes covering earlier ones: water and dock, blocks with
// their buildings, streets, and garages on top.
std::shared_ptr<engine::Texture> PaintMinimap(const CityData& c) {
    engine::MinimapPainter p(c.world, c.minimapPixels, c.minimapPixels, {0.3f, 0.42f, 0.3f, 1.0f});
    p.FillRect(c.water, {0.22f, 0.42f, 0.62f, 1.0f});
    p.FillRect(c.dock, {0.5f, 0.5f, 0.48f, 1.0f});
    for (auto& b : c.blocks) {
        const Color fill = b.kind == "park" || b.kind == "rampPark" ? Color{0.36f, 0.56f, 0.34f, 1.0f}
                           : b.kind == "zigzag"                      ? Color{0.42f, 0.44f, 0.46f, 1.0f}
                                                                     : Color{0.55f, 0.55f, 0.56f, 1.0f};
        p.FillRect(b.rect, fill);
        for (auto& bd : b.buildings) p.FillRect(bd.rect, {0.72f, 0.7f, 0.66f, 1.0f});
    }
    // All the dark outlines are drawn before any street surface. In a single loop, the outline of
    // a later street would cut across the earlier streets it meets.
    for (auto& s : c.streets) p.Line(s.a, s.b, s.width + 2.0f, {0.12f, 0.12f, 0.14f, 1.0f});
    for (auto& s : c.streets)
        p.Line(s.a, s.b, s.width, s.lanes == 4 ? Color{0.98f, 0.86f, 0.45f, 1.0f} : Color{0.95f, 0.95f, 0.93f, 1.0f});
    for (auto& g : c.garages) p.FillRect(g.building, {0.75f, 0.25f, 0.2f, 1.0f});
    return p.Finish();
}

// Spawns the bike and connects the minimap and traffic to it. If no bike comes back, it stops
// early and the traffic stays switched off.
void DefaultBikePlacer(BigCityLayout& layout) {
    const CityData& c = *layout.data;
    GameObject* bike = SpawnBike(0, c.spawnPosition + Vector3(0, kRoadY, 0), c.spawnYaw);
    layout.bike = bike;
    if (!bike) return;
    // The bike's own camera rig drives camGame through its brain.
    engine::Transform* rotator = bike->transform().Find("Rotator");
    // The map follows the bike's Rotator child when there is one and the bike's root otherwise.
    if (layout.miniMap) layout.miniMap->SetFollowTarget(rotator ? rotator->gameObject() : bike);
    if (engine::TrafficSystem* traffic = layout.traffic.Get()) {
        traffic->SetPlayerTransform(&bike->transform());
        traffic->SetPlayerVehicle(bike->GetComponent<engine::Rigidbody>());
        // BuildBigCity leaves traffic inactive; it is switched on only now that it knows the
        // player's transform and body, so it never runs without them.
        traffic->gameObject()->SetActive(true);
    }
}

GameObject* BuildPoliceCutscene(GameObject* parent) {
    GameObject* root = GameObject::Create("policeCutscene", parent);
    auto mat = engine::Material::Create("PoliceActor");
    Geo g;
    const Color body{0.12f, 0.14f, 0.2f, 1.0f}, white{0.95f, 0.95f, 0.95f, 1.0f};
    g.Box({0, 0.75f, 0}, {1.9f, 0.9f, 4.4f}, 0.0f, body, false, &white);
    g.Box({0, 1.45f, -0.2f}, {1.6f, 0.6f, 2.2f}, 0.0f, white);
    g.Box({-0.35f, 1.85f, -0.2f}, {0.5f, 0.2f, 0.3f}, 0.0f, {0.9f, 0.1f, 0.1f, 1.0f});
    g.Box({0.35f, 1.85f, -0.2f}, {0.5f, 0.2f, 0.3f}, 0.0f, {0.1f, 0.3f, 0.95f, 1.0f});
    auto mesh = g.Make("PoliceCar");
    // Both cars share one mesh and are left without a position of their own here.
    for (int i = 0; i < 2; ++i) {
        GameObject* car = GameObject::Create("Police_" + std::to_string(i), root);
        car->SetTag("Police");
        AttachMesh(car, mesh, mat);
    }
    return root;
}

void BuildBroken() {
    // A refused city still gets a camera, so a window shows something rather than nothing.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
}

// Reads the city and stores the outcome, good or bad, together with the resource root it was read
// from. It runs as a start-up step and again from BuildScene when that stored outcome does not
// apply.
void CheckCity() {
    g_checkedRoot = engine::Resources::Root();
    auto city = LoadCity(kCityAsset);
    g_refused = !city;
    g_checked = city ? std::make_shared<const CityData>(std::move(*city)) : nullptr;
}

void BuildScene() {
    // Checks when nothing has been checked so far or when the resource root has changed since. A
    // city already refused under the same root is not read again.
    if ((!g_checked && !g_refused) || g_checkedRoot != engine::Resources::Root()) CheckCity();
    if (!g_checked) {
        engine::Debug::LogError("BigCity: the city is not built (its file failed the check)");
        BuildBroken();
        return;
    }
    if (!BuildBigCity(*g_checked)) BuildBroken();
}

}  // namespace

BigCityLayout* BigCityLayout::Current() { return g_layout.Get(); }

// The given placer replaces DefaultBikePlacer entirely, so it also takes over setting the
// minimap's target and switching on traffic, which is inactive when it is called. It has to be set
// before the scene is built.
void SetBigCityBikePlacer(BigCityBikePlacer placer) { g_placer = std::move(placer); }

GameObject* BuildBigCity(const CityData& c) {
    auto graph = std::make_shared<engine::RoadGraph>();
    // The roads are tried first, before any object is created, so a failure returns null with
    // nothing half built and the caller can put up its fallback camera.
    if (std::string why; !graph->Load(c.roads, why)) {
        engine::Debug::LogError("BigCity: roads: " + why);
        return nullptr;
    }
    Materials mat;
    GameObject* root = GameObject::Create(kBigCitySceneName);
    auto* layout = root->AddComponent<BigCityLayout>();
    g_layout = layout;
    // The layout keeps its own copy, so it stays valid however long the caller's data lives.
    layout->data = std::make_shared<CityData>(c);
    // The layout shares ownership of the graph, because the traffic system below is given only a
    // plain pointer to it.
    layout->roadGraph = graph;

    engine::RenderSettings::skyHorizon = c.skyHorizon;
    engine::RenderSettings::skyZenith = c.skyZenith;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = c.fogColor;
    engine::RenderSettings::fogStartDistance = c.fogStart;
    engine::RenderSettings::fogEndDistance = c.fogEnd;
    engine::RenderSettings::ambientLight = {0.42f, 0.44f, 0.5f, 1.0f};
    GameObject* light = Node("Directional Light", root);
    auto* l = light->AddComponent<engine::Light>();
    l->color = {1.0f, 0.96f, 0.88f, 1.0f};
    l->intensity = 0.85f;
    light->transform().SetRotation(engine::Quat::Euler(52, -35, 0));

    BuildStatic(c, root, mat, *layout);
    PlaceThings(c, root, mat, *layout);

    // Cameras: the city camera and the cut-scene views, which take over when switched on.
    GameObject* cams = Node("Cameras", root);
    GameObject* camGame = MakeCamera("camGame", cams, c.cameras.at("camGame"), 0.0f);
    camGame->SetTag("MainCamera");
    camGame->AddComponent<engine::CameraBrain>();
    layout->camGame = camGame->GetComponent<engine::Camera>();
    layout->cameras["camGame"] = camGame;
    for (const std::string& name : kCityCameraNames) {
        // camGame was made above as a real camera; every other name becomes a virtual view that
        // starts switched off, so the bike's own cameras are in charge until one is enabled.
        if (name == "camGame") continue;
        GameObject* g = MakeView(name, cams, c.cameras.at(name), 50);
        g->SetActive(false);
        layout->cameras[name] = g;
    }
    GameObject* tl = Node("timeline", root);
    auto* director = tl->AddComponent<engine::PlayableDirector>();
    layout->timeline = director;
    // Its priority of 60 beats the 50 of the named views, so a cut scene wins even if one of those
    // is still on.
    GameObject* cutCam = MakeView("CutSceneCamera", tl, c.cameras.at("virtualCamera"), 60);
    cutCam->SetActive(false);
    layout->playableDemoCar = c.cutscenes.at("DemoCarFirstOpen");
    layout->playableDock = c.cutscenes.at("Dock");
    layout->playableWanted = c.cutscenes.at("PoliceWanted");
    // The director starts out with the demo car's cut scene; to play another, its asset is
    // replaced with one of those stored in the layout.
    director->playableAsset = layout->playableDemoCar;
    tl->SetActive(false);

    GameObject* volumeObject = Node("PostVolume", root);
    auto* volume = volumeObject->AddComponent<engine::Volume>();
    ApplyPost(c.post, *volume->sharedProfile);
    layout->volume = volume;

    // The city's canvas: the minimap in the top right corner and the HUD's slot.
    GameObject* canvas = GameObject::Create("Canvas", root);
    engine::RectTransform::Ensure(canvas);
    canvas->AddComponent<engine::Canvas>()->sortingOrder = 0;
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {1920.0f, 1080.0f};
    scaler->matchWidthOrHeight = 1.0f;
    GameObject* hud = GameObject::Create("HUD", canvas);
    engine::RectTransform::Ensure(hud)->StretchToParent();
    layout->hudSlot = hud;
    GameObject* mm = GameObject::Create("MiniMap", canvas);
    auto* rt = engine::RectTransform::Ensure(mm);
    // Anchors and pivot all sit in the top right corner, so the offset of -36 keeps the same
    // margin from both edges whatever the canvas width.
    rt->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rt->pivot = {1.0f, 1.0f};
    rt->sizeDelta = {330.0f, 330.0f};
    rt->anchoredPosition = {-36.0f, -36.0f};
    auto* minimap = mm->AddComponent<engine::Minimap>();
    minimap->SetMap(PaintMinimap(c), c.world);
    minimap->viewRadius = c.minimapViewRadius;
    for (auto& m : c.missions) minimap->AddMarker(m.position, {1.0f, 0.75f, 0.1f, 1.0f}, 18.0f, true);
    for (auto& g : c.garages) minimap->AddMarker(g.position, {0.9f, 0.3f, 0.25f, 1.0f}, 14.0f, false);
    layout->miniMap = minimap;

    // Traffic: the pool drives the city's lanes; police appear near their spawn points. The
    // seed comes from the game's, so a headless run spawns the same cars in the same places.
    GameObject* trafficObject = Node("trafficComponent", root);
    auto* traffic = trafficObject->AddComponent<engine::TrafficSystem>();
    // Setting the lowest bit makes the seed odd, and so never zero.
    traffic->seed = engine::Random::Global().NextUInt() | 1u;
    traffic->SetRoadGraph(layout->roadGraph.get());
    std::vector<Vector3> policeSpawns;
    for (auto& p : c.policeSpawns) policeSpawns.push_back(p.position);
    traffic->SetPoliceSpawnPoints(std::move(policeSpawns));
    trafficObject->SetActive(false);
    layout->traffic = traffic;
    // The minimap shows the police cars out in the city.
    engine::Ref<engine::TrafficSystem> trafficRef = traffic;
    // The callback holds a Ref instead of a raw pointer and checks it on each call. It adds no
    // dots while traffic is switched off, and it skips police cars that are not active in the
    // scene.
    minimap->dotSource = [trafficRef](std::vector<engine::MinimapDot>& dots) {
        engine::TrafficSystem* t = trafficRef.Get();
        if (!t || !t->isActiveAndEnabled()) return;
        for (engine::TrafficVehicle* v : t->vehicles())
            if (v && v->isPolice() && v->gameObject()->activeInHierarchy())
                dots.push_back({v->transform().position(), {0.95f, 0.15f, 0.15f, 1.0f}});
    };

    // Runs after everything else, as a placer may use any part of the layout, such as the traffic
    // and the minimap.
    if (g_placer) g_placer(*layout);
    else DefaultBikePlacer(*layout);
    engine::Debug::Log("BigCity: built " + std::to_string(layout->staticStats.batches) + " static batches and " +
                       std::to_string(layout->staticStats.colliders) + " colliders from " +
                       std::to_string(layout->staticStats.sourceMeshes) + " meshes");
    return root;
}

// The city is checked as a start-up step, so a bad file is noticed before the scene is ever
// opened. The police cars are registered as a template, built on demand under whatever parent is
// given.
void RegisterBigCityScene() {
    engine::SceneManager::Register(kBigCitySceneName, BuildScene);
    engine::AppHooks::AddStartupStep(CheckCity);
    engine::Templates::Register(kPoliceCutsceneTemplate, [](GameObject* parent) { return BuildPoliceCutscene(parent); });
}
