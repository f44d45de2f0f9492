#pragma once
// Scripted rider input: lines "<seconds> <verb> <words...>", applied at that game time. The verbs
// press and release take one action: accelerate, reverse, handbrake, left, right, wheelie, nitro.
// The verb tap takes a UI object path and clicks it through the event system, as a player would;
// a tap that cannot be made (absent, hidden, not interactable, blocked) ends the run with exit
// code 3 and the reason. Key presses and releases are applied whether or not a bike is riding (the
// next bike reads them); a nitro press with no bike riding ends the run with exit code 3 too. Blank lines and lines starting with '#' are skipped; a bad line is logged (cut short) and
// skipped. A new line kind is one more row of the verb table in the source.
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace TorquixBP_Pro {

class BikeInputScript : public engine::System {
public:
    enum class Action { Accelerate, Reverse, HandBrake, Left, Right, Wheelie, Nitro, Tap };
    static constexpr int kTapRefusedExitCode = 3;
    struct Entry {
        double time = 0.0;
        bool press = true;
        Action action = Action::Accelerate;
        std::string target;  // the words after the verb, for verbs that name an object
    };
    // Longest part of a skipped line the warning repeats.
    static constexpr size_t kMaxEchoedChars = 80;

    // Parses the text; every rejected line is logged with its number.
    static std::vector<Entry> Parse(const std::string& text);
    // False (with an error logged) when the file cannot be read or is a folder.
    static bool Load(const std::string& path, std::vector<Entry>& out);

    explicit BikeInputScript(std::vector<Entry> entries);
    void Input() override;
    size_t applied() const { return next_; }

private:
    void Apply(const Entry& e);
    std::vector<Entry> entries_;
    size_t next_ = 0;
};

}  // namespace TorquixBP_Pro
