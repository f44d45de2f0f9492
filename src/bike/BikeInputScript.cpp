#include "bike/BikeInputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "bike/TorquixBikeControllerPro.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace TorquixBP_Pro {

namespace {
bool ParseAction(const std::string& word, BikeInputScript::Action& out) {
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
}  // namespace

std::vector<BikeInputScript::Entry> BikeInputScript::Parse(const std::string& text) {
    std::vector<Entry> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        Entry e;
        std::string verb, action, extra;
        char* end = nullptr;
        e.time = std::strtod(first.c_str(), &end);
        const bool timeOk = end && *end == '\0' && std::isfinite(e.time) && e.time >= 0.0;
        const bool shapeOk = (words >> verb >> action) && !(words >> extra);
        if (!timeOk || !shapeOk || (verb != "press" && verb != "release") || !ParseAction(action, e.action)) {
            engine::Debug::LogWarning("Input script line " + std::to_string(number) + " skipped: '" + line + "'");
            continue;
        }
        e.press = verb == "press";
        out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return out;
}

bool BikeInputScript::Load(const std::string& path, std::vector<Entry>& out) {
    std::ifstream f(path);
    if (!f) {
        engine::Debug::LogError("Input script '" + path + "' cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    out = Parse(ss.str());
    return true;
}

BikeInputScript::BikeInputScript(std::vector<Entry> entries) : entries_(std::move(entries)) {}

void BikeInputScript::Input() {
    const double now = engine::Time::time();
    while (next_ < entries_.size() && entries_[next_].time <= now + 1e-9) Apply(entries_[next_++]);
}

void BikeInputScript::Apply(const Entry& e) {
    auto* bike = engine::FindObjectOfType<TorquixBikeControllerPro>();
    if (!bike) return;
    const BikeInput& in = bike->bikeInput;
    engine::KeyCode key = engine::KeyCode::None;
    switch (e.action) {
        case Action::Accelerate: key = in.Accelerate; break;
        case Action::Reverse: key = in.Reverse; break;
        case Action::HandBrake: key = in.HandBrake; break;
        case Action::Left: key = in.SteeringLeft; break;
        case Action::Right: key = in.SteeringRight; break;
        case Action::Wheelie: key = in.Wheelie; break;
        case Action::Nitro:
            // The boost runs its course once started; a release does nothing.
            if (e.press) bike->OnNitro();
            return;
    }
    engine::Input::SetKey(key, e.press);
}

}  // namespace TorquixBP_Pro
