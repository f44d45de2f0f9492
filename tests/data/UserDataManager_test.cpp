/*
 * Checks how the player's record moves between the manager's memory and the save store. The
 * manager loads when it is first asked for and writes the result back, so a test that needs a
 * stored record must put it there before that. Many setters then save the whole record at once,
 * while equips and pickup times change only the live copy until some later save. Comparing
 * Stored() with Live() tells the two apart. The load tests at the end feed in damaged records and
 * follow them until they are mended or kept aside.
 */
#include "data/UserDataManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "data/Constant.h"
#include "data/PlayerPreb.h"
#include "data/UserDataSample.h"
#include "support/DataTestWorld.h"

namespace {

// Decodes the record from the store on every call, so it shows only what was really written. A
// failed load marks the test as failed and yields a new player's record, which lets the remaining
// checks run.
UserData Stored() {
    auto r = engine::Saves().Load(Constant::USER_DATA_KEY);
    EXPECT_EQ(r.status, engine::SaveLoadStatus::Ok);
    return r.status == engine::SaveLoadStatus::Ok ? r.value.get<UserData>() : UserData();
}

// Each test gets its own world and no manager yet. The first call of Manager() or Live() creates
// it, and with that comes the first load.
class UserDataManagerTest : public ::testing::Test {
protected:
    UserDataManager& Manager() {
        if (!manager_) manager_ = UserDataManager::Instance();
        return *manager_;
    }
    // A reference into the manager, not a copy: it shows later changes too, so a test that needs a
    // snapshot must copy it into a UserData.
    UserData& Live() { return Manager()._userData; }

