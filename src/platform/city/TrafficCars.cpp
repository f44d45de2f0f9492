#include "platform/city/TrafficCars.h"

#include <functional>

#include <glm/glm.hpp>

#include "platform/city/CarController.h"
#include "platform/city/CarWheel.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {

CarPalette CarPalette::Make() {
    CarPalette p;
    const Color paints[] = {{0.75f, 0.12f, 0.1f, 1}, {0.12f, 0.3f, 0.7f, 1}, {0.9f, 0.75f, 0.15f, 1},
                            {0.85f, 0.85f, 0.82f, 1}, {0.15f, 0.5f, 0.25f, 1}, {0.35f, 0.35f, 0.38f, 1}};
    int i = 0;
    for (const Color& c : paints) p.paints.push_back(Material::Create("CarPaint" + std::to_string(i++), c));
    p.policeBody = Material::Create("PoliceBody", {0.08f, 0.08f, 0.1f, 1});
    p.policeDoor = Material::Create("PoliceDoor", {0.92f, 0.92f, 0.92f, 1});
    p.glass = Material::Create("CarGlass", {0.12f, 0.16f, 0.2f, 1});
    p.tyre = Material::Create("CarTyre", {0.06f, 0.06f, 0.06f, 1});
    p.lightRed = Material::Create("PoliceLightRed", {1.0f, 0.1f, 0.1f, 1});
    p.lightBlue = Material::Create("PoliceLightBlue", {0.1f, 0.3f, 1.0f, 1});
    p.parts = Material::Create("CarParts", Color::white());
    p.meshes = std::make_shared<std::map<std::string, std::shared_ptr<Mesh>>>();
    return p;
}

namespace {

struct Piece {
    PrimitiveType type;
    Vector3 at, size;
    Color color;
    Quaternion rotation = Quat::identity;
};

// Appends the piece's primitive, placed and coloured, to the lists of `out`.
void Append(const Piece& p, SkinnedMesh& out) {
    const auto& m = *Primitives::Get(p.type);
    const int base = static_cast<int>(out.vertices.size());
    for (size_t i = 0; i < m.vertices().size(); ++i) {
        out.vertices.push_back(p.at + p.rotation * (m.vertices()[i] * p.size));
        const Vector3 n = i < m.normals().size() ? m.normals()[i] : Vector3(0, 1, 0);
        out.normals.push_back(glm::normalize(p.rotation * (n / p.size)));
        out.colors.push_back(p.color);
        out.uv.push_back(i < m.uv().size() ? m.uv()[i] : Vector2(0.0f));
    }
    for (int t : m.triangles()) out.triangles.push_back(base + t);
}

// The pieces baked into one mesh in the car's space, each vertex carrying its piece's colour.
std::shared_ptr<Mesh> Merge(const std::string& name, const std::vector<Piece>& pieces) {
    SkinnedMesh lists;
    for (const Piece& p : pieces) Append(p, lists);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(std::move(lists.vertices));
    mesh->SetNormals(std::move(lists.normals));
    mesh->SetColors(std::move(lists.colors));
    mesh->SetUVs(std::move(lists.uv));
    mesh->SetTriangles(std::move(lists.triangles));
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Shared(const CarPalette& palette, const std::string& key,
                             const std::function<std::vector<Piece>()>& pieces) {
    auto& cache = *palette.meshes;
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, Merge(key, pieces())).first;
    return it->second;
}

void Show(GameObject* g, const std::shared_ptr<Mesh>& mesh, const CarPalette& palette) {
    g->AddComponent<MeshFilter>()->sharedMesh = mesh;
    g->AddComponent<MeshRenderer>()->sharedMaterial = palette.parts;
}

// A collider box with no look of its own: the merged mesh draws it.
GameObject* Box(const char* name, GameObject* parent, const Vector3& pos, const Vector3& size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalScale(size);
    g->AddComponent<BoxCollider>();
    return g;
}

const Vector3 kBodyAt{0.0f, 0.3f, 0.0f}, kBodySize{kCarWidth, 0.7f, kCarLength};
const Vector3 kCabinAt{0.0f, 0.92f, -0.25f}, kCabinSize{1.6f, 0.55f, 2.2f};
constexpr float kAxleX = 0.8f, kAxleZ = 1.4f, kAxleY = -0.12f;

Color PaintOf(const std::shared_ptr<Material>& m) { return m ? m->color : Color::white(); }

// A civilian look, or a police car's: body and cabin, and for a police car its hubs (light on
// the civilian paint, dark with the livery) and, with the livery, the door stripe and light bar.
std::vector<Piece> Look(const CarPalette& p, const Color& body, bool police, bool livery) {
    std::vector<Piece> out{{PrimitiveType::Cube, kBodyAt, kBodySize, body},
                           {PrimitiveType::Cube, kCabinAt, kCabinSize, PaintOf(p.glass)}};
    if (livery) {
        out.push_back({PrimitiveType::Cube, {0.0f, 0.32f, 0.0f}, {kCarWidth + 0.02f, 0.3f, 1.9f}, PaintOf(p.policeDoor)});
        out.push_back({PrimitiveType::Cube, {-0.3f, 1.27f, -0.25f}, {0.5f, 0.15f, 0.3f}, PaintOf(p.lightRed)});
        out.push_back({PrimitiveType::Cube, {0.3f, 1.27f, -0.25f}, {0.5f, 0.15f, 0.3f}, PaintOf(p.lightBlue)});
    }
    if (police)
        for (float wx : {-kAxleX, kAxleX})
            for (float wz : {-kAxleZ, kAxleZ}) {
                const float side = wx < 0.0f ? -1.0f : 1.0f;
                out.push_back({PrimitiveType::Cube, {wx + side * 0.14f, kAxleY, wz}, {0.02f, 0.4f, 0.4f},
                               PaintOf(livery ? p.policeBody : p.policeDoor)});
            }
    return out;
}

}  // namespace

