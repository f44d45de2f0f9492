#include "support/KilledRuns.h"

#include "platform/storage/Storage.h"

namespace testing_support {
namespace fs = std::filesystem;

namespace {
void CopyFolder(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(to)) fs::remove_all(entry.path());
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}
}  // namespace

KilledRuns::~KilledRuns() {
    if (run_) Kill();
}

DataTestWorld& KilledRuns::Start() {
    if (run_) Kill();
    run_ = std::make_unique<DataTestWorld>();
    engine::Storage::Close();
    CopyFolder(carried_.path(), run_->dataDir());
    EXPECT_TRUE(engine::Storage::Open(run_->dataDir()));
    return *run_;
}

void KilledRuns::Kill() {
    // Closing rolls back whatever transaction is open, as the death of the process does; the
    // world is then torn down with storage closed, so its goodbyes write nothing.
    engine::Storage::Close();
    CopyFolder(run_->dataDir(), carried_.path());
    run_.reset();
}

void KilledRuns::Uninstall() {
    if (run_) Kill();
    for (const auto& entry : fs::directory_iterator(carried_.path())) fs::remove_all(entry.path());
}

}  // namespace testing_support
