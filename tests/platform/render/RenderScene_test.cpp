/*
 * Checks the parts a scene is drawn from by the numbers they return: meshes and their winding,
 * camera projection and order, material copies, particle counts, PNG bytes and text sizes. Tests
 * that create game objects hold a TestWorld, and the particle tests advance simulated time through
 * it before they count. The camera tests also change the global screen size, which their fixture
 * sets again afterwards. The PNG tests encode known pixels and decode them with the support
 * reader, so writer and reader must agree on row order and channels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/PngWriter.h"
#include "platform/ui/Screen.h"
#include "support/PngRead.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

TEST(Primitives, ClosedShapesFaceOutwardsWithClockwiseFronts) {
    struct Case {
        PrimitiveType type;
        Vector3 extents;
    };
    const Case cases[] = {{PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}},     {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}}, {PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}},
                          {PrimitiveType::Wedge, {0.5f, 0.5f, 0.5f}}};
    for (const Case& c : cases) {
        auto mesh = Primitives::Make(c.type);
        SCOPED_TRACE(mesh->name);
        const auto& v = mesh->vertices();
        const auto& t = mesh->triangles();
        ASSERT_FALSE(t.empty());
        ASSERT_EQ(t.size() % 3, 0u);
        ASSERT_EQ(mesh->normals().size(), v.size());
        // A point inside the solid (the wedge's slope passes through the origin).
        Vector3 centre(0.0f, 0.0f, 0.0f);
        // Averages all vertices. For a convex shape that point lies inside, so an outward face
        // always points away from it.
        for (auto& p : v) centre += p / static_cast<float>(v.size());
        int inward = 0, disagree = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            ASSERT_TRUE(t[i] >= 0 && t[i + 2] < static_cast<int>(v.size()));
            Vector3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
            // With clockwise fronts in the left-handed frame this cross product points at the
            // viewer: (0,0,0), (0,1,0), (1,0,0) gives (0,0,-1), towards a camera on the -Z side.
            Vector3 face = glm::cross(b - a, d - a);
            // A triangle without area has a near-zero cross product, which says nothing about
            // direction and could be counted as wrong by either check below.
            if (glm::length(face) < 1e-7f) continue;  // the poles of a sphere
            if (glm::dot(face, (a + b + d) / 3.0f - centre) <= 0.0f) ++inward;
            // Smooth shapes have normals that differ from the flat face normal, so it is enough
            // that both point to the same side.
            if (glm::dot(face, mesh->normals()[t[i]]) <= 0.0f) ++disagree;
        }
        EXPECT_EQ(inward, 0) << "triangles wound the wrong way";
        EXPECT_EQ(disagree, 0) << "vertex normals against the winding";
        EXPECT_NEAR(mesh->bounds().extents.x, c.extents.x, 1e-4f);
        EXPECT_NEAR(mesh->bounds().extents.y, c.extents.y, 1e-4f);
        EXPECT_NEAR(mesh->bounds().extents.z, c.extents.z, 1e-4f);
    }
}

TEST(Primitives, PlaneFacesUpAndWedgeRisesTowardsForward) {
    auto plane = Primitives::Get(PrimitiveType::Plane);
    for (auto& n : plane->normals()) EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    EXPECT_NEAR(plane->bounds().extents.x, 5.0f, 1e-5f);
    auto wedge = Primitives::Get(PrimitiveType::Wedge);
    // Starts below any z of the wedge, so a mesh without a single high vertex fails the check
    // instead of passing by default.
    float highestBackZ = -1.0f;
    for (auto& p : wedge->vertices())
        if (p.y > 0.4f) highestBackZ = std::max(highestBackZ, p.z);
    EXPECT_NEAR(highestBackZ, 0.5f, 1e-6f);
    for (auto& p : wedge->vertices()) {
        if (p.z < -0.4f) {
            EXPECT_LT(p.y, -0.4f) << "the front edge lies on the ground";
        }
    }
}

TEST(Mesh, RecalculateNormalsFollowsClockwiseWinding) {
    Mesh m;
    // Clockwise as seen from -Z (from a camera looking along +Z).
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // The second triangle names vertex 99 of a mesh with three. It has to add nothing to the
    // normals, yet its indices stay stored, hence the count of 6 below.
    m.SetTriangles({0, 1, 2, 0, 1, 99});
    m.RecalculateNormals();
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-6f);
    EXPECT_EQ(m.triangles().size(), 6u);
    uint64_t v = m.version();
    m.SetColors({Color::black(), Color::black(), Color::black()});
    EXPECT_GT(m.version(), v) << "changes make the renderer upload again";
}

// Fixes the screen at 200 x 100 so the expected points are round numbers: the aspect is 2 and the
// centre is (100, 50). The resolution is global, so TearDown sets 1080 x 1920 for whatever test
// runs next.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(200, 100); }
    void TearDown() override { Screen::SetResolution(1080, 1920); }
    testing_support::TestWorld tw;
};

TEST_F(CameraTest, WorldToScreenPointInTheLeftHandedFrame) {
    auto* go = GameObject::Create("cam");
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 90.0f;
    struct Case {
        Vector3 world;
        Vector3 screen;
    };
    // The 90 degree view is vertical: at depth 10 it reaches 10 up and, at aspect 2, 20 sideways.
    // So x = 10 lands at 100 + 10 / 20 * 100 = 150, and (-20, -10) lands on the origin at the
    // bottom left. The returned z is the distance ahead of the camera.
    const Case ahead[] = {{{0, 0, 10}, {100, 50, 10}}, {{10, 0, 10}, {150, 50, 10}}, {{0, 10, 10}, {100, 100, 10}},
                          {{-20, -10, 10}, {0, 0, 10}}};
    for (const Case& c : ahead) {
        glm::vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, c.screen.z, 1e-3f);
    }
    // Turned to look along +X, the camera's right is -Z.
    go->transform().SetRotation(Quat::Euler(0, 90, 0));
    // Seen from the turned camera this point is 10 ahead and 5 to the right, so it lands right of
    // the centre column at 100.
    glm::vec3 s = cam->WorldToScreenPoint({10, 0, -5});
    EXPECT_GT(s.x, 100.0f);
    EXPECT_NEAR(s.z, 10.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraAndStackingFollowsDepth) {
    auto* a = GameObject::Create("overlay")->AddComponent<Camera>();
    a->depth = 5;
    auto* b = GameObject::Create("Main Camera");
    b->SetTag("MainCamera");
    auto* main = b->AddComponent<Camera>();
    main->depth = -1;
    auto* c = GameObject::Create("mid")->AddComponent<Camera>();
    c->depth = 0;
    EXPECT_EQ(Camera::main(), main);
    // Created in the order 5, -1, 0, the cameras must come back by rising depth.
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], main);
    EXPECT_EQ(all[1], c);
    EXPECT_EQ(all[2], a);
    // The overlay camera was created first but has the greater depth of the two left, so the
    // fallback does not go by lowest depth.
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), a) << "without a tagged camera, the first enabled one";
}

TEST(Materials, OwnMaterialIsACopyTheOthersDoNotSee) {
    testing_support::TestWorld tw;
    auto shared = Material::Create("paint", Color::red());
    auto* r1 = Primitives::Create(PrimitiveType::Cube, "a", nullptr, Color::white(), shared)->GetComponent<MeshRenderer>();
    auto* r2 = Primitives::Create(PrimitiveType::Cube, "b", nullptr, Color::white(), shared)->GetComponent<MeshRenderer>();
    // The first call to material() gives r1 a copy and puts it in r1's own sharedMaterial, which
    // is why the checks below read the new values from there while r2 still holds the original.
    r1->material()->SetColor("_Color", Color::blue());
    r1->material()->SetFloat("_Glossiness", 0.5f);
    EXPECT_EQ(r2->sharedMaterial, shared);
    EXPECT_FLOAT_EQ(shared->color.r, 1.0f);
    EXPECT_FLOAT_EQ(r1->sharedMaterial->color.b, 1.0f);
    EXPECT_EQ(r1->material(), r1->material()) << "one copy per renderer";
    EXPECT_FLOAT_EQ(r1->sharedMaterial->GetFloat("_Glossiness"), 0.5f);
    EXPECT_FALSE(shared->HasProperty("_Glossiness"));
    // Only the material is split off; both cubes go on using one mesh.
    EXPECT_EQ(r1->GetComponent<MeshFilter>()->sharedMesh, r2->GetComponent<MeshFilter>()->sharedMesh);
}

TEST(Particles, EmitsAtItsRateLivesItsLifetimeAndStops) {
    testing_support::TestWorld tw;
    auto* ps = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    ps->emissionRate = 50.0f;
    ps->startLifetime = 0.5f;
    ps->maxParticles = 1000;
    tw.StepFrames(1);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    tw.StepSeconds(1.0);
    // In steady state, rate x lifetime particles are alive.
    EXPECT_NEAR(ps->particleCount(), 25, 3);
    // Stop ends emission but does not need to remove living particles: 0.6 s outlasts the 0.5 s
    // lifetime, so the last ones have died by the next count.
    ps->Stop();
    tw.StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->maxParticles = 10;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 10) << "capped at maxParticles";
}

TEST(Particles, OneShotSystemEndsAfterItsDuration) {
    testing_support::TestWorld tw;
    auto* ps = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.1f;
    ps->emissionRate = 100.0f;
    // Emission lasts 0.2 s and the last particle 0.1 s more, so by 0.5 s the system has both
    // stopped and emptied.
    tw.StepSeconds(0.5);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(Png, EncodesRowsTopFirstWithValidChecksums) {
    // 2 x 2, bottom row first as the GPU gives it: bottom red, green; top blue, white.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    // The last argument says the rows come bottom first, so the writer turns them over: the second
    // input row, blue and white, becomes the top one.
    auto img = testing_support::ReadPng(PngWriter::Encode(2, 2, rgba, true));
    ASSERT_EQ(img.error, "");
    ASSERT_EQ(img.channels, 3);
    int r, g, b;
    img.Rgb(0, 0, r, g, b);
    EXPECT_EQ(b, 255) << "top left is the blue pixel";
    img.Rgb(1, 1, r, g, b);
    EXPECT_EQ(g, 255);
    // Here the rows are kept as given and alpha is written, so the last input pixel stays last and
    // its alpha is byte 3 * 4 + 3 = 15.
    auto withAlpha = testing_support::ReadPng(PngWriter::Encode(2, 2, rgba, false, true));
    ASSERT_EQ(withAlpha.error, "");
    EXPECT_EQ(withAlpha.pixels[15], 128);
    // A 3 x 2 picture needs 24 bytes and gets 16; the writer answers with an empty result.
    EXPECT_TRUE(PngWriter::Encode(3, 2, rgba, true).empty()) << "size mismatch";
}

TEST(Png, LargeImagesSpanSeveralStoredBlocks) {
    // As RGB this is 180,000 bytes of pixels. A stored deflate block holds at most 65,535, so the
    // data needs three.
    const int w = 300, h = 200;
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
    testing_support::TempDir dir;
    // The test does not make the sub folder, so Write has to create it.
    auto path = dir.path() / "sub" / "shot.png";
    ASSERT_TRUE(PngWriter::Write(path, w, h, rgba, false));
    auto img = testing_support::ReadPngFile(path);
    ASSERT_EQ(img.error, "");
    EXPECT_EQ(img.width, w);
    EXPECT_EQ(img.height, h);
    // Compares the green byte of pixel (17, 150), at 3 bytes a pixel in the file and 4 in the
    // source. Row 150 begins after more than 131,070 bytes, past two full blocks.
    EXPECT_EQ(img.pixels[3 * (w * 150 + 17) + 1], rgba[4 * (w * 150 + 17) + 1]);
}

TEST(Fonts, MeasuresLinesAndBoldIsWider) {
    auto font = Font::Load(Font::DefaultRegularPath(), Font::DefaultBoldPath());
    if (!font) GTEST_SKIP() << "DejaVu fonts are not installed";
    Vector2 one = font->Measure("Speed", 20), two = font->Measure("Speed\nkm/h", 20);
    EXPECT_GT(one.x, 30.0f);
    EXPECT_LT(one.x, 80.0f);
    EXPECT_NEAR(two.y, 2.0f * one.y, 1.0f);
    EXPECT_GT(font->Width("MMMM", 20, true), font->Width("MMMM", 20, false));
    // NextCodePoint reads at i and moves it on, so i goes back to 0 before the second string. The
    // bytes C3 A9 join to 0xC0 | 0x29 = 0xE9.
    size_t i = 0;
    EXPECT_EQ(Font::NextCodePoint("\xC3\xA9", i), 0xE9u);
    i = 0;
    EXPECT_EQ(Font::NextCodePoint("\xC3", i), 0xFFFDu) << "a cut sequence";
    // Even a broken sequence moves the index by one, so a loop over cut text still comes to its
    // end.
    EXPECT_EQ(i, 1u);
}

}  // namespace
