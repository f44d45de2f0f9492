/*
 * Exercises the screenshot component in two settings: without a renderer, where it must report and
 * write nothing, and in a real window, where PNG files are read back and their pixels checked. The
 * windowed tests skip themselves in an ordinary run. The last test starts this same executable
 * again under a virtual X server, with an environment flag that lets them go ahead. Saved pictures
 * are steered into temporary folders through XDG_DESKTOP_DIR.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

#include "base/CameraTakeScreenShot.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "support/PngRead.h"
#include "support/Process.h"
#include "support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFlag = "MOTOMETRO_SHOT_CHILD";

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied because the text getenv returns may not survive the setenv call. The
    // name is kept as a bare pointer and must outlive the object; string literals do.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // A variable that was unset before is removed again rather than left empty, as the two
        // states differ for code that tests for its presence.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A camera looking along +Z at an unlit cube in front of a blue background.
struct ShotScene {
    CameraTakeScreenShot* shots;
    Camera* camera;
    ShotScene() {
        GameObject* camGo = GameObject::Create("Camera");
        camera = camGo->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color::blue();
        shots = camGo->AddComponent<CameraTakeScreenShot>();
        shots->cameraMain = camera;
        shots->UpScale = 2;
    }
    // The cube sits on the camera's axis, so it covers the middle of the picture and leaves the
    // corners to the background. Being unlit, it shows its plain colour, which the pixel checks
    // rely on.
    GameObject* Cube(const std::string& name, Color c) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({0, 0, 3});
        go->AddComponent<MeshFilter>()->sharedMesh = Primitives::Get(PrimitiveType::Cube);
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial = Material::Create(name, c);
        r->sharedMaterial->unlit = true;
        return go;
    }
};

// Each channel may be off by up to 39: a red of 216 still counts as 255, but 215 does not.
bool Near(const testing_support::PngImage& img, int x, int y, int r, int g, int b) {
    int pr, pg, pb;
    img.Rgb(x, y, pr, pg, pb);
    return std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40;
}

// regex_match must cover the whole name, so text before "SS-" or after ".png" is refused.
bool LooksLikeDefaultName(const std::string& name) {
    static const std::regex re(R"(SS-\d{4}\.\d{2}\.\d{2}\.\d{2}\.\d{2}\.\d{2}\.png)");
    return std::regex_match(name, re);
}

TEST(CameraShot, HeadlessRunsWriteNothingAndSaySo) {
    testing_support::TestWorld tw;
    testing_support::TempDir desktop;
    ScopedEnv env("XDG_DESKTOP_DIR", desktop.path().string());
    ShotScene scene;
    EXPECT_EQ(scene.shots->SaveScreenshot(""), "");
    EXPECT_EQ(scene.shots->SaveScreenshotToPersistentData("a.png"), "");
    EXPECT_EQ(scene.shots->CaptureScreenshot(), "");
    // Three calls, three lines: each request reports for itself.
    EXPECT_EQ(tw.log().Count("CameraTakeScreenShot: no renderer (headless run); no picture taken"), 3u);
    // Frames are stepped before looking at the folders, so that a picture written late, at a
    // frame's end, would be noticed.
    tw.StepFrames(2);
    EXPECT_TRUE(fs::is_empty(desktop.path()));
    EXPECT_FALSE(fs::exists(tw.dataDir() / "a.png"));
    scene.shots->cameraMain = nullptr;
    EXPECT_EQ(scene.shots->RenderScreenshot(), nullptr);
    EXPECT_TRUE(tw.log().Contains("CameraTakeScreenShot: no camera to shoot"));
}

TEST(CameraShot, NamesAndFolders) {
    EXPECT_TRUE(LooksLikeDefaultName(CameraTakeScreenShot::DefaultFileName()))
        << CameraTakeScreenShot::DefaultFileName();
    {
        ScopedEnv env("XDG_DESKTOP_DIR", "/tmp/desk");
        EXPECT_EQ(CameraTakeScreenShot::DesktopFolder(), fs::path("/tmp/desk"));
    }
    // An empty variable counts as not set, so the folder falls back to Desktop under HOME.
    ScopedEnv empty("XDG_DESKTOP_DIR", "");
    ScopedEnv home("HOME", "/home/rider");
    EXPECT_EQ(CameraTakeScreenShot::DesktopFolder(), fs::path("/home/rider/Desktop"));
}

// Each object is shown alone, one shot per pair of frame ends; gone objects are skipped.
TEST(CameraShot, AllShotsShowEachObjectAloneInTurn) {
    testing_support::TestWorld tw;
    ShotScene scene;
    GameObject* a = GameObject::Create("A");
    GameObject* gone = GameObject::Create("gone");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    scene.shots->gameObjects = {a, gone, nullptr, b, c};
    // Destroyed after it was put in the list, so the component meets a stale entry as well as the
    // null one.
    DestroyImmediate(gone);
    scene.shots->SaveAllScreenshot();
    std::vector<std::string> shown;
    for (int i = 0; i < 10; ++i) {
        // Joins the names of the active objects, so two showing at once would give "AB" and fail.
        // Only changes are recorded, which makes the result independent of how many frames each
        // object stays shown.
        std::string alone;
        for (GameObject* o : {a, b, c})
            if (o->activeSelf()) alone += o->name();
        if (shown.empty() || shown.back() != alone) shown.push_back(alone);
        tw.Step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(tw.log().Count("no picture taken"), 3u) << "one attempt per object";
}

// The windowed half: runs only in the child started under a virtual X server below.
class CameraShotWindowed : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp, so no window is created in the parent run.
    void SetUp() override {
        if (!std::getenv(kChildFlag)) GTEST_SKIP() << "runs under Xvfb through CameraShot.WindowedUnderXvfb";
        RenderOptions o;
        o.width = 160;
        o.height = 120;
        o.vsync = false;
        auto rs = RenderSystem::Create(o);
        ASSERT_TRUE(rs) << "no window under Xvfb";
        tw.world().AdoptSystem(std::move(rs));
    }
    testing_support::TestWorld tw;
    testing_support::TempDir desktop;
    // Declared after desktop because it uses that path. Members are destroyed in reverse order, so
    // the variable is restored before the folder object goes.
    ScopedEnv env{"XDG_DESKTOP_DIR", desktop.path().string()};
};

TEST_F(CameraShotWindowed, ShotIsUpScaledAndDrawsPropertyBlockColours) {
    ShotScene scene;
    GameObject* cube = scene.Cube("cube", Color::green());
    MaterialPropertyBlock block;
    // The material is green and the block red, so the pixel in the middle tells which of the two
    // was drawn.
    block.SetColor("_Color", Color::red());
    cube->GetComponent<MeshRenderer>()->SetPropertyBlock(block);
    tw.Step();

    std::string path = scene.shots->SaveScreenshotToPersistentData("shot.png");
    EXPECT_EQ(path, (tw.dataDir() / "shot.png").string());
    EXPECT_EQ(scene.camera->targetTexture, nullptr) << "the camera's own target is restored";
    auto img = testing_support::ReadPngFile(path);
    ASSERT_EQ(img.error, "");
    // The 160 by 120 window times the UpScale of 2 gives 320 by 240.
    EXPECT_EQ(img.width, 320);
    EXPECT_EQ(img.height, 240);
    EXPECT_TRUE(Near(img, 160, 120, 255, 0, 0)) << "the block's colour, not the material's";
    EXPECT_TRUE(Near(img, 3, 3, 0, 0, 255)) << "the background";

    std::string named = scene.shots->SaveScreenshot("");
    EXPECT_EQ(fs::path(named).parent_path(), desktop.path());
    EXPECT_TRUE(LooksLikeDefaultName(fs::path(named).filename().string())) << named;
    EXPECT_TRUE(fs::exists(named));
    // A name cannot leave the folder.
    std::string escaped = scene.shots->SaveScreenshot("../up.png");
    EXPECT_EQ(fs::path(escaped).parent_path(), desktop.path());
    EXPECT_FALSE(fs::exists(desktop.path().parent_path() / "up.png"));

    scene.shots->UpScale = 0;
    EXPECT_EQ(scene.shots->SaveScreenshot("none.png"), "");
    EXPECT_TRUE(tw.log().Contains("CameraTakeScreenShot: cannot shoot at 0x0 (UpScale 0)"));
}

TEST_F(CameraShotWindowed, AllShotsAndScreenCapture) {
    ShotScene scene;
    GameObject* red = scene.Cube("Red", Color::red());
    GameObject* green = scene.Cube("Green", Color::green());
    // Both cubes stand in the same place, so each picture can show its own colour reliably only if
    // the other cube is hidden.
    scene.shots->gameObjects = {red, green};
    scene.shots->SaveAllScreenshot();
    tw.StepFrames(5);
    auto r = testing_support::ReadPngFile(desktop.path() / "Red.png");
    auto g = testing_support::ReadPngFile(desktop.path() / "Green.png");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(g.error, "");
    EXPECT_TRUE(Near(r, r.width / 2, r.height / 2, 255, 0, 0));
    EXPECT_TRUE(Near(g, g.width / 2, g.height / 2, 0, 255, 0));

    std::string screen = scene.shots->CaptureScreenshot();
    EXPECT_FALSE(fs::exists(screen)) << "written at the end of the frame";
    tw.Step();
    auto s = testing_support::ReadPngFile(screen);
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.width, 160) << "the screen at its own size";
    // Green was the last object shown and is still the visible one after the series, so the screen
    // is green in the middle.
    EXPECT_TRUE(Near(s, 80, 60, 0, 255, 0));
}

TEST(CameraShot, WindowedUnderXvfb) {
    if (std::getenv(kChildFlag)) GTEST_SKIP() << "this is the child run";
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // Mesa's and X's libraries keep allocations until exit; the leak checker would fail the run.
    std::string cmd = std::string("env ") + kChildFlag + "=1 ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24' " +
                      fs::read_symlink("/proc/self/exe").string() + " --gtest_filter='CameraShotWindowed.*'";
    // The filter limits the child to the windowed tests, and the flag in its environment makes
    // this test skip there, so the child cannot start another child.
    auto run = testing_support::RunCommand(cmd);
    const std::string& out = run.output;
    EXPECT_EQ(run.exitCode, 0) << out;
    // The number must match the count of CameraShotWindowed tests, so adding one means changing
    // this text.
    EXPECT_NE(out.find("[  PASSED  ] 2 tests"), std::string::npos) << out;
    // Skipped tests do not make the exit code nonzero, so a child that drew nothing has to be
    // caught by its text.
    EXPECT_EQ(out.find("SKIPPED"), std::string::npos) << out;
}

}  // namespace
