#pragma once
// Runs of the game one after another on one data folder, each ended as SIGKILL ends a process:
// nothing is written on the way out (an open transaction is lost), and the next run starts from
// the files exactly as they were left. With Storage::CutBeforeWrite a run can be killed just
// before any one write.
#include <memory>

#include "support/DataTestWorld.h"

namespace testing_support {

class KilledRuns {
public:
    KilledRuns() = default;
    ~KilledRuns();
    KilledRuns(const KilledRuns&) = delete;
    KilledRuns& operator=(const KilledRuns&) = delete;

    // A new run on the files the last one left (none for the first).
    DataTestWorld& Start();
    void Kill();
    // A fresh install: the files left so far are removed.
    void Uninstall();
    DataTestWorld& tw() { return *run_; }
    bool running() const { return run_ != nullptr; }

private:
    TempDir carried_;
    std::unique_ptr<DataTestWorld> run_;
};

}  // namespace testing_support
