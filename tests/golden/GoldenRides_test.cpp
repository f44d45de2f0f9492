// Golden rides: scripted rides on TestGround whose headless summary line (state hash included)
// is kept beside the script. A change that alters a ride fails here with the fields that moved;
// tools/bless-golden keeps the new lines when the change is intended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// The folder is reached through the parent of the source data path, so rides are read from, and
// blessed into, the source tree. The macro must not end in a slash: parent_path() would then drop
// just the slash and not the last folder.
fs::path RidesDir() { return fs::path(MOTOMETRO_SOURCE_DATA_DIR).parent_path() / "tests" / "golden" / "rides"; }

std::vector<std::string> RideNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty list instead of
    // throwing while the tests are being registered.
    for (const auto& e : fs::directory_iterator(RidesDir(), ec))
        if (e.path().extension() == ".ride") names.push_back(e.path().stem().string());
    // Directory iteration has no set order; sorting keeps the test order the same on every
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the bytes as they are, without newline translation. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The options of a ride: its "# run:" line.
std::string RunOptions(const std::string& script) {
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# run:", 0) == 0) return line.substr(6);
    // Only the first such line counts, and a ride without one runs with no extra options.
    return "";
}

std::string SummaryLine(const std::string& out) {
    auto pos = out.find("summary:");
    if (pos == std::string::npos) return {};
    // If the summary is the last text without a newline, find gives npos and substr simply stops
    // at the end of the output.
    return out.substr(pos, out.find('\n', pos) - pos);
}

// Splits on whitespace and then at the first '=' of each word, so "summary:" is dropped and
// "a=b=c" becomes key "a" with value "b=c". A value cannot hold a space.
std::vector<std::pair<std::string, std::string>> Fields(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(line);
    std::string word;
    while (in >> word)
        if (auto eq = word.find('='); eq != std::string::npos) out.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    return out;
}

// One line per field that differs, in the order of the expected line, then fields only one side has.
std::string SummaryDiff(const std::string& expected, const std::string& actual) {
    const auto want = Fields(expected), got = Fields(actual);
    // The maps serve the lookups, while the loops walk the vectors to keep the order of the line.
    std::map<std::string, std::string> gotMap(got.begin(), got.end()), wantMap(want.begin(), want.end());
    std::ostringstream out;
    for (const auto& [key, value] : want) {
        auto it = gotMap.find(key);
        if (it == gotMap.end()) out << "  " << key << ": " << value << " -> (missing)\n";
        else if (it->second != value) out << "  " << key << ": " << value << " -> " << it->second << "\n";
    }
    for (const auto& [key, value] : got)
        if (!wantMap.count(key)) out << "  " << key << ": (new) -> " << value << "\n";
    return out.str();
}

}  // namespace

TEST(GoldenRideDiff, NamesEveryFieldThatMoved) {
    EXPECT_EQ(SummaryDiff("summary: scene=T speed=150 gear=5 state_hash=aa", "summary: scene=T speed=151 gear=5 state_hash=bb"),
              "  speed: 150 -> 151\n  state_hash: aa -> bb\n");
    // b is reported by the loop over the expected fields and c by the later loop over the actual
    // ones, so missing fields come before new ones.
    EXPECT_EQ(SummaryDiff("summary: a=1 b=2", "summary: a=1 c=3"), "  b: 2 -> (missing)\n  c: (new) -> 3\n");
    EXPECT_EQ(SummaryDiff("summary: a=1", "summary: a=1"), "");
}

class GoldenRide : public testing::TestWithParam<std::string> {};

TEST_P(GoldenRide, SummaryIsTheBlessedOne) {
    const std::string name = GetParam();
    const fs::path script = RidesDir() / (name + ".ride");
    const fs::path golden = RidesDir() / (name + ".golden");
    // Any value starting with '1' turns blessing on; unset, empty or "0" means compare.
    const bool bless = [] {
        const char* b = std::getenv("MOTOMETRO_BLESS_GOLDEN");
        return b && *b == '1';
    }();
    std::string expected;
    if (!bless) {
        ASSERT_TRUE(fs::exists(golden)) << "ride '" << name << "' has no blessed line yet: run tools/bless-golden";
        expected = ReadFile(golden);
        // Blessing ends the line with a newline, which the summary taken from the output does not
        // have.
        expected = expected.substr(0, expected.find('\n'));
    }
    // Every build rides alike, so one blessed line holds for the release build too.
    for (const std::string& binary : testing_support::GameBinaries()) {
        SCOPED_TRACE(binary);
        testing_support::TempDir dir;
        auto r = testing_support::RunGameWith(binary, "--headless --scene TestGround --input " + script.string() + " " +
                                                          RunOptions(ReadFile(script)) + " --data-dir " +
                                                          (dir.path() / "data").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string actual = SummaryLine(r.output);
        // This comes before the bless branch, so a run without a summary can never overwrite a
        // golden file with an empty line.
        ASSERT_FALSE(actual.empty()) << r.output;

        if (bless) {
            std::ofstream(golden, std::ios::binary) << actual << "\n";
            std::printf("blessed %s: %s\n", name.c_str(), actual.c_str());
            // Blessing uses the first binary alone; the others are held to that line on the next
            // normal run.
            return;
        }
        // The whole line is compared, so fields that only changed places fail too, with an empty
        // diff. EXPECT lets the remaining binaries still run.
        EXPECT_EQ(expected, actual) << "ride '" << name << "' changed:\n"
                                    << SummaryDiff(expected, actual)
                                    << "If the change is intended, run tools/bless-golden and say so in the commit.";
    }
}

// The folder is scanned when the tests are registered, so a new ride needs no change here. Its
// file name becomes part of the test name, which GoogleTest limits to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(TestGround, GoldenRide, testing::ValuesIn(RideNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });
