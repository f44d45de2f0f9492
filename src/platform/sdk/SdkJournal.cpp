/*
 * Stores entries in arrival order under one lock and hands out copies, so a caller can walk a
 * result while other threads keep recording.
 */
#include "platform/sdk/SdkJournal.h"

namespace engine {

void SdkJournal::Record(std::string_view call, std::string_view kind, std::string_view detail) {
    std::lock_guard lock(mutex_);
    SdkJournalEntry e;
    // The number is the entry's index, taken under the same lock as the push, so it has no gaps or
    // duplicates and starts at 0 again after Clear.
    e.sequence = entries_.size();
    e.call = std::string(call);
    e.kind = std::string(kind);
    e.detail = std::string(detail);
    e.thread = std::this_thread::get_id();
    e.onMainThread = e.thread == mainThread_;
    entries_.push_back(std::move(e));
}

std::vector<SdkJournalEntry> SdkJournal::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<SdkJournalEntry> SdkJournal::Find(std::string_view call, std::string_view kind) const {
    std::lock_guard lock(mutex_);
    std::vector<SdkJournalEntry> out;
    for (const auto& e : entries_)
        if (e.call == call && e.kind == kind) out.push_back(e);
    return out;
}

std::size_t SdkJournal::Count(std::string_view call, std::string_view kind) const { return Find(call, kind).size(); }

void SdkJournal::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