    testing_support::DataTestWorld tw_;
    UserDataManager* manager_ = nullptr;
};

TEST_F(UserDataManagerTest, FirstStartWritesTheNewPlayerAtOnce) {
    EXPECT_FALSE(engine::Saves().Exists(Constant::USER_DATA_KEY));
    auto& m = Manager();
    // The load itself counts as one save, so a fresh manager starts at 1, not 0.
    EXPECT_EQ(m.saveCount(), 1);
    const UserData stored = Stored();
    EXPECT_EQ(stored, UserData());
    EXPECT_EQ(stored.coin, 2000);
    EXPECT_EQ(stored.cars.size(), 20u);
}

TEST_F(UserDataManagerTest, StoredRecordIsLoadedAndWrittenBack) {
    UserData saved;
    saved.coin = 5;
    saved.cars[4].isUnlocked = true;
    engine::Saves().Save(Constant::USER_DATA_KEY, saved);
    EXPECT_EQ(Manager().GetUserCoin(), 5);
    EXPECT_TRUE(Manager().IsItemUnlocked(ItemType::Car, 4));
    EXPECT_EQ(Manager().saveCount(), 1);
    EXPECT_EQ(Stored(), saved);
}

// Every field survives the store: what a manager saved is what the next one loads.
TEST_F(UserDataManagerTest, EveryFieldSurvivesASaveAndTheNextLoad) {
    UserData saved = EveryFieldChanged();
    saved.km = 0.1f;  // not exact in binary: the float must come back bit for bit
    saved.coin = std::numeric_limits<int>::min();
    saved.gem = std::numeric_limits<int>::max();
    ASSERT_TRUE(engine::Saves().Save(Constant::USER_DATA_KEY, saved));
    // Live() creates the manager here, so the load happens on this line and Stored() below reads
    // what that load wrote back.
    EXPECT_EQ(Live(), saved);
    EXPECT_EQ(Stored(), saved);
    Manager().SetCurrentItemUserUse(ItemType::Mask, 11);
    // Equipping the mask touches only the live record. Without this save, LoadData would read the
    // old maskID back.
    Manager().SaveData();
    saved.character.maskID = 11;
    Manager().LoadData();
    EXPECT_EQ(Live(), saved);
    EXPECT_TRUE(Manager().keptAsideKey().empty());
}

// Which operations write the whole record at once (1) and which change only the live one (0).
TEST_F(UserDataManagerTest, OperationTableWrites) {
    PlayerPreb::SetFirstTimeTryCar(1);
    auto& m = Manager();
    // The operations run in order on one manager and build on each other. The equip of bike 3
    // decides which bike the tire goes to, and the later "known" pickup needs the Gem record 8
    // made by "new", which survives LoadData because SaveData runs first.
    struct Op {
        const char* name;
        std::function<void()> run;
        int writes;
    } ops[] = {
        {"SetUserCoin", [&] { m.SetUserCoin(10); }, 1},
        {"SetUserGem", [&] { m.SetUserGem(-3); }, 1},
        {"SetUserKm", [&] { m.SetUserKm(0.5f); }, 1},
        {"SetCurrentItemUserUse", [&] { m.SetCurrentItemUserUse(ItemType::Rim, 2); }, 0},
        {"SetCurrentItemUserUse Car", [&] { m.SetCurrentItemUserUse(ItemType::Car, 3); }, 0},
        {"UnlockItem", [&] { m.UnlockItem(ItemType::Tire, 4); }, 1},
        {"UnlockItem None", [&] { m.UnlockItem(ItemType::None, 4); }, 1},
        {"UnlockItem Light", [&] { m.UnlockItem(ItemType::Light, 1); }, 1},
        {"UnlockItem unknown bike", [&] { m.UnlockItem(ItemType::Car, 99); }, 0},
        {"SetCarUpgrade", [&] { m.SetCarUpgrade(UpgradeType::Nitro, 3); }, 1},
        {"SetCarUpgrade None", [&] { m.SetCarUpgrade(UpgradeType::None, 3); }, 1},
        {"SetCarUpgrade unknown bike", [&] { m.SetCarUpgrade(UpgradeType::Speed, 20); }, 0},
        {"SetCarHp", [&] { m.SetCarHp(3, 40); }, 1},
        {"SetCarHp unknown bike", [&] { m.SetCarHp(-1, 40); }, 0},
        {"SetMissionLevel", [&] { m.SetMissionLevel(MissionType::Rada, 4); }, 1},
        {"SetMissionLevel None", [&] { m.SetMissionLevel(MissionType::None, 7); }, 1},
        {"GetCollectItemTime new", [&] { m.GetCollectItemTime(CollectItemType::Gem, 8, 30); }, 0},
        {"SetCollectItemTime", [&] { m.SetCollectItemTime(CollectItemType::Gem, 8, 12); }, 0},
        {"SetClaimAchievement", [&] { m.SetClaimAchievement(2, true); }, 1},
        {"AddCarForOldVersion", [&] { m.AddCarForOldVersion(); }, 0},
        {"SaveData", [&] { m.SaveData(); }, 1},
        {"LoadData", [&] { m.LoadData(); }, 1},
        {"UnlockItem Car", [&] { m.UnlockItem(ItemType::Car, 6); }, 1},
        {"UnlockItem Glasses", [&] { m.UnlockItem(ItemType::Glasses, 2); }, 1},
        {"UnlockItem Girl", [&] { m.UnlockItem(ItemType::Girl, 1); }, 1},
        {"UnlockItem Brake", [&] { m.UnlockItem(ItemType::Brake, 1); }, 1},
        {"SetCurrentItemUserUse Glasses", [&] { m.SetCurrentItemUserUse(ItemType::Glasses, 2); }, 0},
        {"SetCurrentItemUserUse Girl", [&] { m.SetCurrentItemUserUse(ItemType::Girl, 1); }, 0},
        {"SetUserKm not finite", [&] { m.SetUserKm(std::nanf("")); }, 0},
        {"GetCollectItemTime known", [&] { m.GetCollectItemTime(CollectItemType::Gem, 8, 99); }, 0},
        {"GetCollectItemTime FixCar", [&] { m.GetCollectItemTime(CollectItemType::FixCar, 1, 30); }, 0},
        {"reads", [&] {
             (void)m.GetUserCoin(), (void)m.GetCurrentItemUserUse(ItemType::Rim), (void)m.IsItemUnlocked(ItemType::Car, 1);
             (void)m.GetItemFollowCar(ItemType::Skin, 1), (void)m.GetCarUpgrade(UpgradeType::Speed, 1);
             (void)m.GetMissionLevel(MissionType::Rada), (void)m.GetClaimAchievement(2), (void)m.GetDefaultColor(0);
         }, 0},
    };
    for (const auto& op : ops) {
        // Only the difference counts, so each row is judged apart from the saves before it.
        const auto before = m.saveCount();
        op.run();
        EXPECT_EQ(m.saveCount() - before, op.writes) << op.name;
        // A write must carry the whole live record, including equips that earlier rows left
        // unsaved. Rows with 0 are not compared, since the store may rightly lag behind there.
        if (op.writes) {
            EXPECT_EQ(Stored(), Live()) << op.name;
        }
    }
}

TEST_F(UserDataManagerTest, EquipReachesTheStoreOnlyWithTheNextSave) {
    auto& m = Manager();
    m.SetCurrentItemUserUse(ItemType::Mask, 4);
    EXPECT_EQ(PlayerPreb::UsingGlass(), 0);  // the preference is written at once
    EXPECT_EQ(Stored().character.maskID, 0);
    // An unrelated setter is enough: it writes the whole record, and the waiting mask goes with
    // it.
    m.SetUserGem(1);
    EXPECT_EQ(Stored().character.maskID, 4);
}

TEST_F(UserDataManagerTest, PausingTheApplicationSavesTheLiveRecord) {
    auto& m = Manager();
    m.SetCurrentItemUserUse(ItemType::Car, 6);
    m.GetCollectItemTime(CollectItemType::Nitro, 3, 45);
    // Neither change above saves by itself, so both can reach the store only through the pause.
    tw_.world().SetApplicationPaused(true);
    EXPECT_EQ(Stored().currentCar, 6);
    EXPECT_EQ(Stored().nitros, (std::vector<CollectItemData>{{3, 45}}));
    tw_.world().SetApplicationPaused(false);
    // One save from the load and one from the pause; resuming adds none.
    EXPECT_EQ(m.saveCount(), 2);
}

TEST_F(UserDataManagerTest, SecondCopyRemovesItselfAndNeverSaves) {
    auto& m = Manager();
    // Amounts are added to the balance: 2000 + 500 = 2500.
    m.SetUserCoin(500);
    engine::Ref<UserDataManager> copy = engine::GameObject::Create("copy")->AddComponent<UserDataManager>();
    EXPECT_EQ(UserDataManager::Instance(), &m);
    // Pausing before the next step catches the copy while it may still exist. If it saved too, its
    // own record could replace the 2500 coins.
    tw_.world().SetApplicationPaused(true);
    EXPECT_EQ(Stored().coin, 2500);
    tw_.Step();
    EXPECT_FALSE(copy.IsAlive());
}

TEST_F(UserDataManagerTest, EquipSetsTheFieldOfItsTypeAndTheOutfitPreferences) {
    auto& m = Manager();
    // Part ids are stored on the current bike. Choosing bike 2 shows that they follow the choice
    // rather than landing on bike 0.
    m.SetCurrentItemUserUse(ItemType::Car, 2);
    struct Case {
        ItemType type;
        std::function<int()> field;
        int usingGlasses, usingSet;  // -1: untouched
    } cases[] = {
        {ItemType::DishBrake, [&] { return Live().cars[2].dishBrakeID; }, -1, -1},
        {ItemType::Tire, [&] { return Live().cars[2].tireID; }, -1, -1},
        {ItemType::Rim, [&] { return Live().cars[2].rimID; }, -1, -1},
        {ItemType::Smoke, [&] { return Live().cars[2].smokeID; }, -1, -1},
        {ItemType::Color, [&] { return Live().cars[2].colorID; }, -1, -1},
        {ItemType::Skin, [&] { return Live().cars[2].skinID; }, -1, -1},
        {ItemType::Glasses, [&] { return Live().character.glassesID; }, 1, -1},
        {ItemType::Mask, [&] { return Live().character.maskID; }, 0, -1},
        {ItemType::Set, [&] { return Live().character.setID; }, -1, 1},
        {ItemType::Shirt, [&] { return Live().character.shirtID; }, -1, 0},
        {ItemType::Pants, [&] { return Live().character.pantID; }, -1, 0},
        {ItemType::Hair, [&] { return Live().character.hairID; }, -1, -1},
        {ItemType::Shoes, [&] { return Live().character.shoesID; }, -1, -1},
        {ItemType::HairColor, [&] { return Live().character.hairColorID; }, -1, -1},
        {ItemType::Girl, [&] { return Live().currentGirl; }, -1, -1},
    };
    PlayerPreb::SetFirstTimeTryCar(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(game_types::Name(c.type));
        // 7 is a marker that no equip writes. Glasses sets its preference to 1 and Mask sets it to
        // 0; Set and Shirt do the same with the other one. A 7 left over therefore means the
        // preference was not touched.
        engine::Prefs().SetInt(Constant::USING_GLASSES, 7);
        engine::Prefs().SetInt(Constant::USING_SET, 7);
        m.SetCurrentItemUserUse(c.type, 5);
        EXPECT_EQ(c.field(), 5);
        EXPECT_EQ(m.GetCurrentItemUserUse(c.type), 5);
        EXPECT_EQ(PlayerPreb::UsingGlass(), c.usingGlasses < 0 ? 7 : c.usingGlasses);
        EXPECT_EQ(PlayerPreb::UsingSet(), c.usingSet < 0 ? 7 : c.usingSet);
    }
    // These types have no equipped field: setting one is ignored, reading one gives 0, and the
    // record stays equal to this copy.
    const UserData before = Live();
    for (ItemType t : {ItemType::None, ItemType::Brake, ItemType::Light}) {
        m.SetCurrentItemUserUse(t, 9);
        EXPECT_EQ(m.GetCurrentItemUserUse(t), 0);
    }
    EXPECT_EQ(Live(), before);
}

TEST_F(UserDataManagerTest, UnlockMarksOwnedThenEquips) {
    PlayerPreb::SetFirstTimeTryCar(1);
    auto& m = Manager();
    // Unlocking also equips, so one call both marks bike 5 as owned and makes it the current bike.
    m.UnlockItem(ItemType::Car, 5);
    EXPECT_TRUE(Stored().cars[5].isUnlocked);
    EXPECT_EQ(Stored().currentCar, 5);

    // Moves back to bike 2, because the rim is added to the current bike's list and not to the
    // bike unlocked last.
    m.SetCurrentItemUserUse(ItemType::Car, 2);
    m.UnlockItem(ItemType::Rim, 3);
    m.UnlockItem(ItemType::Rim, 3);  // nothing checks for an owned id
    const auto rims = Stored().cars[2].rims;
    // The first entry is the rim the bike starts with; each unlock appends one more, even for the
    // same id.
    EXPECT_EQ(rims, (std::vector<UserItemBaseData>{{0, true}, {3, true}, {3, true}}));
    EXPECT_EQ(Stored().cars[2].rimID, 3);
    // Bike 5 still has only its starting rim.
    EXPECT_EQ(Stored().cars[5].rims.size(), 1u);
    EXPECT_TRUE(m.IsItemUnlocked(ItemType::Rim, 3));
    EXPECT_FALSE(m.IsItemUnlocked(ItemType::Rim, 4));

    m.UnlockItem(ItemType::Set, 2);
    EXPECT_EQ(Stored().character.setID, 2);
    EXPECT_EQ(PlayerPreb::UsingSet(), 1);
    m.UnlockItem(ItemType::Girl, 4);
    EXPECT_EQ(Stored().currentGirl, 4);
    EXPECT_NE(m.GetUserItemData(ItemType::Girl, 4), nullptr);
    EXPECT_EQ(m.GetUserItemData(ItemType::Girl, 3), nullptr);
}

TEST_F(UserDataManagerTest, TrialBikeRuleWhileNoFirstBikeWasChosen) {
    auto& m = Manager();
    // The choices are stored even while the trial rule hides them: reading the current bike
    // answers 16, but 3 and its rim 6 stay in the record.
    m.SetCurrentItemUserUse(ItemType::Car, 3);
    m.SetCurrentItemUserUse(ItemType::Rim, 6);
    EXPECT_EQ(m.GetCurrentItemUserUse(ItemType::Car), 16);
    EXPECT_EQ(m.GetCurrentItemUserUse(ItemType::Rim), 6);  // parts still follow the stored bike
    const std::pair<ItemType, int> trial[] = {{ItemType::DishBrake, 8}, {ItemType::Tire, 11}, {ItemType::Rim, 14},
                                              {ItemType::Smoke, 10},    {ItemType::Color, 19}, {ItemType::Skin, 17}};
    // The trial parts do not depend on the bike asked for; even 99, which the record does not
    // hold, gets them.
    for (int bike : {3, 0, 99})
        for (auto [type, id] : trial) EXPECT_EQ(m.GetItemFollowCar(type, bike), id) << game_types::Name(type);
    // Shoes do not belong to a bike, so the number passed in comes straight back.
    EXPECT_EQ(m.GetItemFollowCar(ItemType::Shoes, 7), 7);

    // Once the flag is set, the stored choices show again, and an unknown bike such as 99 answers
    // 0 instead of a trial part.
    PlayerPreb::SetFirstTimeTryCar(1);
    EXPECT_EQ(m.GetCurrentItemUserUse(ItemType::Car), 3);
    EXPECT_EQ(m.GetItemFollowCar(ItemType::Rim, 3), 6);
    EXPECT_EQ(m.GetItemFollowCar(ItemType::Color, 0), 18);
    EXPECT_EQ(m.GetItemFollowCar(ItemType::Rim, 99), 0);
    EXPECT_EQ(m.GetItemFollowCar(ItemType::Hair, 5), 5);
}

TEST_F(UserDataManagerTest, CoinAndGemEventsCarryOldAndNewBeforeTheSave) {
    auto& m = Manager();
    // Brings 2000 down to 300 before anyone subscribes, so this change is not among the events
    // seen.
    m.SetUserCoin(-1700);
    std::vector<std::string> seen;
    // The handler reads the store while the event runs. It still finds 300 there although the new
    // value is -200, which proves that the event comes before the save.
    m.OnCoinChanged.Subscribe([&](int oldValue, int newValue) {
        seen.push_back("coin " + std::to_string(oldValue) + " " + std::to_string(newValue) + " stored " +
                       std::to_string(Stored().coin));
    });
    m.OnGemChanged.Subscribe([&](int oldValue, int newValue) {
        seen.push_back("gem " + std::to_string(oldValue) + " " + std::to_string(newValue));
    });
    m.SetUserCoin(-500);
    m.SetUserGem(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"coin 300 -200 stored 300", "gem 0 7"}));
    EXPECT_EQ(Stored().coin, -200);
    // The balance is -200. An equal price is enough, and -199 is one more than the player has; a
    // balance below zero is compared like any other.
    EXPECT_TRUE(m.IsEnoughCoin(-200));
    EXPECT_FALSE(m.IsEnoughCoin(-199));
}

