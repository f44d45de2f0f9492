/*
 * Holds the script that decides how loads, shows and initialisation end. A JSON document is merged
 * field by field over the current values: the default first, then each unit on top of a copy of
 * it. NextLoad and NextShow take a queued one-shot outcome if there is one and otherwise return
 * the unit's standing behaviour, or the default for an unknown unit. One mutex covers all of this
 * state; the reading helpers and Standing take no lock and rely on their caller holding it.
 */
#include "platform/sdk/AdsSdkBehaviour.h"

#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"

namespace engine {
namespace {

using nlohmann::json;

// Indexed by the value of AdShowStep in both directions, so the order here must match the enum,
// and the loop bound in ReadShow must match the length.
const char* kStepNames[] = {"opened", "impression", "paid", "clicked", "reward", "closed", "failed"};

void Bad(const std::string& source, const std::string& field, const char* expected) {
    Debug::LogError("AdsSdk: " + source + ": '" + field + "' must be " + expected + "; the default is kept");
}

// An absent key leaves `out` as it was, and a value of the wrong type is logged and leaves it too.
// Whole-number fields refuse 3.0 as well as 3.5, while floating-point fields also accept 3.
template <class T>
void Read(const json& obj, const char* key, T& out, const std::string& source, const char* expected) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, std::string>) ok = it->is_string();
    else if constexpr (std::is_integral_v<T>) ok = it->is_number_integer();
    else ok = it->is_number();
    if (!ok) return Bad(source, key, expected);
    out = it->get<T>();
}

void ReadNonNegative(const json& obj, const char* key, double& out, const std::string& source) {
    double v = out;
    Read(obj, key, v, source, "a number");
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too. An absent key passes through here with the current value.
    if (!(v >= 0.0) || v > 1e7) return Bad(source, key, "a non-negative number");
    out = v;
}

void ReadLoad(const json& obj, AdLoadOutcome& load, const std::string& src) {
    Read(obj, "fill", load.fill, src, "true or false");
    Read(obj, "error", load.error, src, "a text");
    Read(obj, "errorCode", load.errorCode, src, "a whole number");
    ReadNonNegative(obj, "latency", load.latency, src);
    ReadNonNegative(obj, "expiry", load.expiry, src);
}

void ReadShow(const json& obj, AdShowOutcome& show, const std::string& src) {
    ReadNonNegative(obj, "duration", show.duration, src);
    Read(obj, "failMessage", show.failMessage, src, "a text");
    if (auto it = obj.find("steps"); it != obj.end()) {
        std::vector<AdShowStep> steps;
        bool ok = it->is_array();
        // Walked in place: a copy of the value would recurse through whatever it holds.
        static const json kNone = json::array();
        // A value that is not an array is swapped for an empty one, so the loop is skipped and the
        // error below is logged.
        for (const auto& s : ok ? *it : kNone) {
            bool found = false;
            for (int i = 0; i < 7 && s.is_string(); ++i)
                if (s.get<std::string>() == kStepNames[i]) {
                    steps.push_back(static_cast<AdShowStep>(i));
                    found = true;
                }
            // One unknown or non-text entry spoils the whole list: ["opened", "other"] keeps the
            // previous steps and does not shorten the show to "opened".
            ok = ok && found;
        }
        if (ok) show.steps = std::move(steps);
        else Bad(src, "steps", "a list of opened/impression/paid/clicked/reward/closed/failed");
    }
    if (auto it = obj.find("paid"); it != obj.end()) {
        if (!it->is_object()) return Bad(src, "paid", "an object");
        Read(*it, "micros", show.paid.Value, src, "a whole number");
        Read(*it, "currency", show.paid.CurrencyCode, src, "a text");
        int precision = static_cast<int>(show.paid.Precision);
        Read(*it, "precision", precision, src, "a whole number");
        // Checked before the cast so that a number outside the enum is never stored: 4 is logged
        // and the earlier precision stays.
        if (precision >= 0 && precision <= 3) show.paid.Precision = static_cast<AdValue::PrecisionType>(precision);
        else Bad(src, "precision", "0 to 3");
    }
}

void ReadUnit(const json& obj, AdUnitBehaviour& unit, const std::string& src) {
    if (!obj.is_object()) return Bad(src, "unit", "an object");
    ReadLoad(obj, unit.load, src);
    if (auto it = obj.find("show"); it != obj.end()) {
        if (it->is_object()) ReadShow(*it, unit.show, src);
        else Bad(src, "show", "an object");
    }
}

}  // namespace

const char* ToString(AdShowStep step) { return kStepNames[static_cast<int>(step)]; }

