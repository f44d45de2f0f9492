#pragma once
// An ordered list of actions wired to a control (what an editor would wire to a button or a
// listener). Invoking runs them in order over the list as it stood when the call began.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ActionList {
public:
    using Action = std::function<void()>;
    void Add(Action fn, std::string label = "action") { entries_.push_back({std::move(label), std::move(fn)}); }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    size_t Count() const { return entries_.size(); }
    void Invoke() const {
        auto snapshot = entries_;
        for (auto& e : snapshot)
            if (e.fn) e.fn();
    }
    // Labels joined, for log lines.
    std::string ToString() const {
        std::string s;
        for (auto& e : entries_) s += (s.empty() ? "" : ", ") + e.label;
        return "[" + s + "]";
    }

private:
    struct Entry {
        std::string label;
        Action fn;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
