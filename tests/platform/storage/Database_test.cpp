/*
 * Opens databases in throwaway folders and checks the resulting object, the files on disk and the
 * log. Two parameterised suites run over tables of cases, each a name plus a function that
 * prepares a folder: one leaves something unusable where the database belongs and expects it to be
 * moved aside and replaced, the other returns a target where opening must fail. Small helpers read
 * and overwrite files byte for byte, so a moved-aside copy can be compared with what was there
 * before. LogCapture objects are created after the preparation, so they record just the open under
 * test.
 */
#include "platform/storage/Database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/SaveStore.h"
#include "platform/storage/SqlStatement.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storage_test::TempFolder;

// A path that cannot be opened gives an empty string, so here a missing file and an empty file
// look the same.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Overwrites bytes in place starting at `at` and leaves the rest of an existing file as it was,
// which is how the cases damage part of a database without shortening it.
void WriteBytes(const fs::path& p, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
    // The in|out mode does not create a missing file, so the first open fails for one and this
    // second open, without `in`, creates it.
    if (!out) out.open(p, std::ios::binary | std::ios::out);
    out.seekp(at);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The moved-aside database files, without their journal files.
std::vector<fs::path> CorruptCopies(const fs::path& folder) {
    std::vector<fs::path> found;
    // Directory order is unspecified, so a caller expecting more than one copy has to sort what it
    // gets.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("motometro.db.corrupt-") && !journal) found.push_back(entry.path());
    }
    return found;
}

// Joins the first column of every row, with a semicolon after each: rows "a" and "b" give "a;b;".
// A statement that did not prepare gives an empty string, and a step that fails ends the loop just
// as the last row does.
std::string Query(Database& db, const char* sql) {
    SqlStatement st(db.Cached(sql));
    std::string out;
    while (st && st.Step() == SQLITE_ROW) out += st.ColumnText(0) + ";";
    return out;
}

TEST(DatabaseTest, CreatesTheFolderTheTablesAndWalMode) {
    TempFolder folder;
    // Neither "a" nor "b" exists yet, so opening has to create both levels.
    Database db(folder.Path() / "a" / "b");
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(fs::is_regular_file(folder.Path() / "a" / "b" / "motometro.db"));
    EXPECT_EQ(Query(db, "PRAGMA journal_mode"), "wal;");
    EXPECT_EQ(Query(db, "PRAGMA synchronous"), "1;");  // NORMAL
    // Each row reads name:type:pk:notnull, so "key:TEXT:1:0" is a primary key without a NOT NULL
    // constraint. The value column of prefs has an empty type: SQLite then applies no conversion,
    // and integers, reals and text keep the kind they were stored with. The word notnull is quoted
    // because it is an SQLite keyword.
    EXPECT_EQ(Query(db, "SELECT name || ':' || type || ':' || pk || ':' || \"notnull\" FROM pragma_table_info('prefs')"),
              "key:TEXT:1:0;kind:TEXT:0:1;value::0:0;");
    EXPECT_EQ(Query(db, "SELECT name || ':' || type || ':' || pk || ':' || \"notnull\" FROM pragma_table_info('saves')"),
              "key:TEXT:1:0;value:TEXT:0:1;updated_at:TEXT:0:1;");
    EXPECT_EQ(db.IntegrityCheck(), "ok");
}

// Each case leaves something in place of motometro.db that SQLite cannot use.
struct UnusableCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work from
    // the folder they are given.
    void (*make)(const fs::path& folder);
};

const UnusableCase kUnusable[] = {
    {"garbage bytes",
     [](const fs::path& f) {
         // The content has no SQLite header. The two journal files get text of their own, so the
         // test can tell that they were moved along with the main file and not rewritten.
         WriteBytes(f / "motometro.db", std::string(8192, '\x5a'));
         WriteBytes(f / "motometro.db-wal", "stale journal");
         WriteBytes(f / "motometro.db-shm", "stale index");
     }},
    {"damaged page",
     [](const fs::path& f) {
         {
             Database db(f);
             SaveStore saves(db);
             // Fifty documents of 900 padding bytes come to about 45,000 bytes, enough to reach
             // well past the range overwritten below.
             for (int i = 0; i < 50; ++i) saves.Save("slot" + std::to_string(i), {{"pad", std::string(900, 'p')}});
         }  // closing checkpoints everything into the main file
         // Writing 16,384 bytes from offset 4096 leaves the first 4096 bytes, and with them the
         // SQLite header, intact. The file still looks like a database, and the damage shows only
         // when later pages are read.
         WriteBytes(f / "motometro.db", std::string(4 * 4096, '\xff'), 4096);
     }},
    {"damaged page with newer commits in its WAL",
     [](const fs::path& f) {
         const fs::path src = f / "src";
         {
             Database db(src);
             SaveStore saves(db);
             for (int i = 0; i < 50; ++i) saves.Save("slot" + std::to_string(i), {{"pad", std::string(900, 'p')}});
         }
         // Stays open while the files are copied: closing the last connection would checkpoint the
         // WAL into the main file and delete it, and the copy would lose the newer commit.
         Database db(src);
         PreferencesStore(db).SetInt("Quality", 1);  // lives only in the WAL
         fs::copy_file(src / "motometro.db", f / "motometro.db");
         fs::copy_file(src / "motometro.db-wal", f / "motometro.db-wal");
         const auto size = static_cast<std::streamoff>(fs::file_size(f / "motometro.db"));
         // Starting at the middle keeps the header readable, so the main file is damaged while its
         // WAL still holds a commit.
         WriteBytes(f / "motometro.db", std::string(8 * 4096, '\xff'), size / 2);
     }},
    {"a folder in its place", [](const fs::path& f) { fs::create_directories(f / "motometro.db" / "inside"); }},
};

