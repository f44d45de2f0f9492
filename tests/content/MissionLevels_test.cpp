// The mission level files and their validator: the shipped levels pass against the shipped
// city, each broken rule names the level and the reason, and at start-up a type with a broken
// file is not offered while the others are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "content/CityData.h"
#include "content/Content.h"
#include "content/MissionLevels.h"
#include "platform/assets/Resources.h"
#include "support/TestWorld.h"

using nlohmann::json;

namespace {

// Shares what the level checks need: the shipped city to validate against, and the resource root
// set to the source data folder while a test runs. The root is global, so the fixture saves the
// old one and puts it back in its destructor, which also covers tests that stop early on a fatal
// check or move the root themselves.
class MissionLevelFiles : public ::testing::Test {
protected:
    MissionLevelFiles() {
        previousRoot_ = engine::Resources::Root();
        // The root must be set before LoadCity, because the asset path is looked up under it.
        engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        auto c = LoadCity(kCityAsset);
        EXPECT_TRUE(c.has_value());
        if (c) city = std::move(*c);
    }
    ~MissionLevelFiles() override { engine::Resources::SetRoot(previousRoot_); }

    // Reads from whatever root is set at the time of the call, so a test that moves the root must
    // fetch its shipped document first.
    json Doc(MissionType type) {
        auto doc = engine::Resources::LoadJson(MissionLevelAsset(type));
        EXPECT_TRUE(doc.has_value());
        return doc ? *doc : json::object();
    }
    // Takes text and not parsed JSON, so that a file which is not JSON at all can go through the
    // same path as a broken level.
    std::vector<LevelIssue> Check(const std::string& text, MissionType type) {
        std::vector<LevelIssue> issues;
        CheckMissionLevelsText(text, type, &city, issues);
        return issues;
    }
    static std::string Describe(const std::vector<LevelIssue>& issues) {
        std::string s;
        for (auto& i : issues) s += "  " + i.item + ": " + i.reason + "\n";
        return s;
    }
    // A point inside the first building of the city, at its foot.
    json InsideABuilding() const {
        for (auto& b : city.blocks)
            if (!b.buildings.empty()) {
                // The rect lies flat on the ground, so its centre's y becomes the z of the
                // position. Without any building the origin is returned.
                const auto& r = b.buildings[0].rect;
                return json::array({r.center().x, 0.0, r.center().y});
            }
        return json::array({0, 0, 0});
    }