TEST_F(UserDataManagerTest, BalancesSaturateAtTheIntRange) {
    auto& m = Manager();
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    int last = 0;
    m.OnCoinChanged.Subscribe([&](int, int newValue) { last = newValue; });
    // 2000 plus the largest int would overflow, so the balance stops at the limit. The event must
    // carry that limited value too.
    m.SetUserCoin(kMax);
    EXPECT_EQ(m.GetUserCoin(), kMax);
    EXPECT_EQ(last, kMax);
    m.SetUserGem(kMin);
    // Already at the smallest int, so taking off 5 more changes nothing.
    m.SetUserGem(-5);
    EXPECT_EQ(m.GetUserGem(), kMin);
    // Limiting applies only to a result outside the range: smallest plus largest int is exactly
    // -1.
    m.SetUserGem(kMax);
    EXPECT_EQ(m.GetUserGem(), -1);
    EXPECT_EQ(Stored().coin, kMax);
}

TEST_F(UserDataManagerTest, NonFiniteDistanceIsIgnoredWithAWarning) {
    auto& m = Manager();
    m.SetUserKm(1.25f);
    const auto saves = m.saveCount();
    // The three non-finite values are ignored with one warning each. The largest float is accepted
    // once, since 1.25 plus it is still finite, and its second addition is refused. That makes
    // four warnings and one save.
    for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::max()}) {
        m.SetUserKm(bad);
        if (bad == std::numeric_limits<float>::max()) m.SetUserKm(bad);  // finite, but the total overflows
    }
    EXPECT_FLOAT_EQ(m.GetUserKm(), 1.25f + std::numeric_limits<float>::max());
    EXPECT_EQ(tw_.log().Count("UserDataManager: ignored a distance"), 4u);
    EXPECT_EQ(m.saveCount() - saves, 1);
}

