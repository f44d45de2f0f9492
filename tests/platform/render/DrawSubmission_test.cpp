// The renderer's savings on submission must not change the picture: a large mesh drawn in
// chunks shows wherever the camera looks, materials drawn in sorted groups keep their own
// switches, and a text laid out once is laid out again when it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/QualitySettings.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/GlDevice.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "support/RenderXvfb.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr const char* kChildFlag = "MOTOMETRO_SUBMISSION_CHILD";

// A flat grid of `cells` x `cells` unit quads centred on the origin, more than enough
// triangles to be chunked.
std::shared_ptr<Mesh> Grid(int cells) {
    std::vector<Vector3> v;
    std::vector<int> t;
    const float h = static_cast<float>(cells) * 0.5f;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const int i = static_cast<int>(v.size());
            const float x0 = static_cast<float>(x) - h, z0 = static_cast<float>(z) - h;
            for (const Vector3& p : {Vector3(x0, 0, z0), Vector3(x0, 0, z0 + 1), Vector3(x0 + 1, 0, z0 + 1),
                                     Vector3(x0 + 1, 0, z0)})
                v.push_back(p);
            t.insert(t.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetNormals(std::vector<Vector3>(v.size(), Vector3(0, 1, 0)));
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<gl::Vertex> Vertices(const Mesh& m) {
    std::vector<gl::Vertex> out;
    for (const auto& p : m.vertices()) out.push_back({p.x, p.y, p.z, 0, 1, 0, 1, 1, 1, 1, 0, 0});
    return out;
}

TEST(MeshChunks, EveryTriangleLandsInOneChunkWhoseSphereHoldsIt) {
    auto mesh = Grid(64);
    const auto verts = Vertices(*mesh);
    std::vector<unsigned> idx(mesh->triangles().begin(), mesh->triangles().end());
    const std::vector<unsigned> before = idx;
    std::vector<gl::MeshChunk> chunks;
    gl::ChunkTriangles(verts, idx, chunks);
    ASSERT_GT(chunks.size(), 16u);
    ASSERT_EQ(idx.size(), before.size());

    using Tri = std::tuple<unsigned, unsigned, unsigned>;
    std::map<Tri, int> original;  // triangle -> its place in the original list
    for (size_t i = 0; i < before.size(); i += 3) original[{before[i], before[i + 1], before[i + 2]}] = static_cast<int>(i);
    std::map<Tri, int> seen;
    int expectFirst = 0;
    for (const auto& c : chunks) {
        EXPECT_EQ(c.firstIndex, expectFirst) << "chunks follow each other through the list";
        expectFirst = c.firstIndex + c.indexCount;
        int lastPlace = -1;
        for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 3) {
            const Tri tri{idx[i], idx[i + 1], idx[i + 2]};
            ASSERT_TRUE(original.count(tri)) << "a triangle not in the mesh";
            EXPECT_GT(original[tri], lastPlace) << "order kept within a chunk";
            lastPlace = original[tri];
            ++seen[tri];
            for (unsigned k : {idx[i], idx[i + 1], idx[i + 2]}) {
                const float dx = verts[k].px - c.centre[0], dy = verts[k].py - c.centre[1], dz = verts[k].pz - c.centre[2];
                EXPECT_LE(dx * dx + dy * dy + dz * dz, c.radius * c.radius * 1.0001f + 1e-6f);
            }
        }
    }
    EXPECT_EQ(expectFirst, static_cast<int>(idx.size()));
    EXPECT_EQ(seen.size(), original.size());
    for (auto& [tri, n] : seen) EXPECT_EQ(n, 1);

    // Nothing to split: a degenerate mesh (every vertex at one point) stays as it is.
    std::vector<gl::Vertex> point(4, gl::Vertex{1, 2, 3, 0, 1, 0, 1, 1, 1, 1, 0, 0});
    std::vector<unsigned> pointIdx{0, 1, 2, 0, 2, 3};
    gl::ChunkTriangles(point, pointIdx, chunks);
    EXPECT_TRUE(chunks.empty());
    EXPECT_EQ(pointIdx, (std::vector<unsigned>{0, 1, 2, 0, 2, 3}));
}

class SubmissionWindowed : public ::testing::Test {
protected:
    static constexpr int kSize = 64;
    void SetUp() override {
        if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs under Xvfb through DrawSubmission.WindowedUnderXvfb";
        render = testing_support::AdoptHiddenWindow(tw, kSize, kSize);
        ASSERT_TRUE(render) << "no window under Xvfb";
    }
    Camera* MakeCamera(bool toTexture) {
        auto* camGo = GameObject::Create("Camera");
        auto* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 1, 1};
        if (toTexture) cam->targetTexture = std::make_shared<RenderTexture>(kSize, kSize);
        return cam;
    }
    std::vector<uint8_t> Shoot(Camera* cam) {
        render->RenderCamera(*cam);
        std::vector<uint8_t> px;
        EXPECT_TRUE(render->ReadTexture(*cam->targetTexture, px));
        return px;
    }
    static int Count(const std::vector<uint8_t>& px, bool (*match)(const uint8_t*)) {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) n += match(&px[i]);
        return n;
    }
    testing_support::TestWorld tw;
    RenderSystem* render = nullptr;
};

