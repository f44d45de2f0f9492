/*
 * Exercises the game data manager inside a test world: its catalogue, the lookups into it,
 * asynchronous bike loading, and what it does to preferences and quality when paused, disabled or
 * enabled. The fixture creates the manager on the first Manager() call, so a test can change the
 * quality level or the resource root beforehand. Bike loads finish when the world is stepped, not
 * inside the call. Templates and the resource root are reached through static functions, so the
 * tests that change them put them back.
 */
#include "data/GameDataManager.h"

#include <gtest/gtest.h>

#include "data/PlayerPreb.h"
#include "platform/core/QualitySettings.h"
#include "support/DataTestWorld.h"

namespace {

// An empty component used as a marker: one test finds it on the spawned bike, another uses it as
// the owner of a load request.
class Bike : public engine::Component {};

class GameDataManagerTest : public ::testing::Test {
protected:
    // Creates the manager on demand and keeps the pointer, so every later call in the same test
    // reaches the same object. Anything that must be in place at creation has to be set before the
    // first call.
    GameDataManager& Manager() {
        if (!manager_) manager_ = GameDataManager::Instance();
        return *manager_;
    }

    // Declared before the pointer and built with the fixture, so the world already exists when
    // Instance() is first called.
    testing_support::DataTestWorld tw_;
    GameDataManager* manager_ = nullptr;
};

TEST_F(GameDataManagerTest, ShippedCatalogueLoadsWithoutErrors) {
    auto& m = Manager();
    EXPECT_EQ(m.carGameData.playerCar.size(), 20u);
    EXPECT_EQ(m.girlData.girl.size(), 6u);
    EXPECT_EQ(m.DailyGoalData.goalCombos.size(), 7u);
    for (const auto& e : tw_.log().Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

TEST_F(GameDataManagerTest, LookupsAnswerTheirListOrNone) {
    auto& m = Manager();
    ASSERT_NE(m.GetItemCarData(12), nullptr);
    // Compares addresses: the lookup must hand out the list's own element, not a copy. With 20
    // bikes the valid ids are 0 to 19, so 20 and -1 test both edges.
    EXPECT_EQ(m.GetItemCarData(12), &m.carGameData.playerCar[12]);
    EXPECT_EQ(m.GetItemCarData(20), nullptr);
    EXPECT_EQ(m.GetItemCarData(-1), nullptr);

    const auto& rim = m.garaCustomData.rim;
    EXPECT_EQ(m.GetRimItemArray(MotorType::Sport), &rim.rimSport);
    EXPECT_EQ(m.GetRimItemArray(MotorType::King), &rim.rimKing);
    EXPECT_EQ(m.GetRimItemArray(MotorType::Scooter), &rim.rimScooter);
    EXPECT_EQ(m.GetRimItemArray(MotorType::X), &rim.rimX);
    EXPECT_EQ(m.GetRimItemArray(MotorType::Popular), &rim.rimPopular);
    EXPECT_EQ(m.GetRimItemArray(MotorType::None), nullptr);

    const auto& c = m.characterCustomData;
    // Pairs each outfit type with the list it must select. The check is on the list's address, so
    // two lists with equal contents could not be mixed up unnoticed.
    const std::pair<ItemType, const std::vector<CharacterItem>*> outfit[] = {
        {ItemType::Glasses, &c.glasses}, {ItemType::Hair, &c.hair}, {ItemType::Set, &c.set},
        {ItemType::Shirt, &c.shirt},     {ItemType::Mask, &c.mask}, {ItemType::Pants, &c.pants},
        {ItemType::Shoes, &c.shoes},     {ItemType::HairColor, &c.hairColor}};
    for (auto [type, list] : outfit) EXPECT_EQ(m.GetCharItemArray(type), list) << game_types::Name(type);
    // Types that are not part of the outfit must give null, and callers have to allow for that.
    for (ItemType t : {ItemType::Girl, ItemType::Car, ItemType::None, ItemType::Skin})
        EXPECT_EQ(m.GetCharItemArray(t), nullptr) << game_types::Name(t);
}

TEST_F(GameDataManagerTest, LoadMotorRequestsTheBikeTemplateAndCompletesLater) {
    EXPECT_EQ(GameDataManager::MotorAddress(12), "Motor/Motor_12.prefab");
    engine::Templates::Register("Motor/Motor_12.prefab", [](engine::GameObject* parent) {
        auto* go = engine::GameObject::Create("Motor_12", parent);
        go->AddComponent<Bike>();
        return go;
    });
    engine::GameObject* spawned = nullptr;
    engine::AsyncOperationStatus status = engine::AsyncOperationStatus::None;
    // The callback writes to this test's local variables through references, so it has to run
    // before the test ends; the Step below sees to that.
    auto op = Manager().LoadMotor(
        [&](GameDataManager::MotorLoad& load) {
            status = load.status();
            if (load.status() == engine::AsyncOperationStatus::Succeeded) spawned = load.Result()->Instantiate();
        },
        12);
    EXPECT_EQ(op->address(), "Motor/Motor_12.prefab");
    // Still null, because completion is delivered by a later step even when the template is
    // already registered.
    EXPECT_EQ(spawned, nullptr);
    tw_.Step();
    EXPECT_EQ(status, engine::AsyncOperationStatus::Succeeded);
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned->GetComponent<Bike>(), nullptr);

    status = engine::AsyncOperationStatus::None;
    // No template is registered for bike 13. The callback must still run and report Failed, so a
    // caller can rely on being told either way.
    Manager().LoadMotor([&](GameDataManager::MotorLoad& load) { status = load.status(); }, 13);
    tw_.Step();
    EXPECT_EQ(status, engine::AsyncOperationStatus::Failed);
    engine::Templates::Unregister("Motor/Motor_12.prefab");
}

TEST_F(GameDataManagerTest, LoadMotorCompletionIsDroppedWhenTheCallerIsGone) {
    engine::Templates::Register("Motor/Motor_3.prefab",
                                [](engine::GameObject* parent) { return engine::GameObject::Create("Motor_3", parent); });
    auto* caller = engine::GameObject::Create("garage");
    auto* owner = caller->AddComponent<Bike>();
    bool called = false;
    // The owner passed last ties the callback to a component's lifetime. Without it, a callback
    // could run after the object it works on has been destroyed.
    Manager().LoadMotor([&](GameDataManager::MotorLoad&) { called = true; }, 3, owner);
    // Destroys the caller while the load is still pending; the two frames that follow give the
    // completion time to arrive if it were not dropped.
    engine::DestroyImmediate(caller);
    tw_.StepFrames(2);
    EXPECT_FALSE(called);
    engine::Templates::Unregister("Motor/Motor_3.prefab");
}

TEST_F(GameDataManagerTest, EnablingAppliesTheStoredQualityLevel) {
    // Starts from 0 so that the 2 expected below must come from the manager being created, not
    // from an earlier setting.
    engine::QualitySettings::SetQualityLevel(0);
    Manager();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);  // the default
    PlayerPreb::SetQuality(4);
    // The level is applied on enabling, so the manager is switched off and on again to pick up the
    // stored 4.
    Manager().SetEnabled(false);
    Manager().SetEnabled(true);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4);
}

