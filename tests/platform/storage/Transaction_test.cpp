// Transactions on the one database: what commits together, what a cut connection keeps.
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "platform/storage/Database.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/SaveStore.h"

namespace engine {
namespace {

using storage_test::TempFolder;

class TransactionTest : public ::testing::Test {
protected:
    TransactionTest() { EXPECT_TRUE(db.Open(folder.Path())); }
    // What a new start reads from the file.
    int Reopened(const char* key) {
        Database again(folder.Path());
        return PreferencesStore(again).GetInt(key, -1);
    }
    TempFolder folder;
    Database db;
    PreferencesStore prefs{db};
    SaveStore saves{db};
};

TEST_F(TransactionTest, NestedPairsCommitOnceAtTheOutermostAndReadTheirOwnWrites) {
    db.Begin();
    ASSERT_TRUE(prefs.SetInt("paid", 1));
    db.Begin();
    ASSERT_TRUE(saves.Save("record", nlohmann::json{{"coin", 100}}));
    EXPECT_TRUE(db.Commit());
    EXPECT_TRUE(db.InTransaction());
    EXPECT_EQ(prefs.GetInt("paid"), 1);  // the writer sees its open transaction
    ASSERT_TRUE(prefs.SetInt("marked", 1));
    EXPECT_TRUE(db.Commit());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.WriteCount(), 4);  // three writes and the commit
    db.Close();
    EXPECT_EQ(Reopened("paid"), 1);
    EXPECT_EQ(Reopened("marked"), 1);
}

TEST_F(TransactionTest, ACutBeforeAnyWriteKeepsWhatCommittedAndLosesTheOpenTransaction) {
    // Writes: 1 "before" (alone), then in one transaction 2 "paid", 3 "marked", 4 the commit.
    for (long long cut = 1; cut <= 5; ++cut) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(db.Open(folder.Path()));
        ASSERT_TRUE(prefs.DeleteAll());
        db.CutBeforeWrite(cut);
        const bool before = prefs.SetInt("before", 1);
        db.Begin();
        prefs.SetInt("paid", 1);
        prefs.SetInt("marked", 1);
        const bool committed = db.Commit();
        EXPECT_EQ(before, cut > 1);
        EXPECT_EQ(committed, cut > 4);
        EXPECT_EQ(db.IsOpen(), cut > 4);
        db.Close();
        EXPECT_EQ(Reopened("before"), cut > 1 ? 1 : -1);
        EXPECT_EQ(Reopened("paid"), cut > 4 ? 1 : -1);
        EXPECT_EQ(Reopened("marked"), cut > 4 ? 1 : -1);
    }
}

TEST_F(TransactionTest, ACommitWithoutABeginIsRefusedAndLaterWritesGoOn) {
    EXPECT_FALSE(db.Commit());
    EXPECT_FALSE(db.InTransaction());
    ASSERT_TRUE(prefs.SetInt("after", 2));
    db.Close();
    EXPECT_EQ(Reopened("after"), 2);
}

}  // namespace
}  // namespace engine
