// City claims with the game killed at each write: a money pile ridden over (or killed just after
// it) is still cooling down on the next start, and a distance reward claimed on the pause screen
// is paid exactly once.
#include <gtest/gtest.h>

#include <string>

#include "city/CollectItem.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "bike/TorquixBikeControllerPro.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "content/Content.h"
#include "content/ui/UIRootBuilder.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "support/KilledRuns.h"

using testing_support::KilledRuns;

namespace {

class KilledPickupTest : public ::testing::Test {
protected:
    KilledPickupTest() {
        RegisterAllContent();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        engine::Screen::SetResolution(1280, 720);
    }
    ~KilledPickupTest() override {
        if (runs_.running()) runs_.Kill();
        engine::Input::ReleaseAll();
        engine::Resources::SetRoot(previousRoot_);
        engine::Screen::SetResolution(1080, 1920);
    }

    // A start into the city from the first garage, the bike waiting; a first start writes the
    // preferences of a player who has seen the dock.
    void StartRide(bool first) {
        runs_.Start();
        engine::Random::InitState(7);
        engine::Time::SetTimeScale(1.0f);
        engine::Input::ReleaseAll();
        UserDataManager::Instance();
        GameDataManager::Instance();
        if (first) {
            PlayerPreb::SetGaraChoose(1);
            PlayerPreb::SetFirstTimeDock(1);
        }
        BuildUIRoot();
        ASSERT_TRUE(runs_.tw().LoadScene("BigCity"));
        ASSERT_TRUE(runs_.tw().StepUntil([] { return GameManager::Instance() && GameManager::Instance()->player.Get(); }, 60));
        runs_.tw().StepSeconds(0.5);
        // The city's first money pile, carried onto the road ahead of the bike.
        Money* pile = nullptr;
        for (Money* m : engine::FindObjectsOfType<Money>())
            if (m->collectItemType == CollectItemType::MoutainMoney && (!pile || m->id < pile->id)) pile = m;
        ASSERT_NE(pile, nullptr);
        const engine::Transform& bike = GameManager::Instance()->player.Get()->transform();
        pile->transform().SetPosition(bike.position() + bike.forward() * 8.0f + glm::vec3(0, 0.8f, 0));
        engine::Input::SetKey(engine::KeyCode::UpArrow, true);
    }
    static int Coins() { return UserDataManager::Instance()->GetUserCoin(); }

    KilledRuns runs_;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(KilledPickupTest, APileKilledAtAnyWriteOfItsClaimOrJustAfterPaysOnce) {
    // The ride not killed: the frame the pile pays on, what it pays and the writes of that frame.
    StartRide(true);
    const int start = Coins();
    int frame = 0;
    long long before = 0;
    for (; frame < 60 * 6 && Coins() == start; ++frame) {
        before = engine::Storage::WriteCount();
        runs_.tw().Step();
    }
    const int paid = Coins() - start;
    ASSERT_GT(paid, 0) << "the ride passes no pile; the bike is at "
                       << GameManager::Instance()->player.Get()->transform().position().z;
    const long long writes = engine::Storage::WriteCount() - before;
    const int rideFrames = frame + 60;
    ASSERT_GT(writes, 0);

    // Killed before each write of the pickup's frame, and a second after it; then a ride as long again.
    for (long long kill = 1; kill <= writes + 2; ++kill) {
        const bool afterwards = kill == writes + 2;
        SCOPED_TRACE(afterwards ? std::string("killed a second after the pickup")
                                : "killed before write " + std::to_string(kill) + " of " + std::to_string(writes));
        runs_.Uninstall();
        StartRide(true);
        runs_.tw().StepFrames(frame - 1);
        ASSERT_EQ(Coins(), start);
        if (!afterwards) engine::Storage::CutBeforeWrite(kill);
        runs_.tw().StepFrames(afterwards ? 61 : 1);
        runs_.Kill();

        StartRide(false);
        runs_.tw().StepFrames(rideFrames);
        EXPECT_EQ(Coins() - start, paid);
    }
}

TEST_F(KilledPickupTest, ADistanceRewardKilledAtAnyWriteOfItsClaimPaysOnce) {
    constexpr const char* kClaim = "UIInstance/uIPause/board/mainAchievement/btnclaim";
    // 3 km ridden: the 2 km coins are due on the pause screen.
    auto enter = [&](bool first) {
        runs_.Start();
        UserDataManager::Instance();
        GameDataManager::Instance();
        if (first) {
            PlayerPreb::SetFirstTimeOpenGame(1);
            UserDataManager::Instance()->SetUserKm(3.0f);
        }
        ASSERT_TRUE(runs_.tw().LoadScene("BigCity"));
        ASSERT_TRUE(runs_.tw().StepUntil([] { return GameManager::Instance() && GameManager::Instance()->player.Get(); }, 30));
        runs_.tw().StepSeconds(1.0);
        UIGamePlayManager::Instance()->ClickPause();
        runs_.tw().StepSeconds(0.6);
    };
    auto claim = [&] {
        const bool pressed = engine::UiDriver::Press(kClaim);
        runs_.tw().StepFrames(2);
        return pressed;
    };
    enter(true);
    const int start = Coins();
    const long long before = engine::Storage::WriteCount();
    ASSERT_TRUE(claim());
    const long long writes = engine::Storage::WriteCount() - before;
    const int paid = Coins() - start;
    ASSERT_GT(paid, 0);

    for (long long kill = 1; kill <= writes + 1; ++kill) {
        SCOPED_TRACE("killed before write " + std::to_string(kill) + " of " + std::to_string(writes));
        runs_.Uninstall();
        enter(true);
        engine::Storage::CutBeforeWrite(kill);
        claim();
        runs_.Kill();
        // Whatever the kill kept, claiming again on the next start leaves one payment.
        enter(false);
        claim();
        EXPECT_EQ(Coins() - start, paid);
        runs_.Kill();
        enter(false);
        claim();
        EXPECT_EQ(Coins() - start, paid);
    }
}

}  // namespace