void AdsSdkBehaviour::LoadFile(const std::filesystem::path& file) {
    auto read = ReadDataFile(file, "AdsSdk");
    // With any other status nothing is merged and the current behaviour stands.
    if (read.status == DataFileStatus::Ok) LoadText(read.text, file.filename().string());
}

bool AdsSdkBehaviour::LoadText(std::string_view text, const std::string& source) {
    std::string error;
    auto doc = JsonText::Parse(text, &error);
    if (!doc) {
        Debug::LogError("AdsSdk: " + source + " is " + error + "; the default behaviour is used");
        return false;
    }
    return LoadJson(*doc, source);
}

bool AdsSdkBehaviour::LoadJson(const json& doc, const std::string& source) {
    if (!doc.is_object()) {
        Debug::LogError("AdsSdk: " + source + " must hold an object; the default behaviour is used");
        return false;
    }
    // Held for the whole merge, so a load on another thread cannot see a half-read document.
    std::lock_guard lock(mutex_);
    // Must come before the units, because each of them starts from default_.
    if (auto it = doc.find("default"); it != doc.end()) ReadUnit(*it, default_, source + " default");
    if (auto it = doc.find("units"); it != doc.end()) {
        if (!it->is_object()) {
            Bad(source, "units", "an object of unit ids");
        } else {
            for (auto& [id, value] : it->items()) {
                // A unit states only what differs: if the default has latency 1.0 and the unit
                // gives just "fill": false, it fails after 1.0 s. The copy is made now, so a later
                // SetDefault does not reach units already stored.
                AdUnitBehaviour unit = default_;
                ReadUnit(value, unit, source + " unit " + id);
                units_[id] = unit;
            }
        }
    }
    if (auto it = doc.find("initialize"); it != doc.end() && it->is_object()) {
        Read(*it, "succeed", init_.succeed, source, "true or false");
        Read(*it, "answer", init_.answer, source, "true or false");
        ReadNonNegative(*it, "latency", init_.latency, source);
    }
    // True means the document was usable as a whole; single fields may still have been refused and
    // logged.
    return true;
}

void AdsSdkBehaviour::SetDefault(AdUnitBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    default_ = std::move(behaviour);
}

void AdsSdkBehaviour::SetUnit(const std::string& unitId, AdUnitBehaviour behaviour) {
    std::lock_guard lock(mutex_);
    units_[unitId] = std::move(behaviour);
}

void AdsSdkBehaviour::QueueLoad(const std::string& unitId, AdLoadOutcome outcome) {
    std::lock_guard lock(mutex_);
    loads_[unitId].push_back(std::move(outcome));
}

void AdsSdkBehaviour::QueueShow(const std::string& unitId, AdShowOutcome outcome) {
    std::lock_guard lock(mutex_);
    shows_[unitId].push_back(std::move(outcome));
}

void AdsSdkBehaviour::SetInit(AdsInitOutcome outcome) {
    std::lock_guard lock(mutex_);
    init_ = std::move(outcome);
}

// A unit's entry replaces the default entirely; nothing is merged at lookup.
AdUnitBehaviour AdsSdkBehaviour::Standing(const std::string& unitId) const {
    auto it = units_.find(unitId);
    return it != units_.end() ? it->second : default_;
}

AdLoadOutcome AdsSdkBehaviour::NextLoad(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    // An emptied queue stays in the map, so finding the unit is not enough and the queue is tested
    // as well. After one queued error, the first load gets that error and the next gets the
    // standing outcome.
    if (auto it = loads_.find(unitId); it != loads_.end() && !it->second.empty()) {
        AdLoadOutcome o = it->second.front();
        it->second.pop_front();
        return o;
    }
    return Standing(unitId).load;
}

// Shows have a queue of their own, so taking a load outcome does not move a unit's show script on.
AdShowOutcome AdsSdkBehaviour::NextShow(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    if (auto it = shows_.find(unitId); it != shows_.end() && !it->second.empty()) {
        AdShowOutcome o = it->second.front();
        it->second.pop_front();
        return o;
    }
    return Standing(unitId).show;
}

AdsInitOutcome AdsSdkBehaviour::Init() const {
    std::lock_guard lock(mutex_);
    return init_;
}

// Goes back to the values built into the structs, which also drops what was read from the file;
// the file is not read again here.
void AdsSdkBehaviour::Clear() {
    std::lock_guard lock(mutex_);
    default_ = {};
    units_.clear();
    loads_.clear();
    shows_.clear();
    init_ = {};
}

}  // namespace engine