TEST_F(UserDataManagerTest, UpgradesHitPointsMissionLevelsAndAchievements) {
    auto& m = Manager();
    // Each call raises the level by one and the second argument is the bike, so three calls give
    // level 3.
    for (int i = 0; i < 3; ++i) m.SetCarUpgrade(UpgradeType::Speed, 0);
    m.SetCarUpgrade(UpgradeType::Accel, 0);
    m.SetCarUpgrade(UpgradeType::Handling, 1);
    m.SetCarUpgrade(UpgradeType::Nitro, 1);
    EXPECT_EQ(Stored().cars[0].topSpeedLv, 3);
    EXPECT_EQ(m.GetCarUpgrade(UpgradeType::Accel, 0), 1);
    EXPECT_EQ(m.GetCarUpgrade(UpgradeType::Handling, 1), 1);
    EXPECT_EQ(m.GetCarUpgrade(UpgradeType::Nitro, 1), 1);
    EXPECT_EQ(m.GetCarUpgrade(UpgradeType::None, 0), 0);
    // Bike ids run from 0 to 19, so 20 is the first one unknown; it reads as level 0, and as 0 hit
    // points below.
    EXPECT_EQ(m.GetCarUpgrade(UpgradeType::Speed, 20), 0);

    m.SetCarHp(4, 35);
    EXPECT_EQ(m.GetCarHp(4), 35);
    EXPECT_EQ(m.GetCarHp(20), 0);

    // Pairs each mission type with the record field that must hold its level, so a new type needs
    // one more row here.
    const std::pair<MissionType, int UserData::*> levels[] = {
        {MissionType::CatchRob, &UserData::catchRopLevelID}, {MissionType::RopeBank, &UserData::bankRopLevelID},
        {MissionType::Shipper, &UserData::shipperLevelID},   {MissionType::Rada, &UserData::radaLevelID},
        {MissionType::MegaRamp, &UserData::megaRampLevelID}, {MissionType::ZigZag, &UserData::zigzagLevelID}};
    // The levels run from 11 to 16, one for each type, so a value written to another type's field
    // would show up.
    int level = 10;
    for (auto [type, field] : levels) {
        m.SetMissionLevel(type, ++level);
        EXPECT_EQ(Stored().*field, level) << game_types::Name(type);
        EXPECT_EQ(m.GetMissionLevel(type), level);
    }
    // None has no field: the 7 is dropped and reading gives 0, though the call still counts as a
    // save.
    m.SetMissionLevel(MissionType::None, 7);
    EXPECT_EQ(m.GetMissionLevel(MissionType::None), 0);

    EXPECT_FALSE(m.GetClaimAchievement(5));
    m.SetClaimAchievement(5, true);
    // Changes the entry already there instead of adding a second one, so the list below holds id 5
    // once, with its last value.
    m.SetClaimAchievement(5, false);
    m.SetClaimAchievement(6, true);
    EXPECT_EQ(Stored().achievements, (std::vector<UserAchievementData>{{5, false}, {6, true}}));
    EXPECT_TRUE(m.GetClaimAchievement(6));
    EXPECT_EQ(m.GetDefaultColor(0), 17);
    EXPECT_EQ(m.GetDefaultColor(42), 0);
    // Compares addresses: callers get the live list itself and see every later change to it.
    EXPECT_EQ(&m.GetUserCarList(), &Live().cars);
}

