/*
 * Counts nested claims per thread, so the outermost alone opens the storage transaction, and saves
 * pending data before committing it.
 */
#include "data/Claim.h"

#include "data/UserDataManager.h"
#include "platform/storage/Storage.h"

namespace {
thread_local int depth = 0;
}

Claim::Claim() {
    if (depth++ == 0) engine::Storage::Begin();
}

Claim::~Claim() {
    if (--depth > 0) return;
    if (UserDataManager::HasInstance()) UserDataManager::Instance()->SavePending();
    engine::Storage::Commit();
}

bool Claim::IsOpen() { return depth > 0; }
