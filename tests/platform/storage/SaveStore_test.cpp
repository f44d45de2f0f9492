/*
 * Exercises a store of JSON documents under string keys, on a real database in a temporary folder.
 * Load parses and reports missing, readable and unreadable entries as separate statuses, while
 * SaveRaw and LoadRaw pass the text through unparsed. The tests use the raw pair to plant damaged
 * entries and to show that reading or a refused rename leaves them unchanged.
 */
#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/Database.h"
#include "platform/storage/SqlStatement.h"

namespace engine {
namespace {

using nlohmann::json;
using storage_test::TempFolder;

// Member order matters: the store uses the database and the database uses the folder, so they are
// built in that order and destroyed in reverse.
class SaveStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    Database db{folder.Path()};
    SaveStore saves{db};

    const json record = {{"coin", 1500},
                         {"gem", 3},
                         {"km", 12.5},
                         {"bikes", json::array({{{"id", 0}, {"hp", 100}}, {{"id", 1}, {"hp", 80}}})},
                         {"name", "ünïcødé"}};
};

TEST_F(SaveStoreTest, MissingOkAndUnreadableAreDifferentAnswers) {
    EXPECT_FALSE(saves.Exists("user_data"));
    EXPECT_EQ(saves.Load("user_data").status, SaveLoadStatus::Missing);
    EXPECT_FALSE(saves.LoadRaw("user_data").has_value());

    ASSERT_TRUE(saves.Save("user_data", record));
    EXPECT_TRUE(saves.Exists("user_data"));
    SaveLoadResult ok = saves.Load("user_data");
    EXPECT_EQ(ok.status, SaveLoadStatus::Ok);
    EXPECT_EQ(ok.value, record);

    // The last text starts with a complete object, yet it is unreadable too: the whole entry must
    // parse, not just its beginning.
    for (const char* text : {"{\"coin\": 15", "", "not json", "{\"a\":1} trailing"}) {
        ASSERT_TRUE(saves.SaveRaw("user_data", text));
        // A fresh capture for each text, so an earlier warning cannot satisfy the check.
        LogCapture log;
        SaveLoadResult bad = saves.Load("user_data");
        EXPECT_EQ(bad.status, SaveLoadStatus::Unreadable) << text;
        EXPECT_TRUE(bad.value.is_null());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"user_data\" is not valid JSON"));
        EXPECT_EQ(saves.LoadRaw("user_data"), std::string(text));  // the bytes are kept as they were
    }
    // Bytes that are not UTF-8 inside a string cost only themselves: read as replacements, the
    // stored bytes untouched.
    const std::string foreign = "{\"coin\":15,\"\xff\xfe\":1}";
    ASSERT_TRUE(saves.SaveRaw("user_data", foreign));
    LogCapture log;
    SaveLoadResult mended = saves.Load("user_data");
    ASSERT_EQ(mended.status, SaveLoadStatus::Ok);
    EXPECT_EQ(mended.value["coin"], 15);
    // Each bad byte becomes one U+FFFD, which is EF BF BD in UTF-8, so the two-byte key reads back
    // as six bytes and the warning counts 2.
    EXPECT_TRUE(mended.value.contains("\xEF\xBF\xBD\xEF\xBF\xBD"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"user_data\" holds 2 byte sequences that are not UTF-8"));
    EXPECT_EQ(saves.LoadRaw("user_data"), foreign);
}

TEST_F(SaveStoreTest, SaveReplacesTheWholeDocumentAndSurvivesReopen) {
    ASSERT_TRUE(saves.Save("user_data", record));
    // The second document has only one of the record's fields, so a store that merged instead of
    // replacing would fail the comparison below.
    ASSERT_TRUE(saves.Save("user_data", json{{"coin", 1}}));
    // Closed before the folder is opened again, so the value must come from disk. The fixture's
    // store is not used after this.
    db.Close();

    Database again(folder.Path());
    SaveStore reopened(again);
    SaveLoadResult loaded = reopened.Load("user_data");
    ASSERT_EQ(loaded.status, SaveLoadStatus::Ok);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(loaded.value, (json{{"coin", 1}}));
}

TEST_F(SaveStoreTest, UpdatedAtIsIsoUtc) {
    ASSERT_TRUE(saves.Save("user_data", record));
    // Reads the column directly with SQL. The pattern allows fractional seconds but requires the
    // final Z.
    SqlStatement st(db.Cached("SELECT updated_at FROM saves WHERE key = 'user_data'"));
    ASSERT_EQ(st.Step(), SQLITE_ROW);
    EXPECT_TRUE(std::regex_match(st.ColumnText(0), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z)")))
        << st.ColumnText(0);
}

TEST_F(SaveStoreTest, AnUnreadableEntryCanBeKeptAsideWithoutOverwritingAnything) {
    ASSERT_TRUE(saves.SaveRaw("user_data", "{broken"));
    ASSERT_TRUE(saves.SaveRaw("user_data.corrupt-1", "{older broken"));

    LogCapture log;
    // A taken target makes the rename fail as a whole: both entries keep their text and the error
    // is logged.
    EXPECT_FALSE(saves.Rename("user_data", "user_data.corrupt-1"));  // the earlier copy is not replaced
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot rename"));
    EXPECT_EQ(saves.LoadRaw("user_data.corrupt-1"), "{older broken");
    EXPECT_EQ(saves.LoadRaw("user_data"), "{broken");

    EXPECT_TRUE(saves.Rename("user_data", "user_data.corrupt-2"));
    EXPECT_FALSE(saves.Exists("user_data"));
    EXPECT_EQ(saves.LoadRaw("user_data.corrupt-2"), "{broken");
    EXPECT_FALSE(saves.Rename("user_data", "user_data.corrupt-3"));  // nothing left to move

    EXPECT_EQ(saves.Keys(), (std::vector<std::string>{"user_data.corrupt-1", "user_data.corrupt-2"}));
    // Once the damaged entry is moved away, its old key is free for a new document.
    ASSERT_TRUE(saves.Save("user_data", record));
    EXPECT_EQ(saves.Load("user_data").status, SaveLoadStatus::Ok);
}

TEST_F(SaveStoreTest, DeleteRemovesOnlyThatEntry) {
    ASSERT_TRUE(saves.Save("a", record));
    ASSERT_TRUE(saves.Save("b", record));
    EXPECT_TRUE(saves.Delete("a"));
    EXPECT_TRUE(saves.Delete("a"));  // already gone is still gone
    EXPECT_EQ(saves.Load("a").status, SaveLoadStatus::Missing);
    EXPECT_EQ(saves.Load("b").status, SaveLoadStatus::Ok);
    EXPECT_EQ(saves.Keys(), std::vector<std::string>{"b"});
}

TEST_F(SaveStoreTest, InvalidUtf8InADocumentStillSaves) {
    // The byte FF never occurs in valid UTF-8, and the JSON library's default dump throws on it.
    // Save must still succeed, with a warning. The space after the escape matters: without it, the
    // b would be read as another hex digit.
    json doc = {{"coin", 7}, {"name", std::string("bad \xff byte")}};
    LogCapture log;
    ASSERT_TRUE(saves.Save("user_data", doc));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "invalid UTF-8"));
    SaveLoadResult loaded = saves.Load("user_data");
    ASSERT_EQ(loaded.status, SaveLoadStatus::Ok);
    EXPECT_EQ(loaded.value["coin"], 7);
}

}  // namespace
}  // namespace engine