class UnusableDatabaseTest : public ::testing::TestWithParam<UnusableCase> {};

// Records the files before opening, opens, then checks that one copy with the same bytes exists
// and that the replacement database works.
TEST_P(UnusableDatabaseTest, IsMovedAsideUntouchedAndANewDatabaseStarted) {
    TempFolder folder;
    GetParam().make(folder.Path());
    std::vector<std::pair<std::string, std::string>> before;  // suffix, bytes
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::path p = folder.Path() / (std::string("motometro.db") + suffix);
        if (fs::is_regular_file(p)) before.emplace_back(suffix, ReadBytes(p));
    }

    LogCapture log;
    Database db(folder.Path());
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(log.Count("moved it aside"), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "motometro.db.corrupt-"));

    std::vector<fs::path> copies = CorruptCopies(folder.Path());
    // Must be an ASSERT, because copies[0] is read next.
    ASSERT_EQ(copies.size(), 1u);
    const fs::path& aside = copies[0];
    for (const auto& [suffix, bytes] : before) {
        // The suffix follows the new name, since SQLite looks for a journal at the database path
        // plus "-wal" or "-shm". A copy moved this way can still be opened together with its own
        // journal.
        EXPECT_EQ(ReadBytes(aside.string() + suffix), bytes) << "motometro.db" << suffix << " was changed";
    }

    PreferencesStore prefs(db);
    // The WAL case stored Quality as 1, so an answer of 1 here would mean the old journal had been
    // applied to the new file.
    EXPECT_EQ(prefs.GetInt("Quality", 2), 2);  // a new database, nothing replayed from the old journal
    ASSERT_TRUE(prefs.SetInt("Quality", 1));
    EXPECT_EQ(prefs.GetInt("Quality"), 1);
    EXPECT_EQ(db.IntegrityCheck(), "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableDatabaseTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores, so
                             // "garbage bytes" becomes "garbage_bytes". Case names must stay
                             // distinct after this replacement. The cast is needed because isalnum
                             // is undefined for negative char values.
                             for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

TEST(DatabaseTest, ASecondCorruptionWithinTheSameSecondKeepsTheFirstCopy) {
    TempFolder folder;
    WriteBytes(folder.Path() / "motometro.db", std::string(4096, 'A'));
    { Database db(folder.Path()); }
    // The fresh database goes together with its journals, so the second garbage file is not paired
    // with a leftover WAL.
    fs::remove(folder.Path() / "motometro.db");
    fs::remove(folder.Path() / "motometro.db-wal");
    fs::remove(folder.Path() / "motometro.db-shm");
    WriteBytes(folder.Path() / "motometro.db", std::string(4096, 'B'));
    { Database db(folder.Path()); }

    std::vector<std::string> contents;
    for (const auto& p : CorruptCopies(folder.Path())) contents.push_back(ReadBytes(p));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{std::string(4096, 'A'), std::string(4096, 'B')}));
}

// The file stays a sound SQLite database with a table called prefs, so only a check of the columns
// can tell that it is not ours.
TEST(DatabaseTest, ForeignTablesUnderOurNamesAreNotWrittenInto) {
    TempFolder folder;
    {
        Database db(folder.Path());
        SqlStatement drop(db.Cached("DROP TABLE prefs"));
        ASSERT_EQ(drop.Step(), SQLITE_DONE);
        // Prepared only after the drop has been stepped, because SQLite refuses to prepare a
        // CREATE TABLE for a name that still exists.
        SqlStatement create(db.Cached("CREATE TABLE prefs(name TEXT, data BLOB)"));
        ASSERT_EQ(create.Step(), SQLITE_DONE);
    }
    LogCapture log;
    Database db(folder.Path());
    ASSERT_TRUE(db.IsOpen());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unexpected tables"));
    EXPECT_EQ(CorruptCopies(folder.Path()).size(), 1u);
    EXPECT_TRUE(PreferencesStore(db).SetInt("Quality", 1));
}

struct UnwritableCase {
    const char* name;
    // Returns the path to open, which may lie below the temp folder or outside it.
    fs::path (*make)(const fs::path& temp);
};

const UnwritableCase kUnwritable[] = {
    {"under a regular file",
     [](const fs::path& t) {
         // A regular file cannot have children, so the target folder cannot be created.
         WriteBytes(t / "file", "x");
         return t / "file" / "data";
     }},
    {"existing folder that takes no files", [](const fs::path&) { return fs::path("/proc/1"); }},
    {"read-only folder",
     [](const fs::path& t) {
         fs::create_directories(t / "ro");
         fs::permissions(t / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         return t / "ro";
     }},
};

class UnwritableFolderTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableFolderTest, OpenFailsWithOneClearErrorLine) {
    if (std::string(GetParam().name) == "read-only folder" && geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    TempFolder folder;
    fs::path target = GetParam().make(folder.Path());
    LogCapture log;
    Database db;
    EXPECT_FALSE(db.Open(target));
    EXPECT_FALSE(db.IsOpen());
    // Counted before the write attempt below, so the single line is the one from Open.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.Entries()[0].message.find(target.string()), std::string::npos) << log.Entries()[0].message;
    EXPECT_FALSE(PreferencesStore(db).SetInt("a", 1));
    // Write permission is given back before TempFolder deletes the tree. The "ro" folder exists in
    // one case only, so the error for the others goes into ec instead of being thrown.
    fs::permissions(folder.Path(), fs::perms::owner_all, fs::perm_options::add);
    std::error_code ec;
    fs::permissions(folder.Path() / "ro", fs::perms::owner_all, fs::perm_options::add, ec);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableFolderTest, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

}  // namespace
}  // namespace engine
