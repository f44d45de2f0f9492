/*
 * Forwards each static Storage call to one process-wide database, which the preferences and save
 * stores share, so a transaction begun here spans writes made through both.
 */
#include "platform/storage/Storage.h"

namespace engine {
namespace {

struct Global {
    // Must stay first: members are built in declaration order and destroyed in reverse, so the
    // database outlives the stores constructed from it.
    Database db;
    PreferencesStore prefs{db};
    SaveStore saves{db};
};

Global& TheStorage() {
    // Built on the first call, so static initialisers elsewhere can use it already.
    static Global global;
    return global;
}

}  // namespace

bool Storage::Open(const std::filesystem::path& folder) { return TheStorage().db.Open(folder); }

void Storage::Close() { TheStorage().db.Close(); }

bool Storage::IsOpen() { return TheStorage().db.IsOpen(); }

std::filesystem::path Storage::Folder() { return IsOpen() ? TheStorage().db.Folder() : std::filesystem::path(); }

void Storage::Begin() { TheStorage().db.Begin(); }

bool Storage::Commit() { return TheStorage().db.Commit(); }

bool Storage::InTransaction() { return TheStorage().db.InTransaction(); }

void Storage::CutBeforeWrite(long long n) { TheStorage().db.CutBeforeWrite(n); }

long long Storage::WriteCount() { return TheStorage().db.WriteCount(); }

PreferencesStore& Prefs() { return TheStorage().prefs; }

SaveStore& Saves() { return TheStorage().saves; }

}  // namespace engine