TEST_F(UserDataManagerTest, PickupCooldownRecords) {
    auto& m = Manager();
    // Each pickup type keeps its records in a list of its own; the pointer to member lets one loop
    // check all four.
    const std::pair<CollectItemType, std::vector<CollectItemData> UserData::*> kinds[] = {
        {CollectItemType::Nitro, &UserData::nitros},
        {CollectItemType::MoutainMoney, &UserData::moutainMoneys},
        {CollectItemType::Gem, &UserData::gems},
        {CollectItemType::Mission, &UserData::mission}};
    for (auto [type, list] : kinds) {
        SCOPED_TRACE(game_types::Name(type));
        EXPECT_EQ(m.GetCollectItemTime(type, 4, 60), 60);  // never seen: its own time is recorded
        EXPECT_EQ(m.GetCollectItemTime(type, 4, 0), 60);   // later asks answer the record
        m.SetCollectItemTime(type, 4, 25);
        // The passed 0 is only a starting value for an id without a record, so 25 is answered.
        EXPECT_EQ(m.GetCollectItemTime(type, 4, 0), 25);
        m.SetCollectItemTime(type, 9, 5);  // no record was made for it: nothing changes
        EXPECT_EQ(Live().*list, (std::vector<CollectItemData>{{4, 25}}));
    }
    // FixCar has no list, so the answer is 0 and not the 30 passed in, and setting a time for it
    // changes nothing.
    EXPECT_EQ(m.GetCollectItemTime(CollectItemType::FixCar, 1, 30), 0);
    m.SetCollectItemTime(CollectItemType::FixCar, 1, 30);
    EXPECT_EQ(m.GetCollectItemTime(CollectItemType::FixCar, 1, 30), 0);
    EXPECT_TRUE(Stored().nitros.empty());  // none of this saved by itself
}

