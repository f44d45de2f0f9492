/*
 * Checks synchronous loading of typed JSON assets from a root folder. Each fixture test points the
 * global root at its own temporary folder, writes the files it needs, loads them by name and
 * inspects both the result and the captured log. Failures show up as a null result, never as an
 * exception. The root is restored after each test, and the last test depends on that.
 */
#include "platform/assets/Resources.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

struct Tuning {
    int lives = 0;
    std::string name;
};
// "lives" is required, because at() throws when the key is missing, while "name" falls back to an
// empty string. The cases below use this to tell an incomplete asset from a valid one.
void from_json(const nlohmann::json& j, Tuning& t) {
    j.at("lives").get_to(t.lives);
    t.name = j.value("name", "");
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = engine::Resources::Root();
        engine::Resources::SetRoot(dir_.path());
    }
    void TearDown() override { engine::Resources::SetRoot(previous_); }
    // Creates the folders in between, so a name such as "tuning/Bike.json" works. The file is
    // closed before the function returns.
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir_.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }

    testing_support::TempDir dir_;
    std::filesystem::path previous_;
    engine::LogCapture log_;
};

TEST_F(ResourcesTest, LoadsTypedAssetByNameWithOrWithoutExtension) {
    Write("tuning/Bike.json", R"({"lives": 3, "name": "fast"})");
    for (const char* name : {"tuning/Bike", "tuning/Bike.json"}) {
        auto t = engine::Resources::Load<Tuning>(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->lives, 3);
        EXPECT_EQ(t->name, "fast");
    }
    // A successful load must leave the log empty, with either spelling of the name.
    EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(ResourcesTest, MissingMalformedAndMistypedAssetsAnswerNullWithOneErrorEach) {
    Write("Broken.json", R"({"lives": 3,)");
    Write("Mistyped.json", R"({"lives": "three"})");
    Write("Incomplete.json", R"({"name": "x"})");
    struct Case {
        const char* name;
        const char* logged;
    } cases[] = {
        {"Nowhere", "asset 'Nowhere' not found"},
        {"Broken", "asset 'Broken' is not valid JSON"},
        {"Mistyped", "asset 'Mistyped' is not a valid Tuning"},
        {"Incomplete", "asset 'Incomplete' is not a valid Tuning"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one below belongs to a single load.
        log_.Clear();
        EXPECT_EQ(engine::Resources::Load<Tuning>(c.name), nullptr) << c.name;
        ASSERT_EQ(log_.Entries().size(), 1u) << c.name;
        EXPECT_EQ(log_.Entries()[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log_.Contains(c.logged)) << log_.Entries()[0].message;
    }
}

TEST_F(ResourcesTest, NamesThatCouldLeaveTheRootAreRefused) {
    // The file really exists, so "./Inside" would load if the name were accepted. Its refusal
    // therefore comes from the name and not from a missing file.
    Write("Inside.json", R"({"lives": 1})");
    for (const char* name : {"", "../Inside", "a/../../Inside", "/etc/passwd", "./Inside"}) {
        EXPECT_TRUE(engine::Resources::PathFor(name).empty()) << name;
        EXPECT_EQ(engine::Resources::Load<Tuning>(name), nullptr) << name;
    }
    // The counterpart to the refusals: a plain relative name is joined to the root and given its
    // extension. No such file was written, so PathFor doesn't require one.
    EXPECT_EQ(engine::Resources::PathFor("x/Inside"), dir_.path() / "x/Inside.json");
}

// Runs without the fixture, so it sees the process-wide root and would fail if an earlier test had
// left its own folder there.
TEST(ResourcesDefaultRoot, IsTheRepositoryDataFolder) {
    EXPECT_EQ(engine::Resources::Root(), std::filesystem::path(MOTOMETRO_SOURCE_DATA_DIR));
}

}  // namespace
