// The game's first launch on a fresh data folder, as a player would start it.
#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "data/Constant.h"
#include "data/UserData.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

namespace {

std::string RunHeadlessSecond(const std::filesystem::path& dir) {
    const std::string cmd = std::string("env -u MOTOMETRO_DATA_DIR ") + MOTOMETRO_BINARY +
                            " --headless --seconds 1 --data-dir '" + dir.string() + "' 2>&1";
    std::string out;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    ::pclose(p);
    return out;
}

TEST(DataHeadlessStart, FirstLaunchLeavesTheNewPlayerInTheSavesAndASoundCatalogue) {
    testing_support::TempDir dir;
    const std::string out = RunHeadlessSecond(dir.path());
    EXPECT_NE(out.find("summary:"), std::string::npos) << out;
    EXPECT_EQ(out.find("Catalogue: "), std::string::npos) << "the validator reported errors:\n" << out;
    EXPECT_EQ(out.find("GameDataManager: the catalogue is incomplete"), std::string::npos) << out;

    ASSERT_TRUE(engine::Storage::Open(dir.path()));
    auto stored = engine::Saves().Load(Constant::USER_DATA_KEY);
    engine::Storage::Close();
    ASSERT_EQ(stored.status, engine::SaveLoadStatus::Ok) << out;
    const auto record = stored.value.get<UserData>();
    EXPECT_EQ(record.coin, 2000);
    EXPECT_EQ(record.cars.size(), 20u);
}

}  // namespace