bool Red(const uint8_t* p) { return p[0] > 200 && p[2] < 60; }
bool Blue(const uint8_t* p) { return p[2] > 200 && p[0] < 60; }
bool Bright(const uint8_t* p) { return p[0] > 128 && p[1] > 128 && p[2] > 128; }

// From every side and height, the grid under the camera fills the lower picture to the edges.
TEST_F(SubmissionWindowed, AChunkedMeshShowsWhereverTheCameraLooks) {
    auto* grid = GameObject::Create("Grid");
    grid->AddComponent<MeshFilter>()->sharedMesh = Grid(80);
    auto mat = Material::Create("GridRed");
    mat->unlit = true;
    mat->doubleSided = true;
    mat->color = Color::red();
    grid->AddComponent<MeshRenderer>()->sharedMaterial = mat;
    grid->transform().SetLocalScale({2, 1, 2});
    Camera* cam = MakeCamera(true);
    for (float yaw : {0.0f, 45.0f, 100.0f, 180.0f, 270.0f})
        for (const Vector3& at : {Vector3(0, 2, 0), Vector3(60, 5, -60), Vector3(-70, 1, 20)}) {
            SCOPED_TRACE(testing::Message() << "yaw " << yaw << " at " << at.x << "," << at.z);
            cam->transform().SetPositionAndRotation(at, Quat::Euler(30, yaw, 0));
            const auto px = Shoot(cam);
            // Bottom row (rows are read bottom first): all grid, no gaps.
            int bottomRed = 0;
            for (int x = 0; x < kSize; ++x) bottomRed += Red(&px[static_cast<size_t>(x) * 4]);
            EXPECT_EQ(bottomRed, kSize);
        }
    // Looking away from it, the grid is not drawn at all and the picture is background.
    cam->transform().SetPositionAndRotation({0, 50, 0}, Quat::Euler(-60, 0, 0));
    EXPECT_EQ(Count(Shoot(cam), Blue), kSize * kSize);
}

// Draws sorted into material groups still each get their own culling and colour.
TEST_F(SubmissionWindowed, SortedDrawsKeepEachMaterialsSwitches) {
    Camera* cam = MakeCamera(true);
    cam->transform().SetPositionAndRotation({0, 0, -6}, Quat::identity);
    auto shared = Material::Create("Shared");
    shared->unlit = true;
    auto inside = Material::Create("Inside");
    inside->unlit = true;
    inside->doubleSided = true;
    // Alternating materials left to right, red and green tints on the shared material (quads
    // face a camera looking along +Z).
    for (int i = 0; i < 4; ++i) {
        auto* q = Primitives::Create(PrimitiveType::Quad, "Quad", nullptr, Color::white(), i == 2 ? inside : shared);
        q->transform().SetPosition({-3.0f + 2.0f * static_cast<float>(i), 0, 0});
        q->transform().SetLocalScale({1.8f, 1.8f, 1});
        MaterialPropertyBlock tint;
        tint.SetColor("_Color", i % 2 ? Color::green() : Color::red());
        q->GetComponent<MeshRenderer>()->SetPropertyBlock(tint);
    }
    const auto front = Shoot(cam);
    const int redFront = Count(front, Red);
    EXPECT_GT(redFront, 0);
    EXPECT_GT(Count(front, [](const uint8_t* p) { return p[1] > 200 && p[0] < 60; }), 0);
    // From behind only the double-sided quad shows.
    cam->transform().SetPositionAndRotation({0, 0, 6}, Quat::Euler(0, 180, 0));
    const auto back = Shoot(cam);
    EXPECT_GT(Count(back, Red), 0);
    EXPECT_LT(Count(back, Red), redFront);
    EXPECT_EQ(Count(back, [](const uint8_t* p) { return p[1] > 200 && p[0] < 60; }), 0);
}

