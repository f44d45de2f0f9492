// Lighting of front and back faces, drawn for real under a virtual X server: a lit surface is
// bright on the side the light falls on and ambient-only on the other, from every view, for
// double-sided and mirrored meshes alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "support/RenderXvfb.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr const char* kChildFlag = "MOTOMETRO_LIT_CHILD";
constexpr int kSize = 32;

class LitFacesWindowed : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs under Xvfb through LitFaces.WindowedUnderXvfb";
        render = testing_support::AdoptHiddenWindow(tw);
        ASSERT_TRUE(render) << "no window under Xvfb";
        savedAmbient = RenderSettings::ambientLight;
        RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
        auto* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>();
        sun->transform().SetRotation(Quat::Euler(90, 0, 0));  // straight down
        auto* camGo = GameObject::Create("Camera");
        camera = camGo->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 1, 1};
        camera->targetTexture = std::make_shared<RenderTexture>(kSize, kSize);
    }
    void TearDown() override { RenderSettings::ambientLight = savedAmbient; }

    // Red channel of the centre pixel seen from `eye` looking at the origin; the surfaces are
    // red, the background blue.
    int CentreRed(const Vector3& eye) {
        camera->transform().SetPosition(eye);
        camera->transform().SetRotation(Quat::LookRotation(-eye, {0, 0, 1}));
        render->RenderCamera(*camera);
        std::vector<uint8_t> px;
        if (!render->ReadTexture(*camera->targetTexture, px) || px.size() < kSize * kSize * 4) return -1;
        const size_t i = (static_cast<size_t>(kSize / 2) * kSize + kSize / 2) * 4;
        EXPECT_LT(px[i + 2], 200) << "the surface, not the background";
        return px[i];
    }

    testing_support::TestWorld tw;
    RenderSystem* render = nullptr;
    Camera* camera = nullptr;
    Color savedAmbient;
};

// Views from above and below the surface, straight on and at slants from all four sides.
const Vector3 kAbove[] = {{0.3f, 4, 0.2f}, {3, 3, 0}, {-3, 3, 0}, {0, 3, 3}, {0, 3, -3}, {2, 1.5f, -2}};
constexpr int kLit = 250, kAmbientOnly = 51;

TEST_F(LitFacesWindowed, DoubleSidedSurfaceIsLitOnlyOnTheSideTheLightFallsOn) {
    struct Case {
        const char* name;
        Vector3 scale;
    };
    // A mirrored transform reverses the winding on screen; it must not swap the sides.
    for (const Case& c : {Case{"plain", {1, 1, 1}}, Case{"mirrored in x", {-1, 1, 1}}, Case{"mirrored in z", {1, 1, -1}}}) {
        SCOPED_TRACE(c.name);
        GameObject* plane = Primitives::Create(PrimitiveType::Plane, "Plane", nullptr, Color::red());
        plane->transform().SetLocalScale(c.scale);
        plane->GetComponent<MeshRenderer>()->sharedMaterial->doubleSided = true;
        for (const Vector3& eye : kAbove) {
            SCOPED_TRACE(testing::Message() << "eye " << eye.x << "," << eye.y << "," << eye.z);
            EXPECT_GE(CentreRed(eye), kLit) << "seen from the lit side";
            EXPECT_NEAR(CentreRed({eye.x, -eye.y, eye.z}), kAmbientOnly, 3) << "seen from underneath";
        }
        DestroyImmediate(plane);
    }
}

TEST_F(LitFacesWindowed, MirroredClosedShapeShowsItsOutsideLit) {
    GameObject* cube = Primitives::Create(PrimitiveType::Cube, "Cube", nullptr, Color::red());
    cube->transform().SetLocalScale({-1, 1, 1});
    // Steep views whose centre ray meets the top face.
    for (const Vector3& eye : {Vector3(0.3f, 4, 0.2f), Vector3(1, 4, 0), Vector3(0, 4, -1), Vector3(-1, 4, 1)}) {
        SCOPED_TRACE(testing::Message() << "eye " << eye.x << "," << eye.y << "," << eye.z);
        // The top face, not the inside of the bottom face.
        EXPECT_GE(CentreRed(eye), kLit);
    }
}

TEST(LitFaces, WindowedUnderXvfb) {
    if (std::getenv(kChildFlag)) GTEST_SKIP() << "this is the child run";
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::ExpectWindowedTestsPass(kChildFlag, "LitFacesWindowed.*", 2);
}

}  // namespace
