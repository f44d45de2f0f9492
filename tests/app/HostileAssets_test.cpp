// A copy of the assets folder (--assets) with one file replaced by something that is not a file
// the game can read whole: a FIFO, a device, a huge file. The real game starts on it headless: it
// must not hang or read without end, must say what it refused, and plays on without that
// asset (a mission type not offered, the city not built, a default settings asset).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Process.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

enum class Hostile { Fifo, DevZero, Huge };

struct HostileAsset {
    const char* name;
    const char* file;  // under the assets folder
    Hostile what;
    const char* refusal;   // the refusal, once
    const char* fallback;  // what the game says it does without the asset, once; may be empty
};

void PrintTo(const HostileAsset& c, std::ostream* os) { *os << c.name; }

void MakeHostile(const fs::path& p, Hostile what) {
    fs::remove(p);
    switch (what) {
        case Hostile::Fifo: ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); break;
        case Hostile::DevZero: fs::create_symlink("/dev/zero", p); break;
        case Hostile::Huge:
            // Sparse: the size is what matters, not the bytes on disk.
            std::ofstream(p, std::ios::binary) << "{";
            fs::resize_file(p, 200u << 20);
            break;
    }
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

const HostileAsset kCases[] = {
    {"level_fifo", "levels/shipper.json", Hostile::Fifo, "asset 'levels/shipper.json' is a FIFO, not a regular file",
     "Levels: Shipper is not offered"},
    {"level_dev_zero", "levels/rada.json", Hostile::DevZero, "asset 'levels/rada.json' is a device, not a regular file",
     "Levels: Rada is not offered"},
    {"level_huge", "levels/megaramp.json", Hostile::Huge, "asset 'levels/megaramp.json' is larger than",
     "Levels: MegaRamp is not offered"},
    {"city_fifo", "city/bigcity.json", Hostile::Fifo, "asset 'city/bigcity' is a FIFO, not a regular file",
     "BigCity: the city file is broken"},
    {"city_dev_zero", "city/bigcity.json", Hostile::DevZero, "asset 'city/bigcity' is a device, not a regular file",
     "BigCity: the city file is broken"},
    {"catalogue_fifo", "catalogue/LetterData.json", Hostile::Fifo,
     "asset 'catalogue/LetterData' is a FIFO, not a regular file", ""},
    {"catalogue_dev_zero", "catalogue/CarGameData.json", Hostile::DevZero,
     "asset 'catalogue/CarGameData' is a device, not a regular file", ""},
    {"settings_huge", "AppsFlyerSettingsAsset.json", Hostile::Huge,
     "asset 'AppsFlyerSettingsAsset' is larger than", ""},
    {"ads_settings_fifo", "AdsSettingsAsset.json", Hostile::Fifo, "asset 'AdsSettingsAsset' is a FIFO, not a regular file",
     ""},
};

class HostileAssets : public testing::TestWithParam<HostileAsset> {};

TEST_P(HostileAssets, StartNeverHangsAndSaysWhatItRefused) {
    const HostileAsset& c = GetParam();
    testing_support::TempDir dir;
    const fs::path assets = dir.path() / "assets";
    fs::copy(MOTOMETRO_SOURCE_DATA_DIR, assets, fs::copy_options::recursive);
    MakeHostile(assets / c.file, c.what);
    if (testing::Test::HasFatalFailure()) return;
    // A hang is a failure, not a stuck test run; the sanitizer's memory cap turns an endless read
    // into one before it takes the machine.
    auto r = testing_support::RunCommand("ASAN_OPTIONS=${ASAN_OPTIONS:-}:hard_rss_limit_mb=3000 env -u MOTOMETRO_DATA_DIR "
                                         "timeout -s KILL 120 " +
                                         std::string(MOTOMETRO_BINARY) + " --headless --seconds 6 --data-dir '" +
                                         (dir.path() / "data").string() + "' --assets '" + assets.string() + "'");
    const std::string head = r.output.substr(0, 4000);
    ASSERT_EQ(r.exitCode, 0) << head;
    EXPECT_NE(r.output.find("summary: scene="), std::string::npos) << head;
    EXPECT_GE(Count(r.output, c.refusal), 1u) << c.refusal << "\n" << head;
    if (*c.fallback) {
        EXPECT_GE(Count(r.output, c.fallback), 1u) << c.fallback << "\n" << head;
    }
    EXPECT_LT(r.output.size(), 200'000u) << "a hostile file floods the log";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileAssets, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileAsset>& info) { return std::string(info.param.name); });

}  // namespace
