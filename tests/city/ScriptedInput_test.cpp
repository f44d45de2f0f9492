// A scripted ride in "BigCity": every press and release reaches the key state, whether or not a
// bike is riding at that moment, so the bike that comes back after a crash reads the keys the
// script left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bike/BikeInputScript.h"
#include "bike/RagdollActivator.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "support/DataTestWorld.h"

using TorquixBP_Pro::BikeInputScript;

namespace {

// Sets process-wide state (content, resource root, screen size, key state) around each test. The
// destructor puts back the root it found but sets the screen to a fixed 1080 by 1920, and it
// clears the keys so that a throttle still held cannot leak into the next test.
class ScriptedCityTest : public ::testing::Test {
protected:
    ScriptedCityTest() {
        RegisterAllContent();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        engine::Screen::SetResolution(1280, 720);
        engine::Input::Reset();
    }
    ~ScriptedCityTest() override {
        engine::Input::Reset();
        engine::Resources::SetRoot(previousRoot_);
        engine::Screen::SetResolution(1080, 1920);
    }
    // A returning rider's city with the script running from its first frame.
    void Ride(std::vector<BikeInputScript::Entry> entries) {
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        // The world owns the script and script_ only borrows it. It is adopted before the scene
        // loads, so an entry at 0.0 is already applied when Ride returns, before there is a bike.
        script_ = static_cast<BikeInputScript*>(
            tw.world().AdoptSystem(std::make_unique<BikeInputScript>(std::move(entries))));
        // A failed ASSERT here leaves only Ride, not the calling test, which is why Bike() copes
        // with a null gm.
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }
    // Looked up afresh on each call, because the player is empty until the bike has loaded.
    TorquixBP_Pro::TorquixBikeControllerPro* Bike() { return gm ? gm->player.Get() : nullptr; }
    static BikeInputScript::Entry Key(double t, bool press, BikeInputScript::Action a) { return {t, press, a, {}}; }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    BikeInputScript* script_ = nullptr;

private:
    std::filesystem::path previousRoot_;
};

using A = BikeInputScript::Action;

TEST_F(ScriptedCityTest, AThrottleAtTheFirstFrameIsHeldForTheBikeThatLoadsLater) {
    Ride({Key(0.0, true, A::Accelerate)});
    ASSERT_EQ(script_->applied(), 1u);
    ASSERT_TRUE(tw.StepUntil([&] { return Bike() != nullptr; }, 60));
    tw.StepSeconds(5.0, 0.02);
    EXPECT_GT(Bike()->localBikeVelocity.z, 5.0f) << "the bike rides on the throttle pressed before it came";
}

TEST_F(ScriptedCityTest, AReleaseDuringTheRagdollReachesTheNextBike) {
    Ride({Key(1.0, true, A::Accelerate), Key(3.0, false, A::Accelerate)});
    // 2.5 s lies between the press at 1.0 and the release at 3.0, so exactly one entry has been
    // applied.
    ASSERT_TRUE(tw.StepUntil([&] { return Bike() != nullptr && engine::Time::unscaledTime() >= 2.5; }, 400, 0.02));
    ASSERT_EQ(script_->applied(), 1u);
    EXPECT_GT(Bike()->localBikeVelocity.z, 1.0f) << "the throttle is open";
    auto* ragdoll = Bike()->GetComponentInChildren<TorquixBP_Pro::RagdollActivator>(true);
    ASSERT_NE(ragdoll, nullptr);
    ragdoll->ForceActivateRagdoll();
    ASSERT_TRUE(ragdoll->isRagdollActivated);
    // The release comes while the rider is down and the bike is off.
    ASSERT_TRUE(tw.StepUntil([&] { return engine::Time::unscaledTime() >= 3.5; }, 100, 0.02));
    EXPECT_EQ(script_->applied(), 2u);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::UpArrow));
    // Reset by hand only if the rider is still down; the ragdoll may have ended during the steps
    // above.
    if (ragdoll->isRagdollActivated) ragdoll->ResetBike();
    tw.StepSeconds(4.0, 0.02);
    ASSERT_NE(Bike(), nullptr);
    // The absolute value also catches a bike that rolls backwards.
    EXPECT_LT(std::abs(Bike()->localBikeVelocity.z), 1.0f) << "the bike back on its wheels drives itself";
}

}  // namespace
