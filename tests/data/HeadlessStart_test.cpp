// The game's first launch on a fresh data folder, as a player would start it.
#include <string>

#include <gtest/gtest.h>

#include "data/Constant.h"
#include "data/UserData.h"
#include "platform/storage/Storage.h"
#include "support/Process.h"
#include "support/TestWorld.h"

namespace {

// The single quotes keep a folder path with spaces together as one argument. The path itself must
// not contain a single quote.
std::string RunHeadlessSecond(const std::filesystem::path& dir) {
    return testing_support::RunGame("--headless --seconds 1 --data-dir '" + dir.string() + "'").output;
}

TEST(DataHeadlessStart, FirstLaunchLeavesTheNewPlayerInTheSavesAndASoundCatalogue) {
    testing_support::TempDir dir;
    const std::string out = RunHeadlessSecond(dir.path());
    EXPECT_NE(out.find("summary:"), std::string::npos) << out;
    // The validator's messages are logged with this prefix, so its absence from the output means
    // that none were reported.
    EXPECT_EQ(out.find("Catalogue: "), std::string::npos) << "the validator reported errors:\n" << out;
    EXPECT_EQ(out.find("GameDataManager: the catalogue is incomplete"), std::string::npos) << out;

    // Opened after the game run has returned, so this reads what the run left on disk.
    ASSERT_TRUE(engine::Storage::Open(dir.path()));
    auto stored = engine::Saves().Load(Constant::USER_DATA_KEY);
    // Closed before the assertion, because a failing ASSERT leaves the test at once and would skip
    // the closing.
    engine::Storage::Close();
    ASSERT_EQ(stored.status, engine::SaveLoadStatus::Ok) << out;
    const auto record = stored.value.get<UserData>();
    EXPECT_EQ(record.coin, 2000);
    EXPECT_EQ(record.cars.size(), 20u);
}

}  // namespace