TEST_F(UserDataManagerTest, LookupsOfIdsTheRecordDoesNotHoldAnswerNone) {
    PlayerPreb::SetFirstTimeTryCar(1);
    auto& m = Manager();
    EXPECT_EQ(m.GetUserItemData(ItemType::Car, 20), nullptr);
    EXPECT_EQ(m.GetUserItemData(ItemType::Brake, 0), nullptr);
    EXPECT_FALSE(m.IsItemUnlocked(ItemType::Car, -1));
    // The choice is stored without a check. Everything that looks for parts of the current bike
    // then finds none, and must answer 0 or null.
    m.SetCurrentItemUserUse(ItemType::Car, 42);  // a bike the record does not hold
    EXPECT_EQ(m.GetCurrentItemUserUse(ItemType::Rim), 0);
    EXPECT_EQ(m.GetUserItemData(ItemType::Rim, 0), nullptr);
    const UserData before = Live();
    m.SetCurrentItemUserUse(ItemType::Rim, 3);
    // With no bike to take the rim, neither the equip nor the unlock may change the record.
    m.UnlockItem(ItemType::Rim, 3);
    EXPECT_EQ(Live(), before);
}

// Adds nothing to the fixture; it only groups the load tests under their own suite name.
class UserDataManagerLoadTest : public UserDataManagerTest {};

