#pragma once
// Scripted rider input: lines "<seconds> press|release <action>" with the actions accelerate,
// reverse, handbrake, left, right, wheelie and nitro, applied to the player's bike at that game
// time. Blank lines and lines starting with '#' are skipped; a bad line is logged and skipped.
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace TorquixBP_Pro {

class BikeInputScript : public engine::System {
public:
    enum class Action { Accelerate, Reverse, HandBrake, Left, Right, Wheelie, Nitro };
    struct Entry {
        double time = 0.0;
        bool press = true;
        Action action = Action::Accelerate;
    };

    // Parses the text; every rejected line is logged with its number.
    static std::vector<Entry> Parse(const std::string& text);
    // False (with an error logged) when the file cannot be read.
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
