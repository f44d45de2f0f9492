#pragma once
// Every call an SDK stand-in received, every answer it gave and every continuation that ran,
// each with the thread it happened on, for tests to assert on. Thread-safe.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

struct SdkJournalEntry {
    std::size_t sequence = 0;
    std::string call;    // "FetchAsync"
    std::string kind;    // "call", "answer" or "continuation"
    std::string detail;  // arguments or outcome, never a secret
    std::thread::id thread;
    bool onMainThread = false;
};

class SdkJournal {
public:
    // The thread that creates the journal counts as the main thread.
    SdkJournal() : mainThread_(std::this_thread::get_id()) {}

    void Record(std::string_view call, std::string_view kind, std::string_view detail = {});

    std::vector<SdkJournalEntry> Entries() const;
    // Entries of one call and kind, in order.
    std::vector<SdkJournalEntry> Find(std::string_view call, std::string_view kind = "call") const;
    std::size_t Count(std::string_view call, std::string_view kind = "call") const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<SdkJournalEntry> entries_;
    std::thread::id mainThread_;
};

}  // namespace engine