TEST_F(UserDataManagerLoadTest, UnreadableRecordIsKeptAsideNeverOverwritten) {
    // The text breaks off inside the list, so it is not valid JSON and not even the coins can be
    // read.
    const std::string broken = R"({"coin": 99999, "cars": [)";
    ASSERT_TRUE(engine::Saves().SaveRaw(Constant::USER_DATA_KEY, broken));
    auto& m = Manager();
    EXPECT_EQ(m.GetUserCoin(), 2000);
    ASSERT_FALSE(m.keptAsideKey().empty());
    // The original text must survive unchanged under the other key, because the main key now holds
    // a new player's record.
    EXPECT_EQ(engine::Saves().LoadRaw(m.keptAsideKey()), broken);
    EXPECT_EQ(Stored(), UserData());
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Error, "is unreadable"));
    EXPECT_TRUE(tw_.log().Contains(m.keptAsideKey()));
}

// A record that parses keeps what it can: one bad value takes that field's default (an entry of
// a list without a readable id is left out) with one log line, and nothing is set aside.
TEST_F(UserDataManagerLoadTest, ABadValueTakesItsDefaultAndTheRestOfTheRecordIsKept) {
    // Holds values that differ from a new player's beside those the cases spoil, so a load that
    // fell back to defaults for more than the bad value would be noticed.
    UserData base;
    base.coin = 777;
    base.gem = 33;
    base.cars[4].isUnlocked = true;
    base.cars[6].hp = 40;
    base.moutainMoneys = {CollectItemData(3, 50)};
    base.nitros = {CollectItemData(1, 20)};
    base.character.hairID = 4;
    base.character.setID = 2;
    // Each case damages one place in the JSON and applies the expected outcome to a copy of the
    // base. A bike without a readable id is dropped and then added again as a new one, so the
    // unlock of bike 4 is lost.
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> spoil;
        std::function<void(UserData&)> expect;  // applied to `base`: the record as it must load
        const char* log;
    } cases[] = {
        {"a coin count that is text", [](nlohmann::json& j) { j["coin"] = "a lot"; },
         [](UserData& d) { d.coin = 2000; }, "'coin' must be a whole number; it takes its default"},
        {"a cooldown of 1e30", [](nlohmann::json& j) { j["moutainMoneys"][0]["time"] = 1e30; },
         [](UserData& d) { d.moutainMoneys[0].time = 0; }, "moutainMoneys[0]: 'time' is out of range; it takes its default"},
        {"a cooldown of -1e30", [](nlohmann::json& j) { j["nitros"][0]["time"] = -1e30; },
         [](UserData& d) { d.nitros[0].time = 0; }, "nitros[0]: 'time' is out of range"},
        {"a distance past the float range", [](nlohmann::json& j) { j["km"] = 1e39; }, [](UserData&) {},
         "'km' is out of range"},
        {"a bike's hit points as text", [](nlohmann::json& j) { j["cars"][6]["hp"] = "full"; },
         [](UserData& d) { d.cars[6].hp = 100; }, "cars[6]: 'hp' must be a whole number"},
        {"a bike that is not a record", [](nlohmann::json& j) { j["cars"][6] = 5; },
         [](UserData& d) { d.cars[6] = UserData::NewBike(6); }, "cars[6]: "},
        {"a bike without a readable id", [](nlohmann::json& j) { j["cars"][4]["id"] = "four"; },
         [](UserData& d) { d.cars[4] = UserData::NewBike(4); }, "the entry is left out"},
        {"a girl list that is a number", [](nlohmann::json& j) { j["girls"] = 3; },
         [](UserData& d) { d.girls.clear(); }, "'girls' must be a list; it is read as empty"},
        {"a rider field as text", [](nlohmann::json& j) { j["character"]["hairID"] = "x"; },
         [](UserData& d) { d.character.hairID = 0; }, "character: 'hairID' must be a whole number"},
        {"a rider that is a list", [](nlohmann::json& j) { j["character"] = nlohmann::json::array(); },
         [](UserData& d) { d.character = UserCharacterData(); }, "character: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json doc = base;
        c.spoil(doc);
        ASSERT_TRUE(engine::Saves().Save(Constant::USER_DATA_KEY, doc));
        // Cleared before the load, so the one expected line can only come from this case.
        tw_.log().Clear();
        // In the first case, Manager() already loads and mends the record when it is created, and
        // LoadData then reads the mended one. The message still appears only once.
        Manager().LoadData();
        UserData want = base;
        c.expect(want);
        EXPECT_TRUE(Manager().keptAsideKey().empty());
        EXPECT_EQ(Live(), want);
        EXPECT_EQ(Stored(), want) << "the mended record is what is saved";
        EXPECT_EQ(tw_.log().Count(c.log), 1u) << c.log;
        EXPECT_FALSE(tw_.log().Contains(engine::LogLevel::Error, "unreadable"));
    }
    // A record that is not an object cannot be read at all: it is kept aside whole.
    for (const char* text : {"[1,2]", "\"user\"", "42"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::Saves().SaveRaw(Constant::USER_DATA_KEY, text));
        Manager().LoadData();
        // These texts are valid JSON but not objects, so there are no fields to save one by one.
        ASSERT_FALSE(Manager().keptAsideKey().empty());
        EXPECT_EQ(engine::Saves().LoadRaw(Manager().keptAsideKey()), text);
        EXPECT_EQ(Live(), UserData());
    }
}

