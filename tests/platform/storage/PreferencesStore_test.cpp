/*
 * Checks typed key-value settings, first through a store bound to one database and then through
 * the global Prefs() and Saves() backed by Storage. Defaults passed to the getters are chosen to
 * differ from the stored values, so a failed read cannot pass for a good one. The global tests
 * share process-wide state and therefore close Storage around each test.
 */
#include "platform/storage/PreferencesStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"

namespace engine {
namespace {

using storage_test::TempFolder;

// Member order matters: the database opens inside the folder and the store refers to the database.
// Destruction runs in reverse, so the database is closed before the folder is removed.
class PreferencesStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    Database db{folder.Path()};
    PreferencesStore prefs{db};
};

TEST_F(PreferencesStoreTest, AbsentKeysAnswerTheDefaults) {
    EXPECT_EQ(prefs.GetInt("Quality", 2), 2);
    EXPECT_EQ(prefs.GetFloat("Sound", 0.9f), 0.9f);
    EXPECT_EQ(prefs.GetString("LastDailyClaim", "never"), "never");
    EXPECT_EQ(prefs.GetInt("Quality"), 0);
    EXPECT_EQ(prefs.GetString("LastDailyClaim"), "");
    // The reads above, with or without a default, must not have created the key.
    EXPECT_FALSE(prefs.HasKey("Quality"));
}

TEST_F(PreferencesStoreTest, ValuesRoundTripExactly) {
    struct IntCase { const char* key; std::int32_t value; };
    for (auto c : {IntCase{"zero", 0}, {"min", std::numeric_limits<std::int32_t>::min()},
                   {"max", std::numeric_limits<std::int32_t>::max()}, {"negative", -1}}) {
        ASSERT_TRUE(prefs.SetInt(c.key, c.value));
        // The default 42 is none of the stored values, so it appears only if the read fails.
        EXPECT_EQ(prefs.GetInt(c.key, 42), c.value) << c.key;
    }
    // The list includes 1e-40f, which is below the smallest normal float and would become zero if
    // subnormals were flushed, and the largest finite float.
    for (float value : {0.4f, -0.0f, 1e-40f, std::numeric_limits<float>::max(), -123.456f}) {
        ASSERT_TRUE(prefs.SetFloat("real", value));
        float back = prefs.GetFloat("real", 7.0f);
        EXPECT_EQ(back, value);
        // -0.0f compares equal to 0.0f, so the equality check alone would miss a lost sign.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
    }
    // The explicit length keeps the NUL and the "b" after it; the text must not be cut at the NUL
    // on its way through the database.
    const std::string withNul("a\0b", 3);
    for (const std::string& value : {std::string(), std::string("2024-05-01T10:00:00Z"), std::string("ünïcødé ✓"), withNul,
                                     std::string("'); DROP TABLE prefs; --")}) {
        ASSERT_TRUE(prefs.SetString("text", value));
        // For the empty string this shows that a stored empty value is different from an absent
        // key.
        EXPECT_EQ(prefs.GetString("text", "default"), value);
    }
    // Keys are data too: an empty key or one with quotes is just another key.
    for (const char* key : {"", "it's \"quoted\"", "DailyGoal3", "x' OR '1'='1"}) {
        ASSERT_TRUE(prefs.SetInt(key, 5));
        EXPECT_TRUE(prefs.HasKey(key)) << key;
        EXPECT_EQ(prefs.GetInt(key, 0), 5) << key;
    }
    EXPECT_EQ(prefs.GetInt("x", 9), 9);  // the injection-shaped key matched only itself
}

// There is no conversion between kinds, not even from the text "3" to the integer 3: a read of
// another kind answers the default and logs a line, while the stored value stays.
TEST_F(PreferencesStoreTest, ReadOfTheWrongKindAnswersTheDefault) {
    ASSERT_TRUE(prefs.SetInt("i", 3));
    ASSERT_TRUE(prefs.SetFloat("f", 3.5f));
    ASSERT_TRUE(prefs.SetString("s", "3"));
    LogCapture log;
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("s", -1.0f), -1.0f);
    // Three keys, each read as the two kinds it does not have.
    EXPECT_EQ(log.Count("is not stored as"), 6u);

    // A later set of another kind replaces the kind as well as the value.
    ASSERT_TRUE(prefs.SetString("i", "now text"));
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now text");
}