GameObject* BuildTrafficCar(bool police, int paint, const CarPalette& palette, GameObject* parent) {
    const char* tag = police ? "Police" : "Traffic";
    GameObject* car = GameObject::Create(police ? "PoliceCar" : "TrafficCar", parent);
    car->SetTag(tag);
    const size_t paintIndex = static_cast<size_t>(paint) % palette.paints.size();
    const Color civil = PaintOf(palette.paints[paintIndex]);
    // The root sits at axle height; the boxes above it keep the centre of mass low.
    GameObject* body = Box("Body", car, kBodyAt, kBodySize);
    GameObject* cabin = Box("Cabin", car, kCabinAt, kCabinSize);
    body->SetTag(tag);
    cabin->SetTag(tag);
    const std::string paintKey = std::to_string(paintIndex);
    if (police) {
        // A police car drives the traffic in a civilian body and shows its livery, light bar
        // and dark rims only while it chases: two looks over the same colliders, one shown. The
        // rims are part of each look, so the rim objects only mark which is which.
        GameObject* normal = GameObject::Create("normalModel", car);
        Show(normal, Shared(palette, "PoliceCivil" + paintKey, [&] { return Look(palette, civil, true, false); }),
             palette);
        GameObject* livery = GameObject::Create("policeModel", car);
        Show(livery,
             Shared(palette, "PoliceLivery", [&] { return Look(palette, PaintOf(palette.policeBody), true, true); }),
             palette);
        livery->SetActive(false);
        GameObject::Create("wheelNormal", car);
        GameObject::Create("wheelPolice", car)->SetActive(false);
    } else {
        GameObject* look = GameObject::Create("Model", car);
        Show(look, Shared(palette, "Civil" + paintKey, [&] { return Look(palette, civil, false, false); }), palette);
    }
    const struct {
        const char* name;
        Vector3 at;
        bool front;
    } wheels[] = {{"WheelFL", {-kAxleX, kAxleY, kAxleZ}, true}, {"WheelFR", {kAxleX, kAxleY, kAxleZ}, true},
                  {"WheelRL", {-kAxleX, kAxleY, -kAxleZ}, false}, {"WheelRR", {kAxleX, kAxleY, -kAxleZ}, false}};
    auto* tyres = GameObject::Create("Tyres", car)->AddComponent<SkinnedMeshRenderer>();
    for (const auto& w : wheels) {
        GameObject* pivot = GameObject::Create(w.name, car);
        pivot->transform().SetLocalPosition(w.at);
        auto* cw = pivot->AddComponent<CarWheel>();
        cw->radius = 0.38f;
        cw->suspensionDistance = 0.3f;
        cw->steer = w.front;
        cw->drive = w.front;
        cw->handbrake = !w.front;
        GameObject* model = GameObject::Create("Model", pivot);
        cw->model = model;
        tyres->bones.push_back(model);
    }
    static const std::shared_ptr<const SkinnedMesh> tyreMesh = [] {
        // Each tyre in its wheel model's space: a cylinder on its side, across the car.
        const Piece tyre{PrimitiveType::Cylinder, Vector3(0.0f), {0.76f, 0.13f, 0.76f}, Color::white(),
                         Quat::Euler(0.0f, 0.0f, 90.0f)};
        auto m = std::make_shared<SkinnedMesh>();
        m->name = "CarTyres";
        for (int bone = 0; bone < 4; ++bone) {
            Append(tyre, *m);
            m->boneOfVertex.resize(m->vertices.size(), bone);
        }
        return m;
    }();
    tyres->SetSharedMesh(tyreMesh);
    tyres->renderer()->sharedMaterial = palette.tyre;
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200.0f);
    rb->SetAngularDrag(0.3f);
    car->AddComponent<CarController>();
    return car;
}

}  // namespace engine