// Bytes that are not UTF-8 (a key written by something else) cost only themselves.
TEST_F(UserDataManagerLoadTest, BytesThatAreNotUtf8DoNotCostTheRecord) {
    UserData saved;
    saved.coin = 4321;
    saved.cars[9].isUnlocked = true;
    std::string text = nlohmann::json(saved).dump();
    // Goes in right after the opening brace, as an extra member in front of the real ones. The
    // literal is split because b, a and d are hex digits and would otherwise be read as part of
    // the \xC0 escape.
    text.insert(1, "\"\xFF\xC0" "bad\":1,");
    ASSERT_TRUE(engine::Saves().SaveRaw(Constant::USER_DATA_KEY, text));
    auto& m = Manager();
    EXPECT_TRUE(m.keptAsideKey().empty());
    EXPECT_EQ(m.GetUserCoin(), 4321);
    EXPECT_TRUE(m.IsItemUnlocked(ItemType::Car, 9));
    // FF and C0 can never occur in UTF-8, and each counts as a sequence of its own.
    EXPECT_EQ(tw_.log().Count("2 byte sequences that are not UTF-8"), 1u);
    // The member with the broken name belongs to no field, so the saved record no longer has it.
    EXPECT_EQ(Stored(), saved);
}

TEST_F(UserDataManagerLoadTest, RepeatedUnreadableLoadsKeepEveryCopy) {
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(engine::Saves().SaveRaw(Constant::USER_DATA_KEY, "not json " + std::to_string(run)));
        // Each run must put its text under a new key; using one key again would lose the copy from
        // the run before.
        Manager().LoadData();
    }
    int kept = 0;
    // rfind with position 0 matches only at the start of the key, and each match adds 1.
    for (const auto& key : engine::Saves().Keys()) kept += key.rfind("user_data.unreadable.", 0) == 0;
    EXPECT_EQ(kept, 2);
}

TEST_F(UserDataManagerLoadTest, LoadedRecordIsNormalisedAndSaved) {
    nlohmann::json doc = UserData();
    doc["coin"] = 777;
    doc.erase("girls");
    doc.erase("gems");
    doc.erase("character");
    // Bike 19 goes first because removing bike 5 would shift the later entries, leaving index 19
    // beyond the end.
    doc["cars"].erase(doc["cars"].begin() + 19);
    doc["cars"].erase(doc["cars"].begin() + 5);
    // Bike 3 twice, the owned copy second.
    nlohmann::json owned3 = doc["cars"][3];
    // Index 3 is still bike 3, since only entries after it were removed.
    owned3["isUnlocked"] = true;
    doc["cars"].push_back(owned3);
    ASSERT_TRUE(engine::Saves().Save(Constant::USER_DATA_KEY, doc));
    auto& m = Manager();
    EXPECT_EQ(m.GetUserCoin(), 777);
    EXPECT_TRUE(Live().girls.empty());
    EXPECT_TRUE(Live().gems.empty());
    EXPECT_EQ(Live().character, UserCharacterData());
    // 20 bikes minus two removed plus one duplicate makes 19 entries. The load adds bikes 5 and 19
    // and drops one copy of bike 3, which gives 20 again.
    EXPECT_EQ(Live().cars.size(), 20u);
    EXPECT_EQ(*Live().FindCar(5), UserData::NewBike(5));
    EXPECT_EQ(std::count_if(Live().cars.begin(), Live().cars.end(), [](const UserCarData& c) { return c.id == 3; }), 1);
    // The owned copy wins although it came second, so the player does not lose the bike.
    EXPECT_TRUE(Live().FindCar(3)->isUnlocked);
    EXPECT_EQ(Stored(), Live());
    // The stored text is the record's document as the library prints it.
    EXPECT_EQ(engine::Saves().LoadRaw(Constant::USER_DATA_KEY), nlohmann::json(Live()).dump());
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Warning, "added missing bike 5"));
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Warning, "dropped duplicate records of bike 3"));
}

}  // namespace