// The table covers both ways to roll over: a reward of 7 goes to 0 and marks the first week as
// ended, and a reward of 5 goes to 0 once that mark is set. With the mark at 0, rewards 5 and 6
// stay, and 3 stays even with the mark at 1.
TEST_F(GameDataManagerTest, DailyRewardRollsOverOnPauseAndDisableOnly) {
    struct Case {
        int dailyReward, endFirstWeek;
        int expectReward, expectEndWeek;
    } cases[] = {{7, 0, 0, 1}, {5, 1, 0, 1}, {5, 0, 5, 0}, {3, 1, 3, 1}, {6, 0, 6, 0}};
    auto& m = Manager();
    for (const auto& c : cases) {
        // Runs each case twice, first through an application pause and then through disabling the
        // manager, since both must do the same work.
        for (int via = 0; via < 2; ++via) {
            SCOPED_TRACE(std::to_string(c.dailyReward) + "/" + std::to_string(c.endFirstWeek) + (via ? " disable" : " pause"));
            PlayerPreb::SetDailyReward(c.dailyReward);
            PlayerPreb::SetEndFirstWeek(c.endFirstWeek);
            // Set to 1 so that the clearing to 0 shows; it is expected in every case, including
            // those without a rollover.
            PlayerPreb::SetShowDaily(1);
            if (via == 0) {
                tw_.world().SetApplicationPaused(true);
            } else {
                m.SetEnabled(false);
            }
            EXPECT_EQ(PlayerPreb::DailyReward(), c.expectReward);
            EXPECT_EQ(PlayerPreb::EndFirstWeek(), c.expectEndWeek);
            EXPECT_EQ(PlayerPreb::ShowDaily(), 0);
            // Resuming or enabling again changes no preference.
            PlayerPreb::SetShowDaily(1);
            // Also brings the world and the manager back to their running state for the next
            // round.
            if (via == 0) tw_.world().SetApplicationPaused(false);
            else m.SetEnabled(true);
            EXPECT_EQ(PlayerPreb::ShowDaily(), 1);
        }
    }
}

TEST_F(GameDataManagerTest, MissingCatalogueLeavesEmptyAssetsAndLogs) {
    auto previous = engine::Resources::Root();
    // Points at the test's data folder, which holds no catalogue. This must come before Manager(),
    // because the catalogue is loaded when the manager is created; the old root is restored
    // straight afterwards.
    engine::Resources::SetRoot(tw_.dataDir());
    auto& m = Manager();
    engine::Resources::SetRoot(previous);
    EXPECT_TRUE(m.carGameData.playerCar.empty());
    EXPECT_EQ(m.GetItemCarData(0), nullptr);
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Error, "asset 'catalogue/CarGameData' not found"));
    // Shows that the validator runs on the empty catalogue too, and that its lines are logged with
    // the prefix "Catalogue: ".
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Error, "Catalogue: bikes: 0 player bikes"));
}

}  // namespace
