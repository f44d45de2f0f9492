/*
 * Checks the shipped catalogue in two ways, with the validator and against the ids a default save
 * record uses, and then checks that the validator notices damage. The tests share one catalogue
 * that is loaded on first use and handed out as const. The damage test copies it for each case,
 * applies one edit, validates the copy and searches the joined report for a fragment of the
 * expected message. A sound catalogue gives an empty report.
 */
#include "data/CatalogueValidator.h"

#include <functional>

#include <gtest/gtest.h>

#include "data/UserData.h"
#include "platform/core/Log.h"

namespace {

// The function-local static makes the first caller do the loading, and later callers get the same
// object. Returning it as const means a test that wants to change something must take its own
// copy.
const CatalogueData& Shipped() {
    static const CatalogueData data = [] {
        CatalogueData d;
        // EXPECT is needed here because gtest's ASSERT macros return without a value, which a
        // lambda returning the catalogue cannot do. A failed load is therefore recorded and the
        // object is still handed out.
        EXPECT_TRUE(d.Load());
        return d;
    }();
    return data;
}

// Ends each entry with a newline, so an empty list gives an empty string and a search fragment
// without a newline cannot match across two errors.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

TEST(CatalogueValidatorTest, ShippedCatalogueIsSound) {
    // Opened before Shipped() is called, because the first call does the loading and anything
    // logged then has to be caught.
    engine::LogCapture log;
    const auto& data = Shipped();
    EXPECT_TRUE(log.Entries().empty());
    const auto errors = CatalogueValidator::Validate(data);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
}

TEST(CatalogueValidatorTest, EveryIdTheSaveRecordNamesExists) {
    const auto& d = Shipped();
    // A default-constructed record holds a new player's choices, so each id read from it must have
    // a catalogue entry.
    const UserData fresh;
    // Generic in the list, because bikes, colours, smoke, shoes and girls are different item types
    // that have an id member in common.
    auto has = [](const auto& list, int id) {
        return std::any_of(list.begin(), list.end(), [id](const auto& item) { return item.id == id; });
    };
    for (const auto& car : fresh.cars) {
        EXPECT_TRUE(has(d.carGameData.playerCar, car.id));
        EXPECT_TRUE(has(d.garaCustomData.color, car.colorID));
        // front() requires each bike in the record to have at least one colour entry; an empty
        // list here would be undefined behaviour.
        EXPECT_TRUE(has(d.garaCustomData.color, car.color.front().id));
        EXPECT_TRUE(has(d.garaCustomData.smoke, car.smokeID));
    }
    EXPECT_TRUE(has(d.characterCustomData.shoes, fresh.character.shoesID));
    EXPECT_TRUE(has(d.girlData.girl, fresh.currentGirl));
    // What the chooser, the trial bike and the daily big gift use.
    EXPECT_GE(d.carGameData.playerCar.size(), 17u);
    // Asks for more than the size check above: where a bike's id equals its position, id 18 needs
    // at least 19 bikes, while 17 bikes end at id 16.
    EXPECT_TRUE(has(d.carGameData.playerCar, 18));
}

TEST(CatalogueValidatorTest, BrokenCataloguesAreReported) {
    // Each case makes one kind of damage and names a fragment of the message it must cause. To
    // cover a new validator rule, add a row whose fragment is specific enough not to appear for
    // some other error.
    struct Case {
        const char* what;
        std::function<void(CatalogueData&)> breakIt;
        const char* expected;
    } cases[] = {
        {"a bike short", [](CatalogueData& d) { d.carGameData.playerCar.pop_back(); }, "19 player bikes"},
        {"ids off their positions", [](CatalogueData& d) { std::swap(d.carGameData.playerCar[2], d.carGameData.playerCar[3]); },
         "bike[2] (id 3): id must equal its position"},
        {"speed bar overflows", [](CatalogueData& d) { d.carGameData.playerCar[5].speed = 241; }, "bike[5] (id 5): speed"},
        {"nitro bar overflows", [](CatalogueData& d) { d.carGameData.playerCar[5].nitro = 3.5f; }, "bike[5] (id 5): nitro"},
        {"unknown tier", [](CatalogueData& d) { d.carGameData.playerCar[1].tier = "Z"; }, "tier 'Z'"},
        {"two coin prices", [](CatalogueData& d) { d.carGameData.playerCar[0].unlockPrice.push_back({UnlockType::Coins, 5}); },
         "bike[0] (id 0): two Coins prices"},
        {"long avatar", [](CatalogueData& d) { d.carGameData.playerCar[4].itemAvatar = std::string(25, 'a'); },
         "too long for its unlock event"},
        {"no trial tyre", [](CatalogueData& d) { std::erase_if(d.garaCustomData.tire, [](auto& t) { return t.id == 11; }); },
         "tyres: id 11 is required"},
        {"family without rim 14", [](CatalogueData& d) { d.garaCustomData.rim.rimKing.pop_back(); }, "rims King: id 14 is required"},
        {"duplicate skin", [](CatalogueData& d) { d.garaCustomData.skin[3].id = 2; }, "skins[3] (id 2): id used twice"},
        {"missing colour", [](CatalogueData& d) { std::erase_if(d.garaCustomData.color, [](auto& c) { return c.id == 19; }); },
         "colours: id 19 is required"},
        {"smoke without colour", [](CatalogueData& d) { d.garaCustomData.smoke.push_back({ItemType::Smoke, 25, "s", {}}); },
         "smoke 25: no colour record"},
        {"smoke 1 not at index 1", [](CatalogueData& d) { std::swap(d.garaCustomData.smoke[1], d.garaCustomData.smoke[2]); },
         "index 1 must be smoke 1"},
        {"no disc 8", [](CatalogueData& d) { std::erase_if(d.garaCustomData.dishBrake.list, [](auto& x) { return x.id == 8; }); },
         "brake discs: id 8 is required"},
        {"no shoes 15", [](CatalogueData& d) { std::erase_if(d.characterCustomData.shoes, [](auto& x) { return x.id == 15; }); },
         "shoes: id 15 is required"},
        {"a free set no one owns", [](CatalogueData& d) { d.characterCustomData.set[0].unlockPrice.clear(); },
         "sets id 0: no price, and a new player does not own it"},
        {"a free shirt no one owns", [](CatalogueData& d) { d.characterCustomData.shirt[4].unlockPrice.clear(); },
         "shirts id 4: no price, and a new player does not own it"},
        {"a girl without distance", [](CatalogueData& d) { d.girlData.girl[3].unlockPrice.clear(); }, "girl[3]: the first price"},
        {"repeated letter", [](CatalogueData& d) { d.letterData.words[0].letter = {LetterType::A, LetterType::B, LetterType::A}; },
         "word[0]: a letter appears twice"},
        {"word pays a bike", [](CatalogueData& d) { d.letterData.words[1].gift = {RewardType::Car, 3}; }, "word[1]: gift of Car"},
        {"small achievement", [](CatalogueData& d) { d.achievementDatas.achievementData[0].value = 19; }, "at least 20 expected"},
        {"descending km", [](CatalogueData& d) { d.achievementDatas.achievementData[2].unlockPrice.unlockPrice = 1; }, "targets must ascend"},
        {"km bike without achievement",
         [](CatalogueData& d) {
             // Removes the achievement but leaves the bike's own distance price in place, so the
             // two lists disagree about bike 9.
             std::erase_if(d.achievementDatas.achievementData, [](auto& a) { return a.rewardType == RewardType::Car && a.value == 9; });
         },
         "bike 9: has a distance price but no distance achievement"},
        {"six combos", [](CatalogueData& d) { d.DailyGoalData.goalCombos.pop_back(); }, "6 combos"},
        {"uneven combo", [](CatalogueData& d) { d.DailyGoalData.goalCombos[3].goals.pop_back(); }, "goal combo[3]: every combo"},
        {"PlayMission free ride",
         [](CatalogueData& d) {
             // Both fields are set so that the case does not depend on what the first shipped goal
             // happens to be.
             auto& g = d.DailyGoalData.goalCombos[0].goals[0];
             g.goalType = GoalType::PlayMission;
             g.missionType = MissionType::CatchRob;
         },
         "PlayMission needs a mission type"},
        {"achievement kind twice",
         [](CatalogueData& d) { d.dailyAchievementData.achievements[1].achievementType = AchievementType::UseNitro; },
         "none for UnlockCar"},
        {"few mega ramp levels", [](CatalogueData& d) { d.gameLevelData.megaRampLevel.resize(29); }, "MegaRamp levels: 29"},
        {"level without layout", [](CatalogueData& d) { d.gameLevelData.radaLevel[4].level.clear(); }, "Rada level[4]: names no layout"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the edits apart; damage left over from an earlier row
        // could otherwise produce the expected text.
        CatalogueData d = Shipped();
        c.breakIt(d);
        const auto errors = Joined(CatalogueValidator::Validate(d));
        // Looks for the fragment anywhere in the report, since one edit may break several rules:
        // swapping bikes 2 and 3, for example, displaces both. The whole report is printed on a
        // miss.
        EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << ":\n" << errors;
    }
}

}  // namespace
