/*
 * Drives a particle burst on a canvas through play, replay, stop and looping, counting the two
 * events it raises. Each test sets the emitter's fields, calls Play and then advances the test
 * world in small steps, because particles move and land during those steps. The counters live in
 * the fixture and add up over a whole test, so later expectations include earlier plays.
 */
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiFactory.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
    testing_support::TestWorld tw;
    UIParticleImage* burst = nullptr;
    GameObject* target = nullptr;
    int finished = 0;
    int arrived = 0;

    void SetUp() override {
        Screen::SetResolution(1920, 1080);
        GameObject* canvas = UiFactory::Canvas("Canvas", {1920, 1080}, 1.0f);
        GameObject* node = UiFactory::Node("parCoin", canvas, {100, 100}, {0, 0});
        burst = node->AddComponent<UIParticleImage>();
        // Tests compare against this 12: that many particles exist right after Play, and that many
        // arrivals follow.
        burst->burst = 12;
        target = UiFactory::Node("coinIcon", canvas, {60, 60}, {800, 450});
        burst->onFinish.Subscribe([this] { ++finished; });
        burst->onParticleFinish.Subscribe([this] { ++arrived; });
        tw.Step();
    }
};

}  // namespace

TEST_F(ParticleFixture, CoinBurstFliesToItsTargetAndFinishesOnce) {
    burst->attractorTarget = RectTransform::Of(target);
    burst->Play();
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->particleCount(), 12);
    // Half-way through the flight every coin is between the burst and the target.
    tw.StepSeconds(burst->attractDelay + burst->attractDuration * 0.5f, 0.02);
    for (auto& p : burst->particles()) {
        EXPECT_TRUE(p.attracting);
        EXPECT_GT(p.position.x, 0.0f);
    }
    EXPECT_EQ(finished, 0);
    // The midpoint plus one second must outlast the rest of the flight, or the arrival count would
    // fall short.
    tw.StepSeconds(1.0, 0.02);
    EXPECT_EQ(arrived, 12);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(burst->isPlaying());
    tw.StepSeconds(2.0, 0.02);
    EXPECT_EQ(finished, 1) << "one finish per play";
}

TEST_F(ParticleFixture, ReplayRestartsAndStopRaisesNothing) {
    burst->Play();
    tw.StepSeconds(0.3, 0.02);
    burst->Play();  // a second burst before the first lands: one finish, for the latest
    tw.StepSeconds(3.0, 0.02);
    EXPECT_EQ(finished, 1);

    burst->Play();
    tw.StepSeconds(0.1, 0.02);
    burst->Stop();
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_EQ(burst->particleCount(), 0);
    tw.StepSeconds(3.0, 0.02);
    // Still 1 from the replay above, so Stop raised no finish of its own.
    EXPECT_EQ(finished, 1);
}

TEST_F(ParticleFixture, RunsOnRealTimeAndALoopStreamsUntilStopped) {
    Time::SetTimeScale(0.0f);
    burst->Play();
    tw.StepSeconds(3.0, 0.02);
    EXPECT_EQ(finished, 1) << "a frozen game still lands the coins";
    // The time scale is global, so it is restored before the looping half.
    Time::SetTimeScale(1.0f);

    // With no initial burst, the particles counted below come from the rate alone.
    burst->burst = 0;
    burst->rate = 50.0f;
    burst->loop = true;
    burst->lifetime = 0.2f;
    burst->Play();
    tw.StepSeconds(2.0, 0.02);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_GT(burst->particleCount(), 0);
    EXPECT_EQ(finished, 1);
    std::vector<UIVertex> mesh;
    burst->PopulateMesh(mesh);
    // Six vertices per particle, two triangles for each quad, so 10 particles would give 60.
    EXPECT_EQ(mesh.size(), static_cast<size_t>(burst->particleCount()) * 6);
    burst->Stop();
    EXPECT_FALSE(burst->isPlaying());
}