    CityData city;
    testing_support::TestWorld tw;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(MissionLevelFiles, TheShippedLevelsPassAndHoldEveryLevelTheirTypeCycles) {
    for (MissionType type : kLevelMissionTypes) {
        SCOPED_TRACE(game_types::Name(type));
        const auto issues = Check(Doc(type).dump(), type);
        EXPECT_TRUE(issues.empty()) << Describe(issues);
        MissionLevelFile file;
        std::vector<LevelIssue> none;
        // The check above keeps no levels, so the file is parsed again to count them against what
        // the game expects for the type.
        ASSERT_TRUE(ParseMissionLevels(Doc(type).dump(), type, file, none));
        EXPECT_EQ(static_cast<int>(file.levels.size()), MissionLevelCount(type));
    }
    EXPECT_EQ(MissionLevelCount(MissionType::MegaRamp), 30);
}

// Compares only the first and last levels of four types, so a dip in between would go unnoticed.
// More checkpoints, gates or police count as harder, and so does a narrower gate.
TEST_F(MissionLevelFiles, LevelsGrowHarderWithTheirIndex) {
    MissionLevelFile rada, zigzag, ramps, bank;
    std::vector<LevelIssue> none;
    ASSERT_TRUE(ParseMissionLevels(Doc(MissionType::Rada).dump(), MissionType::Rada, rada, none));
    ASSERT_TRUE(ParseMissionLevels(Doc(MissionType::ZigZag).dump(), MissionType::ZigZag, zigzag, none));
    ASSERT_TRUE(ParseMissionLevels(Doc(MissionType::MegaRamp).dump(), MissionType::MegaRamp, ramps, none));
    ASSERT_TRUE(ParseMissionLevels(Doc(MissionType::RopeBank).dump(), MissionType::RopeBank, bank, none));
    EXPECT_LT(rada.levels.front().checkpoints.size(), rada.levels.back().checkpoints.size());
    EXPECT_LT(zigzag.levels.front().gates.size(), zigzag.levels.back().gates.size());
    EXPECT_GT(zigzag.levels.front().gates[0].width, zigzag.levels.back().gates[0].width);
    // The first ramp of the first level is set against the last ramp of the last level, by height.
    EXPECT_LT(ramps.levels.front().ramps[0].size.y, ramps.levels.back().ramps.back().size.y);
    EXPECT_LT(bank.levels.front().police.size(), bank.levels.back().police.size());
}

TEST_F(MissionLevelFiles, EachBrokenRuleNamesTheLevelAndTheReason) {
    // Level numbers in the items count from 0 and match the index that each lambda breaks, so
    // "Rada level 3" is the fourth entry. Faults that belong to the file as a whole are named
    // after the file instead: erasing entry 29 of the 30 mega ramps leaves 29 levels, which is
    // reported under "levels/megaramp" and not under a level.
    const struct Case {
        const char* name;
        MissionType type;
        std::function<void(json&)> breakIt;
        const char* item;
        const char* reason;
    } cases[] = {
        {"missing start", MissionType::Rada, [](json& d) { d["levels"][3].erase("start"); }, "Rada level 3", "has no start"},
        {"missing finish", MissionType::Shipper, [](json& d) { d["levels"][2].erase("end"); }, "Shipper level 2", "has no finish"},
        {"end inside a building", MissionType::Shipper, [this](json& d) { d["levels"][0]["end"]["position"] = InsideABuilding(); },
         "Shipper level 0 end", "is inside a building"},
        {"empty checkpoint list", MissionType::Rada, [](json& d) { d["levels"][1]["checkpoints"] = json::array(); },
         "Rada level 1", "has an empty checkpoint list"},
        {"no gates", MissionType::ZigZag, [](json& d) { d["levels"][4].erase("gates"); }, "ZigZag level 4", "has no gates"},
        {"gate too narrow", MissionType::ZigZag, [](json& d) { d["levels"][0]["gates"][2]["width"] = 1.0; },
         "ZigZag level 0.gates[2].width", "is not between 2 and 60"},
        {"no police", MissionType::RopeBank, [](json& d) { d["levels"][6]["police"] = json::array(); }, "RopeBank level 6",
         "has no police spawn points"},
        {"no intro", MissionType::MegaRamp, [](json& d) { d["levels"][12].erase("intro"); }, "MegaRamp level 12", "has no intro"},
        {"broken intro", MissionType::ZigZag, [](json& d) { d["levels"][0]["intro"] = 5; }, "ZigZag level 0.intro", ""},
        {"short list", MissionType::MegaRamp, [](json& d) { d["levels"].erase(29); }, "levels/megaramp", "holds 29 levels, 30 expected"},
        {"id out of place", MissionType::Rada, [](json& d) { d["levels"][5]["id"] = 7; }, "Rada level 5", "is not its position"},
        {"start in the water", MissionType::RopeBank, [](json& d) { d["levels"][0]["start"]["position"] = {1100.0, 0.0, 0.0}; },
         "RopeBank level 0 start", "is off the ground"},
        {"start off the road", MissionType::Shipper, [](json& d) { d["levels"][0]["start"]["position"] = {80.0, 0.0, 80.0}; },
         "Shipper level 0 start", ""},
        {"position of the wrong type", MissionType::Rada, [](json& d) { d["levels"][0]["checkpoints"][0]["position"] = "north"; },
         "Rada level 0.checkpoints[0].position", "is not [x, y, z]"},
        {"another type's file", MissionType::Rada, [](json& d) { d["type"] = "Shipper"; }, "levels/rada.type", "is not \"Rada\""},
        {"levels not a list", MissionType::ZigZag, [](json& d) { d["levels"] = json::object(); }, "levels/zigzag.levels", "is not a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is loaded anew for each case, so every breakage starts from the shipped
        // levels.
        json doc = Doc(c.type);
        c.breakIt(doc);
        const auto issues = Check(doc.dump(), c.type);
        ASSERT_FALSE(issues.empty());
        bool found = false;
        for (auto& i : issues)
            found |= i.item == c.item && i.reason.find(c.reason) != std::string::npos;
        EXPECT_TRUE(found) << "expected " << c.item << ": " << c.reason << "\n" << Describe(issues);
    }
    // The text stops in the middle of the list. There are no levels to speak of, so exactly one
    // issue is expected and it names the file.
    const auto notJson = Check("{\"type\": \"Rada\", \"levels\": [", MissionType::Rada);
    ASSERT_EQ(notJson.size(), 1u);
    EXPECT_EQ(notJson[0].item, "levels/rada");
}

TEST_F(MissionLevelFiles, AtStartUpATypeWithABrokenFileIsRefusedAndTheOthersAreOffered) {
    testing_support::TempDir data;
    // The whole data folder is copied, so the other types and the city stay intact and only the
    // files changed below can be refused.
    std::filesystem::copy(MOTOMETRO_SOURCE_DATA_DIR, data.path(), std::filesystem::copy_options::recursive);
    // Read while the root still points at the source data; the broken version is then written over
    // the copy, never over the source.
    json broken = Doc(MissionType::Rada);
    broken["levels"][4]["checkpoints"] = json::array();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check reads it.
    std::ofstream(data.path() / "levels" / "rada.json") << broken.dump();
    engine::Resources::SetRoot(data.path());
    CheckMissionLevels();
    EXPECT_FALSE(MissionLevelsOk(MissionType::Rada));
    // Level 0 is untouched and only level 4 is broken, yet nothing is handed out: one bad level
    // withholds the whole type.
    EXPECT_EQ(CheckedMissionLevel(MissionType::Rada, 0), nullptr);
    for (MissionType type : {MissionType::RopeBank, MissionType::Shipper, MissionType::MegaRamp, MissionType::ZigZag})
        EXPECT_TRUE(MissionLevelsOk(type)) << game_types::Name(type);
    EXPECT_TRUE(tw.log().Contains("Levels: Rada level 4: has an empty checkpoint list"));
    // The count is of issues, and the empty checkpoint list raises just one.
    EXPECT_TRUE(tw.log().Contains("Levels: Rada is not offered (1 problems)"));
    std::filesystem::remove(data.path() / "levels" / "zigzag.json");
    // The results queried below come from the latest check, so removing the file has no effect on
    // them until the check runs again.
    CheckMissionLevels();
    EXPECT_FALSE(MissionLevelsOk(MissionType::ZigZag));
    EXPECT_TRUE(tw.log().Contains("Levels: levels/zigzag: cannot be read"));
    // Checking again with the shipped data shows that a refusal is not permanent, and it leaves
    // good results behind for whatever asks next. The temporary folder is deleted when the test
    // ends, so the root must not stay on it.
    engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
    CheckMissionLevels();
    EXPECT_TRUE(MissionLevelsOk(MissionType::Rada));
}