// The canvas keeps a text's layout between frames and lays it out again when it changes.
TEST_F(SubmissionWindowed, ATextIsLaidOutAgainWhenItChanges) {
    MakeCamera(false);
    auto* canvas = UiFactory::Canvas("Canvas", {kSize, kSize}, 1.0f);
    auto* text = UiFactory::TextNode("txt", canvas, "I", {kSize, kSize});
    text->SetFontSize(40);
    text->color = Color::white();
    text->alignment = TextAnchor::MiddleCenter;
    auto frame = [&] {
        tw.Step();
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(render->ReadFrame(px, w, h));
        return Count(px, Bright);
    };
    const int narrow = frame();
    EXPECT_EQ(frame(), narrow) << "the same text, the same picture";
    text->SetText("WW");
    const int wide = frame();
    EXPECT_GT(wide, narrow * 2);
    text->color = Color::clear();
    EXPECT_EQ(frame(), 0) << "a colour change is seen too";
    text->color = Color::white();
    text->SetText("I");
    EXPECT_EQ(frame(), narrow);
}

// A mesh rewritten in place sends just the changed range: the picture shows the new quad where
// it was moved, and the untouched one stays.
TEST_F(SubmissionWindowed, AMeshRewrittenInPlaceShowsTheChangedRange) {
    Camera* cam = MakeCamera(true);
    cam->orthographic = true;
    cam->orthographicSize = 2.0f;
    cam->transform().SetPositionAndRotation({0, 0, -5}, Quat::identity);
    // Two quads facing the camera: left and right of the centre.
    const std::vector<Vector3> left{{-1.8f, -1, 0}, {-1.8f, 1, 0}, {-0.2f, 1, 0}, {-0.2f, -1, 0}};
    const std::vector<Vector3> right{{0.2f, -1, 0}, {0.2f, 1, 0}, {1.8f, 1, 0}, {1.8f, -1, 0}};
    std::vector<Vector3> v = left;
    v.insert(v.end(), right.begin(), right.end());
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    mesh->SetVertices(v);
    mesh->SetColors(std::vector<Color>(8, Color::red()));
    mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    mesh->SetBounds({Vector3(0.0f), Vector3(10.0f)});
    auto* go = GameObject::Create("Marks");
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto mat = Material::Create("Marks");
    mat->unlit = true;
    mat->doubleSided = true;
    go->AddComponent<MeshRenderer>()->sharedMaterial = mat;
    auto redIn = [](const std::vector<uint8_t>& px, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = x0; x < x1; ++x) n += Red(&px[(static_cast<size_t>(y) * kSize + x) * 4]);
        return n;
    };
    const auto before = Shoot(cam);
    const int leftRed = redIn(before, 0, kSize / 2), rightRed = redIn(before, kSize / 2, kSize);
    ASSERT_GT(leftRed, 0);
    ASSERT_GT(rightRed, 0);
    // The right quad turns blue in place: only its four vertices change.
    const uint64_t version = mesh->version();
    const std::vector<Color> blue(4, Color::blue());
    mesh->UpdateRange(4, 4, right.data(), nullptr, blue.data(), nullptr, 6, 0, nullptr);
    EXPECT_EQ(mesh->version(), version) << "an in-place change is not a new mesh";
    const auto after = Shoot(cam);
    EXPECT_EQ(redIn(after, 0, kSize / 2), leftRed);
    EXPECT_EQ(redIn(after, kSize / 2, kSize), 0);
    EXPECT_GT(Count(after, Blue), rightRed / 2);
}

// The quality level's draw distance: a small thing far away is drawn at Very High and dropped
// at Low, while one near by is drawn at both.
TEST_F(SubmissionWindowed, TheDrawDistanceOfLowDropsSmallFarThings) {
    Camera* cam = MakeCamera(true);
    cam->fieldOfView = 5.0f;
    cam->transform().SetPositionAndRotation({0, 0, 0}, Quat::identity);
    auto mat = Material::Create("Far");
    mat->unlit = true;
    mat->color = Color::red();
    auto* cube = Primitives::Create(PrimitiveType::Cube, "Cube", nullptr, Color::white(), mat);
    cube->transform().SetLocalScale({4, 4, 4});
    auto redAt = [&](int level, float distance) {
        QualitySettings::SetQualityLevel(level);
        cube->transform().SetPosition({0, 0, distance});
        return Count(Shoot(cam), Red);
    };
    EXPECT_GT(redAt(4, 400.0f), 0);
    EXPECT_EQ(redAt(1, 400.0f), 0);
    EXPECT_GT(redAt(1, 100.0f), 0);
    QualitySettings::SetQualityLevel(2);
}

TEST(DrawSubmission, WindowedUnderXvfb) {
    if (std::getenv(kChildFlag)) GTEST_SKIP() << "this is the child run";
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::ExpectWindowedTestsPass(kChildFlag, "SubmissionWindowed.*", 5);
}

}  // namespace
