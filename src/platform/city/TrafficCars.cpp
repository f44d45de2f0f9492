#include "platform/city/TrafficCars.h"

#include "platform/city/CarController.h"
#include "platform/city/CarWheel.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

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
    return p;
}

namespace {

GameObject* Part(const char* name, GameObject* parent, const Vector3& pos, const Vector3& size,
                 std::shared_ptr<Material> m, bool collider) {
    GameObject* g = Primitives::Create(PrimitiveType::Cube, name, parent, Color::white(), std::move(m));
    g->transform().SetLocalPosition(pos);
    g->transform().SetLocalScale(size);
    if (collider) g->AddComponent<BoxCollider>();
    return g;
}

}  // namespace

GameObject* BuildTrafficCar(bool police, int paint, const CarPalette& palette, GameObject* parent) {
    const char* tag = police ? "Police" : "Traffic";
    GameObject* car = GameObject::Create(police ? "PoliceCar" : "TrafficCar", parent);
    car->SetTag(tag);
    const auto& bodyPaint = police ? palette.policeBody
                                   : palette.paints[static_cast<size_t>(paint) % palette.paints.size()];
    // The root sits at axle height; the boxes above it keep the centre of mass low.
    GameObject* body = Part("Body", car, {0.0f, 0.3f, 0.0f}, {kCarWidth, 0.7f, kCarLength}, bodyPaint, true);
    GameObject* cabin = Part("Cabin", car, {0.0f, 0.92f, -0.25f}, {1.6f, 0.55f, 2.2f}, palette.glass, true);
    body->SetTag(tag);
    cabin->SetTag(tag);
    const float x = 0.8f, z = 1.4f, y = -0.12f;
    if (police) {
        // A police car drives the traffic in a civilian body and shows its livery, light bar
        // and dark rims only while it chases: two looks over the same colliders, one shown.
        body->GetComponent<MeshRenderer>()->SetEnabled(false);
        GameObject* normal = GameObject::Create("normalModel", car);
        Part("Body", normal, {0.0f, 0.3f, 0.0f}, {kCarWidth, 0.7f, kCarLength},
             palette.paints[static_cast<size_t>(paint) % palette.paints.size()], false);
        GameObject* livery = GameObject::Create("policeModel", car);
        Part("Body", livery, {0.0f, 0.3f, 0.0f}, {kCarWidth, 0.7f, kCarLength}, palette.policeBody, false);
        Part("DoorStripe", livery, {0.0f, 0.32f, 0.0f}, {kCarWidth + 0.02f, 0.3f, 1.9f}, palette.policeDoor, false);
        Part("LightRed", livery, {-0.3f, 1.27f, -0.25f}, {0.5f, 0.15f, 0.3f}, palette.lightRed, false);
        Part("LightBlue", livery, {0.3f, 1.27f, -0.25f}, {0.5f, 0.15f, 0.3f}, palette.lightBlue, false);
        livery->SetActive(false);
        GameObject* rimsNormal = GameObject::Create("wheelNormal", car);
        GameObject* rimsPolice = GameObject::Create("wheelPolice", car);
        for (float wx : {-x, x})
            for (float wz : {-z, z}) {
                const float side = wx < 0.0f ? -1.0f : 1.0f;
                const Vector3 at{wx + side * 0.14f, y, wz};
                Part("Hub", rimsNormal, at, {0.02f, 0.4f, 0.4f}, palette.policeDoor, false);
                Part("Hub", rimsPolice, at, {0.02f, 0.4f, 0.4f}, palette.policeBody, false);
            }
        rimsPolice->SetActive(false);
    }
    const struct {
        const char* name;
        Vector3 at;
        bool front;
    } wheels[] = {{"WheelFL", {-x, y, z}, true}, {"WheelFR", {x, y, z}, true},
                  {"WheelRL", {-x, y, -z}, false}, {"WheelRR", {x, y, -z}, false}};
    for (const auto& w : wheels) {
        GameObject* pivot = GameObject::Create(w.name, car);
        pivot->transform().SetLocalPosition(w.at);
        auto* cw = pivot->AddComponent<CarWheel>();
        cw->radius = 0.38f;
        cw->suspensionDistance = 0.3f;
        cw->steer = w.front;
        cw->drive = w.front;
        cw->handbrake = !w.front;
        GameObject* tyre = Primitives::Create(PrimitiveType::Cylinder, "Tyre", pivot, Color::white(), palette.tyre);
        tyre->transform().SetLocalScale({0.76f, 0.13f, 0.76f});
        GameObject* model = GameObject::Create("Model", pivot);
        tyre->transform().SetParent(&model->transform(), false);
        tyre->transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, 90.0f));
        cw->model = model;
    }
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(1200.0f);
    rb->SetAngularDrag(0.3f);
    car->AddComponent<CarController>();
    return car;
}

}  // namespace engine
