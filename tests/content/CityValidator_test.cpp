/*
 * Checks the rules a city file must keep, by parsing and validating the shipped file and then
 * copies of it that are broken in one place each. Check runs the parser first and the validator
 * only on a city that parsed, and both add to one list of issues made of an item and a reason. The
 * last test goes through the file system instead: it points the resource root at a temporary
 * folder and shows that a broken file is logged and leaves no city behind.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "content/BigCityScene.h"
#include "content/CityData.h"
#include "platform/assets/Resources.h"
#include "content/Content.h"
#include "support/TestWorld.h"

using nlohmann::json;

namespace {

// A failed load is recorded but not fatal, and the caller gets an empty object to go on with.
json CityDoc() {
    auto doc = engine::Resources::LoadJson(kCityAsset);
    EXPECT_TRUE(doc.has_value());
    return doc ? *doc : json::object();
}

std::vector<CityIssue> Check(const json& doc) {
    std::vector<CityIssue> issues;
    CityData city;
    // Validation needs a filled CityData, so it is skipped when parsing fails, and the issues then
    // come from the parser alone. A case that breaks the file's shape therefore never shows rule
    // violations as well.
    if (ParseCity(doc, city, issues)) ValidateCity(city, LongestCatalogueWord(), issues);
    return issues;
}

std::string Describe(const std::vector<CityIssue>& issues) {
    std::string s;
    for (auto& i : issues) s += "  " + i.item + ": " + i.reason + "\n";
    return s;
}

}  // namespace

TEST(CityValidator, TheShippedCityPasses) {
    const json doc = CityDoc();
    const auto issues = Check(doc);
    EXPECT_TRUE(issues.empty()) << Describe(issues);
    // Check throws its parsed city away, so the document is parsed once more here to look at the
    // counts.
    CityData city;
    std::vector<CityIssue> none;
    ASSERT_TRUE(ParseCity(doc, city, none));
    EXPECT_EQ(city.money.size(), 41u);
    // The shipped file has exactly one position per letter of the longest word, with none to
    // spare.
    EXPECT_EQ(static_cast<int>(city.letters.size()), LongestCatalogueWord());
    EXPECT_EQ(city.missions.size(), kCityMissionTypes.size());
    EXPECT_EQ(city.cutscenes.size(), 3u);
}

TEST(CityValidator, EachBrokenRuleNamesTheItemAndTheReason) {
    // Both item and reason are fragments to look for, not whole texts, so wording around them may
    // change freely.
    struct Case {
        const char* rule;
        std::function<void(json&)> breakIt;
        const char* item;
        const char* reason;
    };
    const Case cases[] = {
        {"a money pile short", [](json& d) { d["money"].erase(d["money"].size() - 1); }, "money", "the pause screen counts 41"},
        {"duplicate id per kind", [](json& d) { d["gems"][1]["id"] = d["gems"][0]["id"]; }, "gems", "twice"},
        {"a pickup inside a building",
         [](json& d) {
             for (auto& b : d["blocks"])
                 if (!b["buildings"].empty()) {
                     // The rectangle is stored as x0, z0, x1, z1, so elements 0 and 2 average to x
                     // and 1 and 3 to z. A rect of 10, 20, 30, 60 would put the pile at x 20, z
                     // 40, the middle of the building.
                     auto r = b["buildings"][0]["rect"];
                     d["money"][0]["position"] = {(r[0].get<double>() + r[2].get<double>()) / 2, 0.0,
                                                  (r[1].get<double>() + r[3].get<double>()) / 2};
                     return;
                 }
         },
         "money 0", "is inside block"},
        {"an unknown lane in a junction", [](json& d) { d["roads"]["junctions"][0]["in"].push_back(99999); },
         "junction 0", "unknown lane 99999"},
        {"a lane continuing into nothing", [](json& d) { d["roads"]["lanes"][0]["next"].push_back(88888); }, "lane 0",
         "unknown lane 88888"},
        {"a lane of one point", [](json& d) { d["roads"]["lanes"][3]["points"].erase(1); d["roads"]["lanes"][3]["points"].erase(1); },
         "lane 3", "fewer than 2 points"},
        {"a missing garage door", [](json& d) { d["garages"][1].erase("door"); }, "garages[1]", "has no door"},
        {"no marker for a mission type",
         [](json& d) {
             auto& m = d["missions"];
             // The size is read again on each pass, so the loop stays in range after an erase.
             for (size_t i = 0; i < m.size(); ++i)
                 if (m[i]["type"] == "ZigZag") m.erase(i);
         },
         "missions", "type ZigZag"},
        {"letter positions short of the longest word", [](json& d) { d["letters"].erase(d["letters"].size() - 1); },
         "letters", "the longest word"},
        {"a pickup in the water", [](json& d) { d["nitro"][2]["position"] = {1100.0, 0.0, 0.0}; }, "nitro 2",
         "off the ground"},
        {"a spawn point off the road",
         [](json& d) {
             for (auto& b : d["blocks"])
                 if (b["kind"] == "park") {
                     // The middle of a park is used as a spot that is on the ground but on no
                     // street, so the road rule is the one it breaks.
                     auto r = b["rect"];
                     d["policeSpawns"][0]["position"] = {(r[0].get<double>() + r[2].get<double>()) / 2, 0.0,
                                                         (r[1].get<double>() + r[3].get<double>()) / 2};
                     return;
                 }
         },
         "policeSpawn 0", "is not on a road"},
        {"a building on a street", [](json& d) {
             for (auto& b : d["blocks"])
                 if (!b["buildings"].empty()) { b["buildings"][0]["rect"] = {-4.0, -4.0, 4.0, 4.0}; return; }
         }, "building 0", "stands on street"},
        {"a missing camera", [](json& d) { d["cameras"].erase("dockCam"); }, "cameras.dockCam", "is missing"},
        {"a missing cut scene", [](json& d) { d["cutscenes"].erase("Dock"); }, "cutscenes.Dock", "is missing"},
        {"a broken cut scene", [](json& d) { d["cutscenes"]["PoliceWanted"]["tracks"][0]["type"] = "dance"; },
         "cutscenes.PoliceWanted", "unknown type 'dance'"},
        {"a position that is not one", [](json& d) { d["money"][0]["position"] = "here"; }, "money[0].position",
         "is not [x, y, z]"},
        {"a death zone above the water", [](json& d) { d["zones"]["deathZone"]["center"][1] = 5.0; }, "zones.deathZone",
         "below the quay"},
        {"a missing section", [](json& d) { d.erase("streets"); }, "city.streets", "is missing"},
        {"not an object", [](json& d) { d = json::array(); }, "city", "not a JSON object"},
    };
    const json base = CityDoc();
    for (const Case& c : cases) {
        // Each case works on its own copy, so one breakage can't leak into the next.
        json doc = base;
        c.breakIt(doc);
        const auto issues = Check(doc);
        bool found = false;
        // One breakage may raise several issues, so it is enough that one of them matches, but
        // item and reason must both match in that same issue.
        for (auto& i : issues)
            found = found || (i.item.find(c.item) != std::string::npos && i.reason.find(c.reason) != std::string::npos);
        EXPECT_TRUE(found) << c.rule << ": expected '" << c.item << ": ..." << c.reason << "', got\n" << Describe(issues);
    }
}

TEST(CityValidator, ABrokenCityFileIsLoggedAndNotBuilt) {
    testing_support::TempDir root;
    const auto oldRoot = engine::Resources::Root();
    std::filesystem::create_directories(root.path() / "city");
    // The shipped document has to be read before the root is switched, since the asset path is
    // looked up under the root.
    json doc = CityDoc();
    doc["garages"][0].erase("door");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it.
    std::ofstream(root.path() / "city" / "bigcity.json") << doc.dump();
    engine::Resources::SetRoot(root.path());
    RegisterAllContent();
    {
        testing_support::TestWorld tw;
        std::vector<CityIssue> issues;
        EXPECT_FALSE(LoadCity(kCityAsset, &issues).has_value());
        EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "BigCity: garages[0]: has no door"));
        // Without the clear, messages from the direct load could satisfy the check after the scene
        // load.
        tw.log().Clear();
        // The scene itself still loads; only the city inside it is left out.
        ASSERT_TRUE(tw.LoadScene(kBigCitySceneName));
        EXPECT_TRUE(tw.log().Contains("the city is not built"));
        EXPECT_EQ(engine::GameObject::Find("BigCity"), nullptr) << "no half-built city";
        EXPECT_EQ(BigCityLayout::Current(), nullptr);
        // Not JSON at all.
        std::ofstream(root.path() / "city" / "bigcity.json") << "{ not json";
        EXPECT_FALSE(LoadCity(kCityAsset).has_value());
    }
    engine::Resources::SetRoot(oldRoot);
}
