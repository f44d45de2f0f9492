#include "bike/BikeInputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "bike/TorquixBikeControllerPro.h"
#include "platform/app/AppHooks.h"
#include "platform/core/Log.h"
#include "platform/ui/UiDriver.h"
#include "platform/input/Input.h"
#include "platform/storage/DataFile.h"
#include "platform/time/Time.h"

namespace TorquixBP_Pro {

namespace {
using Entry = BikeInputScript::Entry;

// The match is exact and case-sensitive; `out` is left alone when no name fits.
bool ParseAction(std::string_view word, BikeInputScript::Action& out) {
    using A = BikeInputScript::Action;
    static const std::pair<const char*, A> names[] = {{"accelerate", A::Accelerate}, {"reverse", A::Reverse},
                                                       {"handbrake", A::HandBrake},   {"left", A::Left},
                                                       {"right", A::Right},           {"wheelie", A::Wheelie},
                                                       {"nitro", A::Nitro}};
    for (auto& [name, a] : names)
        if (word == name) {
            out = a;
            return true;
        }
    return false;
}

// The carriage return counts as space because Load opens the file in binary mode, so lines from a
// CRLF file still end cleanly.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Splits off the first word of `rest`, leaving the remainder (trimmed) in `rest`.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    size_t n = 0;
    while (n < rest.size() && !IsSpace(rest[n])) ++n;
    std::string_view word = rest.substr(0, n);
    rest = Trim(rest.substr(n));
    return word;
}

// Takes exactly one word: `left` passes, `left now` fails on the remainder, and an empty rest
// fails because no action has an empty name.
bool OneAction(std::string_view rest, Entry& e) {
    std::string_view action = NextWord(rest);
    return rest.empty() && ParseAction(action, e.action);
}

// The line kinds after the time: each reads the rest of its line into the entry.
struct Verb {
    const char* name;
    bool (*parse)(std::string_view rest, Entry& e);
};
// In the first two rows the comma operator stores `press` and then returns the result of
// OneAction.
const Verb kVerbs[] = {
    {"press", [](std::string_view rest, Entry& e) { return e.press = true, OneAction(rest, e); }},
    {"release", [](std::string_view rest, Entry& e) { return e.press = false, OneAction(rest, e); }},
    {"tap", [](std::string_view rest, Entry& e) {
         e.action = BikeInputScript::Action::Tap;
         // The whole remainder is the target, so an object path may contain spaces.
         e.target = std::string(Trim(rest));
         return !e.target.empty();
     }},
};

bool ParseTime(std::string_view word, double& out) {
    // strtod wants a terminated text; a time is short, anything long is not one.
    if (word.empty() || word.size() > 32) return false;
    const std::string text(word);
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // The number must use up the whole word, so `2s` fails; strtod also accepts `nan` and `inf`,
    // which the finite check turns away.
    return end && *end == '\0' && std::isfinite(out) && out >= 0.0;
}

// The skipped line as the warning quotes it: a long one is cut, so a huge line is not a huge log.
std::string Echo(std::string_view line) {
    if (line.size() <= BikeInputScript::kMaxEchoedChars) return "'" + std::string(line) + "'";
    return "'" + std::string(line.substr(0, BikeInputScript::kMaxEchoedChars)) + "...' (" +
           std::to_string(line.size()) + " characters)";
}
}  // namespace

std::vector<BikeInputScript::Entry> BikeInputScript::Parse(const std::string& text) {
    std::vector<Entry> out;
    // The views below point into `text`; a tap's target is copied into its entry, so the entries
    // can outlive the text.
    std::string_view rest(text);
    int number = 0;
    while (!rest.empty()) {
        const size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        // Counted before blank and comment lines are skipped, so a warning gives the line's real
        // place in the file.
        ++number;
        std::string_view words = line;
        std::string_view first = NextWord(words);
        if (first.empty() || first[0] == '#') continue;
        Entry e;
        const std::string_view verbName = NextWord(words);
        const Verb* verb = nullptr;
        for (const auto& v : kVerbs)
            if (verbName == v.name) verb = &v;
        // The verb's parser runs last, and only once a verb was found. It may leave the entry half
        // filled, which does no harm as a failed entry is dropped.
        if (!ParseTime(first, e.time) || !verb || !verb->parse(words, e)) {
            engine::Debug::LogWarning("Input script line " + std::to_string(number) + " skipped: " + Echo(line));
            continue;
        }
        out.push_back(std::move(e));
    }
    // The sort is stable, so entries with equal times keep their order in the text: a press and
    // then a release at 2.0 stay that way round.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return out;
}

bool BikeInputScript::Load(const std::string& path, std::vector<Entry>& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        engine::Debug::LogError("Input script '" + path + "' is a folder, not a file");
        return false;
    }
    // Regular files only, and capped: a FIFO would hang the start, a device would never end.
    engine::DataFileRead read = engine::ReadDataFile(path, "Input script");
    if (read.status != engine::DataFileStatus::Ok) {
        engine::Debug::LogError("Input script '" + path + "' cannot be read");
        return false;
    }
    out = Parse(read.text);
    return true;
}

BikeInputScript::BikeInputScript(std::vector<Entry> entries) : entries_(std::move(entries)) {}

void BikeInputScript::Input() {
    // Seconds of the run, whatever the time scale: a player still taps a screen that froze the game.
    const double now = engine::Time::unscaledTime();
    // One call catches up on all entries that are due, and the 1e-9 absorbs rounding in the times.
    // The exit check comes before each entry, so after a refused tap nothing more is applied.
    // next_ moves on before Apply runs, so applied() counts the refused tap too.
    while (next_ < entries_.size() && entries_[next_].time <= now + 1e-9 && !engine::AppHooks::requestedExitCode())
        Apply(entries_[next_++]);
}

void BikeInputScript::Apply(const Entry& e) {
    if (e.action == Action::Tap) {
        if (!engine::UiDriver::Press(e.target))
            engine::AppHooks::RequestExit(kTapRefusedExitCode,
                                          "tap refused: " + e.target + " (" + engine::UiDriver::lastRefusal() + ")");
        return;
    }
    // The key state is set with or without a bike: one that loads later, or comes back after a
    // ragdoll, reads the keys as the script left them.
    static const BikeInput kDefaultKeys;
    auto* bike = engine::FindObjectOfType<TorquixBikeControllerPro>();
    const BikeInput& in = bike ? bike->bikeInput : kDefaultKeys;
    engine::KeyCode key = engine::KeyCode::None;
    switch (e.action) {
        case Action::Accelerate: key = in.Accelerate; break;
        case Action::Reverse: key = in.Reverse; break;
        case Action::HandBrake: key = in.HandBrake; break;
        case Action::Left: key = in.SteeringLeft; break;
        case Action::Right: key = in.SteeringRight; break;
        case Action::Wheelie: key = in.Wheelie; break;
        case Action::Tap: return;
        case Action::Nitro:
            // The boost runs its course once started; a release does nothing. A boost with no
            // bike to take it cannot be applied, so the run ends rather than go on without it.
            if (!e.press) return;
            if (!bike) {
                engine::AppHooks::RequestExit(kTapRefusedExitCode, "nitro refused: no bike is riding");
                return;
            }
            bike->OnNitro();
            return;
    }
    engine::Input::SetKey(key, e.press);
}

}  // namespace TorquixBP_Pro
