#pragma once
// The game's storage for the current data folder, reached from anywhere through
// Prefs() and Saves(). While nothing is open, reads answer defaults (saves: Missing)
// and writes are dropped with one warning.
#include <filesystem>

#include "platform/storage/Database.h"
#include "platform/storage/PreferencesStore.h"
#include "platform/storage/SaveStore.h"

namespace engine {

class Storage {
public:
    // Closes whatever was open first. False, with one error line, when the folder
    // cannot be used; storage then stays closed.
    static bool Open(const std::filesystem::path& folder);
    static void Close();
    static bool IsOpen();
    static std::filesystem::path Folder();  // empty while closed

    // See Database::Begin, Commit, CutBeforeWrite and WriteCount.
    static void Begin();
    static bool Commit();
    static bool InTransaction();
    static void CutBeforeWrite(long long n);
    static long long WriteCount();
};

// The preferences and saves written while one is alive commit as one transaction when the
// outermost ends.
class StorageTransaction {
public:
    StorageTransaction() { Storage::Begin(); }
    ~StorageTransaction() { Storage::Commit(); }
    StorageTransaction(const StorageTransaction&) = delete;
    StorageTransaction& operator=(const StorageTransaction&) = delete;
};

// The same objects for the whole run, whichever folder is open: a reference kept across
// Storage::Open and Close stays valid.
PreferencesStore& Prefs();
SaveStore& Saves();

}  // namespace engine