TEST_F(PreferencesStoreTest, NonFiniteFloatIsRefusedAndKeepsTheLastValue) {
    ASSERT_TRUE(prefs.SetFloat("Music", 0.4f));
    LogCapture log;
    EXPECT_FALSE(prefs.SetFloat("Music", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(prefs.SetFloat("Music", std::numeric_limits<float>::infinity()));
    // The refused writes must leave the row alone; 1.0 would mean the old value was lost.
    EXPECT_EQ(prefs.GetFloat("Music", 1.0f), 0.4f);
    EXPECT_EQ(log.Count("non-finite"), 2u);
}

TEST_F(PreferencesStoreTest, DeleteKeyAndDeleteAll) {
    ASSERT_TRUE(prefs.SetInt("a", 1));
    ASSERT_TRUE(prefs.SetFloat("b", 2.0f));
    ASSERT_TRUE(prefs.SetString("c", "3"));
    EXPECT_TRUE(prefs.DeleteKey("a"));
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("a", -1), -1);
    EXPECT_TRUE(prefs.HasKey("b"));
    // Deleting a key that was never set is a success, not an error.
    EXPECT_TRUE(prefs.DeleteKey("never-set"));

    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_FALSE(prefs.HasKey("c"));
    ASSERT_TRUE(prefs.SetInt("a", 4));  // the store is still usable
    EXPECT_EQ(prefs.GetInt("a"), 4);
}

TEST_F(PreferencesStoreTest, ValuesSurviveReopen) {
    ASSERT_TRUE(prefs.SetInt("Quality", 1));
    ASSERT_TRUE(prefs.SetFloat("Sound", 0.25f));
    ASSERT_TRUE(prefs.SetString("LastDailyClaim", "2024-05-01T10:00:00Z"));
    db.Close();
    // The store still refers to the closed database and has to cope with that: it answers 2,
    // although 1 is on disk.
    EXPECT_EQ(prefs.GetInt("Quality", 2), 2);  // closed: defaults

    // A second object on the same folder has nothing in memory from the first, so these values
    // come from the file.
    Database again(folder.Path());
    PreferencesStore reopened(again);
    EXPECT_EQ(reopened.GetInt("Quality", 2), 1);
    EXPECT_EQ(reopened.GetFloat("Sound", 0.9f), 0.25f);
    EXPECT_EQ(reopened.GetString("LastDailyClaim"), "2024-05-01T10:00:00Z");
}

// Storage is shared by the whole process, so it is closed before each test in case something left
// it open. TearDown runs even after a failed assertion and before the members are destroyed, so
// the database is closed before its folder is deleted.
class GlobalPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { Storage::Close(); }
    void TearDown() override { Storage::Close(); }
    TempFolder folder;
};

TEST_F(GlobalPrefsTest, WithoutStorageReadsAnswerDefaultsAndWritesDropWithOneWarning) {
    LogCapture log;
    EXPECT_FALSE(Prefs().SetInt("FirstTimeOpen", 1));
    EXPECT_FALSE(Prefs().SetString("LastDailyClaim", "x"));
    EXPECT_FALSE(Saves().Save("user_data", {{"coin", 1}}));
    EXPECT_EQ(Prefs().GetInt("FirstTimeOpen", 0), 0);
    EXPECT_FALSE(Prefs().HasKey("FirstTimeOpen"));
    EXPECT_EQ(Saves().Load("user_data").status, SaveLoadStatus::Missing);
    // Three dropped writes and three reads share this single warning.
    EXPECT_EQ(log.Count("no data folder is open"), 1u);
    EXPECT_TRUE(Storage::Folder().empty());
}

TEST_F(GlobalPrefsTest, OpenFolderBacksTheGlobalStoresAcrossReopen) {
    // Taken before anything is open and used through open, close and reopen: callers may hold this
    // reference, because the object behind it stays the same.
    PreferencesStore& kept = Prefs();
    ASSERT_TRUE(Storage::Open(folder.Path() / "nested" / "data"));
    EXPECT_EQ(Storage::Folder(), folder.Path() / "nested" / "data");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "nested" / "data" / "motometro.db"));
    ASSERT_TRUE(Prefs().SetInt("WantedStar", 3));
    Storage::Close();

    LogCapture log;
    EXPECT_EQ(kept.GetInt("WantedStar", 0), 0);
    EXPECT_FALSE(kept.SetInt("WantedStar", 4));
    EXPECT_EQ(log.Count("no data folder is open"), 1u);  // warned again after a new close

    ASSERT_TRUE(Storage::Open(folder.Path() / "nested" / "data"));
    // The answer is 3 and not 4: a write made while closed is dropped, not held back until the
    // next open.
    EXPECT_EQ(kept.GetInt("WantedStar", 0), 3);
}

}  // namespace
}  // namespace engine
