/*
 * Tests the player's record by itself, with no manager or save store: the values a new one starts
 * with, its JSON form, the mending of incomplete records, the bulk unlocks and the direct text
 * writer. The JSON conversion is checked first against named keys and a round trip, and its dump
 * then serves as the yardstick for the text writer. Normalise() changes the record in place and
 * returns one message for each thing it mended, so the tests check both the messages and the bikes
 * that remain.
 */
#include "data/UserData.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/UserDataSample.h"
#include "data/UserDataText.h"

namespace {

// The owned entry with id 0 that most lists of a new record start with.
const UserItemBaseData kOwned0{0, true};

TEST(UserDataTest, NewPlayerRecordFieldByField) {
    const UserData d;
    EXPECT_EQ(d.coin, 2000);
    EXPECT_EQ(d.gem, 0);
    EXPECT_EQ(d.km, 0.0f);
    EXPECT_EQ(d.currentCar, 0);
    EXPECT_EQ(d.currentGirl, 0);
    for (int level : {d.radaLevelID, d.shipperLevelID, d.bankRopLevelID, d.catchRopLevelID, d.megaRampLevelID,
                      d.zigzagLevelID})
        EXPECT_EQ(level, 0);
    EXPECT_TRUE(d.moutainMoneys.empty() && d.nitros.empty() && d.gems.empty() && d.mission.empty());
    EXPECT_TRUE(d.achievements.empty());
    EXPECT_EQ(d.girls, std::vector<UserItemBaseData>{kOwned0});

    // The equipped colour of each bike, indexed by bike id.
    const int equipped[] = {18, 0, 18, 2, 17, 12, 18, 7, 13, 9, 17, 1, 11, 15, 16, 2, 19, 6, 0, 19};
    ASSERT_EQ(d.cars.size(), 20u);
    for (int id = 0; id < 20; ++id) {
        const auto& c = d.cars[static_cast<size_t>(id)];
        SCOPED_TRACE("bike " + std::to_string(id));
        EXPECT_EQ(c.id, id);
        EXPECT_FALSE(c.isUnlocked);
        EXPECT_EQ(c.colorID, equipped[id]);
        // Bike 0 is the exception: it has colour 18 equipped but owns 17. The other bikes own
        // exactly the colour they have equipped.
        const int owned = id == 0 ? 17 : equipped[id];
        EXPECT_EQ(c.color, std::vector<UserItemBaseData>{UserItemBaseData(owned, true)});
        EXPECT_EQ(c.hp, 100);
        EXPECT_EQ(c.topSpeedLv + c.accelLv + c.handlingLv + c.nitroLv, 0);
        EXPECT_EQ(c.brakeID + c.tireID + c.rimID + c.skinID + c.dishBrakeID, 0);
        // Smoke starts at 1 and not 0, both as the equipped id and as the single owned entry.
        EXPECT_EQ(c.smokeID, 1);
        EXPECT_EQ(c.smoke, std::vector<UserItemBaseData>{UserItemBaseData(1, true)});
        for (const auto* list : {&c.skin, &c.tires, &c.rims, &c.dishBrakes})
            EXPECT_EQ(*list, std::vector<UserItemBaseData>{kOwned0});
    }

    const auto& r = d.character;
    EXPECT_EQ(r.id, 0);
    EXPECT_FALSE(r.isUnlocked);
    // -1 goes together with the empty set list below: a new rider owns no set, and 0 would be an
    // ordinary id.
    EXPECT_EQ(r.setID, -1);
    EXPECT_EQ(r.shoesID, 15);
    EXPECT_EQ(r.glassesID + r.hairID + r.shirtID + r.maskID + r.pantID + r.hairColorID, 0);
    EXPECT_TRUE(r.set.empty());
    EXPECT_EQ(r.shoes, std::vector<UserItemBaseData>{UserItemBaseData(15, true)});
    for (const auto* list : {&r.glasses, &r.hair, &r.hairColor, &r.shirt, &r.mask, &r.pant})
        EXPECT_EQ(*list, std::vector<UserItemBaseData>{kOwned0});
}

TEST(UserDataTest, JsonRoundTripKeepsEveryFieldUnderItsOwnName) {
    const UserData d = EveryFieldChanged();
    const nlohmann::json j = d;
    for (const char* key : {"coin", "gem", "km", "currentCar", "currentGirl", "radaLevelID", "shipperLevelID",
                            "bankRopLevelID", "catchRopLevelID", "megaRampLevelID", "zigzagLevelID", "moutainMoneys",
                            "nitros", "gems", "mission", "achievements", "cars", "girls", "character"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The exact count catches a key nobody listed. A new field in the record fails here until it
    // is added to the names above.
    EXPECT_EQ(j.size(), 19u);
    // Index 1 is the entry the sample added; index 0 is the one a new bike already has.
    EXPECT_EQ(j["cars"][7]["dishBrakes"][1]["isUnlocked"], true);
    EXPECT_EQ(j["character"]["pant"][1]["id"], 9);
    EXPECT_EQ(j["nitros"][0]["time"], -1);
    EXPECT_EQ(j["achievements"][0]["isCollected"], true);
    EXPECT_EQ(j.get<UserData>(), d);
    // The second trip goes through text, so it also catches values that survive as a document but
    // change when printed and parsed.
    EXPECT_EQ(nlohmann::json::parse(j.dump()).get<UserData>(), d);
}

// A list absent from the stored data means that nothing is owned. Filling in the new player's
// entries would hand out items the player never had.
TEST(UserDataTest, StoredRecordWithoutListsReadsThemAsEmpty) {
    nlohmann::json j = UserData();
    j.erase("girls");
    j.erase("nitros");
    j["cars"][3].erase("rims");
    j["character"].erase("shoes");
    const auto d = j.get<UserData>();
    EXPECT_TRUE(d.girls.empty());  // no girl owned, not girl 0
    EXPECT_TRUE(d.nitros.empty());
    EXPECT_TRUE(d.cars[3].rims.empty());
    EXPECT_TRUE(d.character.shoes.empty());
    // The equipped id is a field of its own and keeps its value when the list of owned shoes is
    // gone.
    EXPECT_EQ(d.character.shoesID, 15);

    nlohmann::json noRider = UserData();
    noRider.erase("character");
    EXPECT_EQ(noRider.get<UserData>().character, UserCharacterData());
}

TEST(UserDataTest, WronglyTypedOrOutOfRangeFieldsFailTheRecord) {
    // The JSON library would by itself turn 1.5 and true into numbers without complaint, so the
    // record's own reader has to refuse them. 3e10 is too large for an int, and 1e39 lies beyond
    // the largest float, about 3.4e38.
    const std::pair<const char*, nlohmann::json> cases[] = {
        {"coin", "lots"}, {"coin", 3e10}, {"coin", 1.5}, {"cars", 3}, {"girls", {{{"id", "x"}}}}, {"km", true}, {"km", 1e39}};
    for (const auto& [key, value] : cases) {
        nlohmann::json j = UserData();
        j[key] = value;
        EXPECT_ANY_THROW(j.get<UserData>()) << key << " = " << value.dump();
    }
    // An empty array is valid JSON but not an object, and must not pass for a record in which
    // every field is missing.
    EXPECT_ANY_THROW(nlohmann::json::array().get<UserData>());
}

TEST(UserDataTest, NormaliseAddsMissingBikesAndFixesTheCurrentBike) {
    nlohmann::json j = EveryFieldChanged();
    auto& cars = j["cars"];
    // The higher index is erased first, so that position 7 still means bike 7 in the next line.
    cars.erase(cars.begin() + 12);
    cars.erase(cars.begin() + 7);  // the current bike comes back as a new one
    auto d = j.get<UserData>();
    const auto mended = d.Normalise();
    // Two messages, one for each bike put back. The current bike adds none, because bike 7 exists
    // again and currentCar can stay.
    EXPECT_EQ(mended.size(), 2u);
    ASSERT_EQ(d.cars.size(), 20u);
    for (int id = 0; id < 20; ++id) EXPECT_EQ(d.cars[static_cast<size_t>(id)].id, id) << "in id order";
    EXPECT_EQ(*d.FindCar(12), UserData::NewBike(12));
    EXPECT_EQ(d.currentCar, 7);
    // No bike has id 42, so the choice falls back to bike 0 and is reported as one change.
    d.currentCar = 42;
    EXPECT_EQ(d.Normalise().size(), 1u);
    EXPECT_EQ(d.currentCar, 0);
    // A sound record gives an empty list, so a caller can tell from it whether anything was
    // mended.
    EXPECT_TRUE(UserData().Normalise().empty());
}

// A new record already holds bikes 15 to 19, so this call leaves each of them in the list twice,
// the added ones at positions 20 to 24 with other colours.
TEST(UserDataTest, AddCarForOldVersionAppendsFiveBikesAndLookupsFindTheFirst) {
    UserData d;
    d.AddCarForOldVersion();
    ASSERT_EQ(d.cars.size(), 25u);
    const std::pair<int, int> added[] = {{15, 6}, {16, 7}, {17, 3}, {18, 10}, {19, 4}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(d.cars[20 + i].id, added[i].first);
        EXPECT_EQ(d.cars[20 + i].colorID, added[i].second);
        EXPECT_EQ(d.cars[20 + i].color.front().id, added[i].second);
    }
    // The address shows which of the two records was found: the earlier one, with colour 19 and
    // not the added one's 7.
    EXPECT_EQ(d.FindCar(16), &d.cars[16]);
    EXPECT_EQ(d.FindCar(16)->colorID, 19);
}

TEST(UserDataTest, UnlockAllAppendsEveryRangeWithoutLookingAtWhatIsOwned) {
    UserCarData c = UserData::NewBike(2);
    c.UnlockAll();
    EXPECT_TRUE(c.isUnlocked);
    // The 1 is the entry a new bike already owns, and the other number is what the unlock adds. A
    // second call would add the whole range again.
    EXPECT_EQ(c.skin.size(), 1u + 16);
    EXPECT_EQ(c.color.size(), 1u + 14);
    EXPECT_EQ(c.smoke.size(), 1u + 14);
    EXPECT_EQ(c.tires.size(), 1u + 15);
    EXPECT_EQ(c.rims.size(), 1u + 15);
    EXPECT_EQ(c.dishBrakes.size(), 1u + 10);
    UserCharacterData r;
    r.UnlockAll();
    EXPECT_TRUE(r.isUnlocked);
    // No 1 is added here, because a new rider's set list starts empty.
    EXPECT_EQ(r.set.size(), 6u);
    EXPECT_EQ(r.shoes.size(), 1u + 28);
    EXPECT_EQ(r.shirt.back().id, 29);
}

// The direct writer prints what the JSON document's dump prints, byte for byte, and what it
// prints loads back as the same record.
TEST(UserDataTextTest, TheTextIsTheDocumentsDumpAndLoadsBackTheSameRecord) {
    UserData rich = EveryFieldChanged();
    for (auto& car : rich.cars) car.UnlockAll();
    rich.character.UnlockAll();
    // The times run from 600 down to 600 - 29 * 37 = -473 and pass zero between the entries 16 and
    // 17, so the writer meets numbers of different lengths and both signs.
    for (int i = 0; i < 30; ++i) rich.moutainMoneys.emplace_back(i, 600 - i * 37);
    struct Case {
        const char* name;
        UserData record;
    };
    std::vector<Case> cases = {{"new player", UserData()}, {"every field changed", EveryFieldChanged()}, {"rich", rich}};
    // The distance in the library's float forms: integral, fractional, tiny, huge, negative zero.
    for (float km : {0.0f, 12.0f, 0.1f, 1234.567f, 1e-7f, 3.0e20f, -0.0f, std::numeric_limits<float>::max()}) {
        UserData d = EveryFieldChanged();
        d.km = km;
        cases.push_back({"km", d});
    }
    UserData extremes;
    extremes.coin = std::numeric_limits<int>::min();
    extremes.gem = std::numeric_limits<int>::max();
    // Cleared lists check that the writer prints them as empty arrays, with no stray comma.
    extremes.girls.clear();
    extremes.cars.clear();
    extremes.character.set.clear();
    cases.push_back({"extremes and empty lists", extremes});

    // The same string serves all cases and starts with old content, so a writer that appended
    // without clearing it would fail at once.
    std::string text = "left over from before";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteUserDataText(c.record, text);
        // Only this check notices a lost sign on negative zero, because -0.0 and 0.0 count as
        // equal when the records are compared.
        EXPECT_EQ(text, nlohmann::json(c.record).dump());
        EXPECT_EQ(nlohmann::json::parse(text).get<UserData>(), c.record);
    }
    // A distance that is not finite prints as the dump does (null), which loads as the default.
    UserData inf;
    inf.km = std::numeric_limits<float>::infinity();
    WriteUserDataText(inf, text);
    EXPECT_EQ(text, nlohmann::json(inf).dump());
    EXPECT_EQ(nlohmann::json::parse(text).get<UserData>().km, 0.0f);
}

// Two records of one bike would be counted twice: the unlocked one stays, wherever it sits.
TEST(UserDataTest, NormaliseKeepsOneRecordPerBikeThePlayerOwnsFirst) {
    struct Case {
        const char* name;
        std::vector<bool> unlocked;  // the records of bike 5, in stored order
        int kept;                    // which of them stays
    };
    const Case cases[] = {{"locked then owned", {false, true}, 1},
                          {"owned then locked", {true, false}, 0},
                          {"three, the owned one last", {false, false, true}, 2},
                          {"both owned", {true, true}, 0},
                          {"none owned", {false, false}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData d;
        // Takes out the bike 5 a new record comes with, so that only the records built below
        // compete.
        d.cars.erase(d.cars.begin() + 5);
        for (size_t i = 0; i < c.unlocked.size(); ++i) {
            UserCarData car = UserData::NewBike(5);
            car.isUnlocked = c.unlocked[i];
            car.hp = static_cast<int>(i);  // tells the records apart
            d.cars.push_back(car);
        }
        // For {false, false, true} the three records carry hp 0, 1 and 2, and the one with 2 must
        // stay. If none or several are unlocked, the first of the equals stays.
        const auto mended = d.Normalise();
        // One message per bike and not per dropped record: three copies of bike 5 still give a
        // single entry.
        ASSERT_EQ(mended.size(), 1u);
        EXPECT_EQ(mended[0], "dropped duplicate records of bike 5");
        ASSERT_EQ(d.cars.size(), 20u);
        EXPECT_EQ(std::count_if(d.cars.begin(), d.cars.end(), [](const UserCarData& car) { return car.id == 5; }), 1);
        EXPECT_EQ(d.FindCar(5)->hp, c.kept);
        EXPECT_EQ(d.FindCar(5)->isUnlocked, c.unlocked[static_cast<size_t>(c.kept)]);
    }
}

}  // namespace
