/*
 * Plays small timelines against real scene objects and checks what they move, signal and refuse.
 * The fixture parses a JSON scene into an asset, hands it to a director and records the end and
 * signal events in its own fields; a test then starts the play and steps the world to carry it
 * forward. Key sampling is also checked directly on a track, without a play. Malformed documents
 * need no scene: they go straight to the parser, which must return nothing and give a reason.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/CameraRig.h"
#include "platform/anim/Timeline.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using nlohmann::json;

namespace {

// The tracks share one two-second span, and their times are set apart so that each effect can be
// seen alone: the object shows from 0.5 to 1.5 s, a signal comes at 1.0 s, and another falls
// exactly on the end. Halfway to the second camera key, at 0.5 s, the expected pose is x = 5, a
// turn of 45 degrees and a field of view of 50.
json Scene() {
    return json::parse(R"({"name": "Test", "duration": 2.0, "tracks": [
        {"type": "activation", "name": "Show", "binding": "Cam", "clips": [[0.5, 1.5]]},
        {"type": "camera", "name": "Shot", "binding": "Cam", "keys": [
            {"t": 0.0, "position": [0, 0, 0], "rotation": [0, 0, 0], "fov": 40},
            {"t": 1.0, "position": [10, 0, 0], "rotation": [0, 90, 0], "fov": 60},
            {"t": 2.0, "position": [20, 0, 0], "rotation": [0, 90, 0], "fov": 60}]},
        {"type": "actor", "name": "Car", "binding": "Root/Car", "keys": [
            {"t": 0.0, "position": [0, 0, 0]}, {"t": 2.0, "position": [0, 0, 8]}]},
        {"type": "signal", "name": "Signals", "markers": [{"t": 1.0, "name": "Half"}, {"t": 2.0, "name": "Done"}]}
    ]})");
}

// gtest builds a new fixture for every test, so the end counter and the signal list start empty
// each time.
struct DirectorFixture : ::testing::Test {
    testing_support::TestWorld tw;
    GameObject* cam = nullptr;
    GameObject* car = nullptr;
    PlayableDirector* director = nullptr;
    int ends = 0;
    std::vector<std::string> signals;

    void SetUp() override {
        cam = GameObject::Create("Cam");
        cam->AddComponent<Camera>();
        // Inactive from the start, so that the activation clip makes a visible change and there is
        // a distinct state to go back to afterwards.
        cam->SetActive(false);
        GameObject* root = GameObject::Create("Root");
        car = GameObject::Create("Car", root);
        GameObject* holder = GameObject::Create("Director");
        director = holder->AddComponent<PlayableDirector>();
        std::string why;
        director->playableAsset = TimelineAsset::FromJson(Scene(), &why);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to play a
        // null asset.
        ASSERT_TRUE(director->playableAsset) << why;
        director->endSignal.Subscribe([this] { ++ends; });
        director->signalReceived.Subscribe([this](const std::string& s) { signals.push_back(s); });
        tw.Step();
    }
};

}  // namespace

TEST_F(DirectorFixture, PlaysTracksAndRaisesTheEndSignalOnce) {
    director->Play();
    EXPECT_TRUE(director->isPlaying());
    EXPECT_FALSE(cam->activeSelf()) << "the activation clip starts at 0.5 s";
    // At 0.75 s the play is inside the activation clip but short of the marker at 1.0 s.
    tw.StepSeconds(0.75, 0.05);
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_TRUE(signals.empty());
    // At 1.10 s the play has passed the first marker and not yet the second.
    tw.StepSeconds(0.35, 0.05);
    EXPECT_EQ(signals, (std::vector<std::string>{"Half"}));
    // At 2.10 s the play is over. The "Done" marker sits exactly on the end time, so this also
    // checks that the last frame still raises it.
    tw.StepSeconds(1.0, 0.05);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(signals, (std::vector<std::string>{"Half", "Done"}));
    EXPECT_FALSE(cam->activeSelf()) << "the activation track reverts to the state before the play";
    EXPECT_NEAR(car->transform().position().z, 8.0f, 1e-4f) << "the last pose holds";
    tw.StepSeconds(1.0, 0.05);
    EXPECT_EQ(ends, 1) << "a finished play raises nothing more";
    // A second play ends once more; Stop before the end raises nothing.
    director->Play();
    // Another full play of 2.1 s, which shows that Play starts over from the beginning after a
    // finished run.
    tw.StepSeconds(2.1, 0.05);
    EXPECT_EQ(ends, 2);
    director->Play();
    tw.StepSeconds(0.5, 0.05);
    // Stopped at about 0.5 s. The three seconds that follow are longer than the timeline, so an
    // end signal that was merely late would still be counted.
    director->Stop();
    tw.StepSeconds(3.0, 0.05);
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(director->isPlaying());
}

TEST_F(DirectorFixture, CameraKeysInterpolatePositionRotationAndFieldOfView) {
    const TimelineTrack* shot = director->playableAsset->FindTrack("Shot");
    ASSERT_NE(shot, nullptr);
    PoseKey p;
    // Sample works on the track alone and fills p, so the interpolation can be checked at an exact
    // time without a director or any frames.
    ASSERT_TRUE(TimelineAsset::Sample(*shot, 0.5f, p));
    EXPECT_NEAR(p.position.x, 5.0f, 0.01f) << "even keys on a line stay on the line";
    EXPECT_NEAR(p.fieldOfView, 50.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(p.rotation, Quat::Euler(0, 45, 0)), 0.0f, 0.1f);
    ASSERT_TRUE(TimelineAsset::Sample(*shot, -1.0f, p));
    EXPECT_NEAR(p.fieldOfView, 40.0f, 1e-4f) << "before the first key, the first pose";
    ASSERT_TRUE(TimelineAsset::Sample(*shot, 5.0f, p));
    EXPECT_NEAR(p.position.x, 20.0f, 1e-4f) << "after the last key, the last pose";

    // Played, the bound camera follows.
    director->Play();
    tw.StepSeconds(0.5, 0.05);
    // The camera covers about 10 units a second, so one step of 0.05 s is worth 0.5 units. A
    // tolerance of 0.1 therefore allows for rounding but not for a play that runs a whole step
    // early or late.
    EXPECT_NEAR(cam->transform().position().x, 5.0f, 0.1f);
    EXPECT_NEAR(cam->GetComponent<Camera>()->fieldOfView, 50.0f, 0.2f);
}

TEST_F(DirectorFixture, ACameraTrackDrivesAVirtualCameraOfTheRig) {
    GameObject* view = GameObject::Create("View");
    auto* vcam = view->AddComponent<VirtualCamera>();
    // The binding is keyed by the track's name, "Shot", and not by the object path in the
    // document. The activation track keeps its own binding to "Cam".
    director->SetGenericBinding("Shot", view);
    director->Play();
    tw.StepSeconds(0.5, 0.05);
    EXPECT_NEAR(vcam->fieldOfView, 50.0f, 0.5f);
    EXPECT_NEAR(view->transform().position().x, 5.0f, 0.2f);
    // If the track still drove this camera, it would read about 50 at this point.
    EXPECT_NEAR(cam->GetComponent<Camera>()->fieldOfView, 60.0f, 1e-3f) << "the unbound camera keeps its own";
}

TEST_F(DirectorFixture, PausesWithItsObjectAndOnGameTime) {
    director->Play();
    // Five seconds are more than twice the timeline's length, so a play that ran on while its
    // object was inactive would have ended by now.
    director->gameObject()->SetActive(false);
    tw.StepSeconds(5.0, 0.05);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_EQ(ends, 0);
    director->gameObject()->SetActive(true);
    // The time scale is global, so it is set back to 1 below, which the rest of this test needs as
    // well.
    Time::SetTimeScale(0.0f);
    tw.StepSeconds(5.0, 0.05);
    EXPECT_EQ(ends, 0) << "game time stands still";
    Time::SetTimeScale(1.0f);
    // Just over one full length. The end comes now because the ten seconds above didn't count.
    tw.StepSeconds(2.1, 0.05);
    EXPECT_EQ(ends, 1);
}

TEST_F(DirectorFixture, ExplicitBindingWinsAndMissingBindingsAreLogged) {
    GameObject* other = GameObject::Create("Other");
    // "Car" is the track's name. The document binds that track to "Root/Car", and this entry takes
    // precedence, so the original car must not move.
    director->SetGenericBinding("Car", other);
    director->Play();
    tw.StepSeconds(2.1, 0.05);
    EXPECT_NEAR(other->transform().position().z, 8.0f, 1e-4f);
    EXPECT_NEAR(car->transform().position().z, 0.0f, 1e-4f);

    // This document gives no duration, and its only key lies at 1 s. The play still has to end
    // within the 1.1 s stepped below.
    auto asset = TimelineAsset::FromJson(json::parse(
        R"({"tracks": [{"type": "actor", "binding": "Nowhere", "keys": [{"t": 1, "position": [0, 0, 0]}]}]})"));
    ASSERT_TRUE(asset);
    director->Play(asset);
    // Checked before any step, so the warning must come from Play itself.
    EXPECT_TRUE(tw.log().Contains("finds no 'Nowhere'"));
    tw.StepSeconds(1.1, 0.05);
    // The count is 2 because the first play in this test already raised one end signal.
    EXPECT_EQ(ends, 2) << "a track without its object still plays to the end";
}

TEST(TimelineAsset, MalformedDocumentsAreRefusedWithTheReason) {
    struct Case { const char* doc; const char* reason; };
    // Each document is well-formed JSON, since json::parse would otherwise throw before the
    // timeline parser saw it. The second column is only a part of the message, so the wording
    // around it may change freely.
    const Case cases[] = {
        {R"([])", "a timeline is an object"},
        {R"({"name": "x"})", "'tracks' is missing"},
        {R"({"tracks": [{"type": "dance", "binding": "a"}]})", "unknown type 'dance'"},
        {R"({"tracks": [{"type": "actor", "keys": [{"t": 0, "position": [0, 0, 0]}]}]})", "no 'binding'"},
        {R"({"tracks": [{"type": "activation", "binding": "a", "clips": [[2, 1]]}]})", "0 <= start <= end"},
        {R"({"tracks": [{"type": "camera", "binding": "a", "keys": [{"t": 0, "position": [0, 0]}]}]})", "'position' [x, y, z]"},
        {R"({"tracks": [{"type": "camera", "binding": "a", "keys": [{"t": 0, "position": [0, 0, 0], "fov": 500}]}]})", "'fov' is not between"},
        {R"({"tracks": [{"type": "actor", "binding": "a", "keys": [{"t": -1, "position": [0, 0, 0]}]}]})", "'t' >= 0"},
        {R"({"tracks": [{"type": "signal", "markers": [{"t": 1}]}]})", "needs 't' >= 0 and a 'name'"},
        {R"({"duration": -2, "tracks": []})", "'duration'"},
    };
    for (const Case& c : cases) {
        std::string why;
        // The parser reports a refusal through an empty result and the text in why, not by
        // throwing.
        EXPECT_FALSE(TimelineAsset::FromJson(json::parse(c.doc), &why)) << c.doc;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.doc << " -> " << why;
    }
}
