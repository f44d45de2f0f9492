/*
 * Simulates the consent flow: an update decides whether consent is required, a form may then
 * obtain it, and the resulting status says whether ads may be requested. Update and the form call
 * each post two steps to the scheduler, one that sets the status and one that reports to the
 * caller, and Input runs them when due. Call Update before the form, because the form is shown
 * only when the status is Required. The status, the scripted behaviour and the last request share
 * one mutex, and each status change is also written to the preferences.
 */
#include "platform/sdk/ConsentSdk.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFile.h"
#include "platform/core/World.h"
#include "platform/storage/Storage.h"
#include "platform/time/Time.h"

namespace engine {
namespace {
// Both tables are indexed by the enum's numeric value, so their order must follow the enums. The
// geography names are also the words accepted for "region" in consent.json.
const char* kStatusNames[] = {"Unknown", "NotRequired", "Required", "Obtained"};
const char* kGeographyNames[] = {"Disabled", "EEA", "NotEEA", "RegulatedUSState", "Other"};

// Without a World there is no clock to read, so time stands at 0.
double Now() { return World::Current() ? Time::realtimeSinceStartup() : 0.0; }
}  // namespace

const char* ToString(ConsentStatus status) {
    int i = static_cast<int>(status);
    // The range check covers values cast from integers: 7 gives "Unknown" instead of reading past
    // the table.
    return i >= 0 && i < 4 ? kStatusNames[i] : "Unknown";
}
const char* ToString(DebugGeography geography) {
    int i = static_cast<int>(geography);
    return i >= 0 && i < 5 ? kGeographyNames[i] : "Disabled";
}

ConsentSdk::ConsentSdk() {
    // With nothing stored this gives 0, Unknown. A stored 3 (Obtained) is restored, while a stored
    // 1 or 2 starts as Unknown.
    int stored = Prefs().GetInt(kPrefsKey, 0);
    // Only a decision the user made is kept; the rest is found out again by the update.
    status_ = stored == static_cast<int>(ConsentStatus::Obtained) ? ConsentStatus::Obtained : ConsentStatus::Unknown;
    if (World* w = World::Current(); w && !w->dataDir().empty()) LoadFile(w->dataDir() / kFileName);
}

ConsentSdk::~ConsentSdk() {
    // The posted steps capture this, so the worker is stopped before the waiting steps are dropped
    // and the members go away.
    worker().Shutdown();
    scheduler_.Clear();
}

void ConsentSdk::LoadFile(const std::filesystem::path& file) {
    auto read = ReadDataFile(file, "ConsentSdk");
    // Any other read status leaves the behaviour as it was. No lock is taken because only the
    // constructor calls this.
    if (read.status == DataFileStatus::Ok) behaviour_ = ParseBehaviour(read.text, behaviour_);
}

// The behaviour passed in is both the base and the result, and each field is replaced on its own.
// With {"region":"EEA","form":"x"} the region becomes EEA, the form keeps its base value and one
// error is logged. Text that is not a JSON object returns the base whole.
ConsentBehaviour ConsentSdk::ParseBehaviour(std::string_view text, ConsentBehaviour behaviour) {
    auto bad = [](const std::string& what) {
        Debug::LogError(std::string("ConsentSdk: consent.json: ") + what + "; the default is kept");
    };
    std::string error;
    auto parsed = JsonText::Parse(text, &error);
    if (!parsed) {
        bad(error);
        return behaviour;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        bad("not a JSON object");
        return behaviour;
    }
    if (auto it = doc.find("region"); it != doc.end()) {
        bool found = false;
        // Starts at 1 because "Disabled" is not a valid region. A value that is not a string ends
        // the loop at once and is reported like an unknown word.
        for (int i = 1; i < 5 && it->is_string(); ++i)
            if (it->get<std::string>() == kGeographyNames[i]) {
                behaviour.region = static_cast<DebugGeography>(i);
                found = true;
            }
        if (!found) bad("'region' must be EEA, NotEEA, RegulatedUSState or Other");
    }
    if (auto it = doc.find("form"); it != doc.end()) {
        // The index is cast to FormAnswer, so the order must match that enum: "error" is at 2,
        // FormAnswer::Error.
        static const char* answers[] = {"consent", "dismiss", "error", "never"};
        bool found = false;
        for (int i = 0; i < 4 && it->is_string(); ++i)
            if (it->get<std::string>() == answers[i]) {
                behaviour.form = static_cast<ConsentBehaviour::FormAnswer>(i);
                found = true;
            }
        if (!found) bad("'form' must be consent, dismiss, error or never");
    }
    if (auto it = doc.find("updateError"); it != doc.end()) {
        if (it->is_string()) behaviour.updateError = it->get<std::string>();
        else bad("'updateError' must be a text");
    }
    // Pairs each key with the field it fills, so both latencies share one check. 0 is accepted; -1
    // or "1" is logged and leaves the field alone.
    for (auto [key, field] : {std::pair{"updateLatency", &behaviour.updateLatency},
                              std::pair{"formLatency", &behaviour.formLatency}}) {
        if (auto it = doc.find(key); it != doc.end()) {
            if (it->is_number() && it->get<double>() >= 0) *field = it->get<double>();
            else bad(std::string("'") + key + "' must be a non-negative number");
        }
    }
    return behaviour;
}

// Changes the status and its stored copy together. It does not lock, as its callers already hold
// mutex_, which is not recursive.
void ConsentSdk::SetStatus(ConsentStatus status) {
    status_ = status;
    Prefs().SetInt(kPrefsKey, static_cast<int>(status));
}

void ConsentSdk::Update(const ConsentRequestParameters& request, Completion onUpdated) {
    Call("Update", ToString(request.debugSettings.debugGeography));
    ConsentBehaviour b;
    {
        std::lock_guard lock(mutex_);
        lastRequest_ = request;
        // The steps below work on this copy, so a later SetBehaviour does not alter an update
        // already under way.
        b = behaviour_;
    }
    // Neither the status nor the caller hears anything more; only the call and the request are
    // recorded.
    if (!b.updateAnswers) return;
    // A debug geography set in the request overrides the scripted region: EEA in the request with
    // NotEEA in b.region gives EEA.
    DebugGeography where = request.debugSettings.debugGeography != DebugGeography::Disabled
                               ? request.debugSettings.debugGeography
                               : b.region;
    // The decision is stored on the main thread; the answer comes from the worker.
    auto error = std::make_shared<std::optional<FormError>>();
    scheduler_.Post(
        Now() + b.updateLatency,
        [this, error, onUpdated] {
            journal().Record("Update", "answer", *error ? (*error)->Message : "ok");
            if (onUpdated) onUpdated(*error);
        },
        [this, b, where, error] {
            std::lock_guard lock(mutex_);
            // A failed update leaves the status untouched, so consent obtained earlier still
            // allows ads.
            if (!b.updateError.empty()) {
                *error = FormError{1, b.updateError};
                return;
            }
            // NotEEA and Other need no consent. In a regulated region an Obtained status is kept,
            // so the user is not asked again.
            bool regulated = where == DebugGeography::EEA || where == DebugGeography::RegulatedUSState;
            if (!regulated) SetStatus(ConsentStatus::NotRequired);
            else if (status_ != ConsentStatus::Obtained) SetStatus(ConsentStatus::Required);
        });
}

ConsentStatus ConsentSdk::GetConsentStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool ConsentSdk::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    // Unknown and Required both block ads. Until an update has been answered, only a restored
    // Obtained lets them through.
    return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

void ConsentSdk::LoadAndShowConsentFormIfRequired(Completion onDone) {
    Call("LoadAndShowConsentFormIfRequired", "");
    ConsentBehaviour b;
    bool required = false;
    {
        std::lock_guard lock(mutex_);
        b = behaviour_;
        required = status_ == ConsentStatus::Required;
    }
    // Never applies only when a form is due; with no form needed the caller is still answered.
    if (required && b.form == ConsentBehaviour::FormAnswer::Never) return;
    auto error = std::make_shared<std::optional<FormError>>();
    // With no form to show the answer is due at once, but it takes the same scheduler path as the
    // delayed one.
    scheduler_.Post(
        Now() + (required ? b.formLatency : 0.0),
        [this, error, onDone] {
            journal().Record("LoadAndShowConsentFormIfRequired", "answer", *error ? (*error)->Message : "ok");
            if (onDone) onDone(*error);
        },
        [this, b, required, error] {
            if (!required) return;
            std::lock_guard lock(mutex_);
            // Dismiss matches neither test: the status stays Required and the caller gets no
            // error, so a later call shows the form again. Error also leaves the status Required,
            // but reports code 2.
            if (b.form == ConsentBehaviour::FormAnswer::Consent) SetStatus(ConsentStatus::Obtained);
            if (b.form == ConsentBehaviour::FormAnswer::Error) *error = FormError{2, b.formError};
        });
}

void ConsentSdk::Reset() {
    Call("Reset", "");
    std::lock_guard lock(mutex_);
    status_ = ConsentStatus::Unknown;
    // 0 is Unknown, so the next launch does not restore the old decision.
    Prefs().SetInt(kPrefsKey, 0);
}

void ConsentSdk::SetBehaviour(const ConsentBehaviour& behaviour) {
    std::lock_guard lock(mutex_);
    behaviour_ = behaviour;
}

ConsentBehaviour ConsentSdk::behaviour() const {
    std::lock_guard lock(mutex_);
    return behaviour_;
}

std::optional<ConsentRequestParameters> ConsentSdk::lastRequest() const {
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

// Drops answers still waiting from the earlier launch, then restores the status by the
// constructor's rule. The behaviour is kept, and consent.json is not read again.
void ConsentSdk::NewLaunch() {
    SdkService::NewLaunch();
    scheduler_.Clear();
    std::lock_guard lock(mutex_);
    int stored = Prefs().GetInt(kPrefsKey, 0);
    status_ = stored == static_cast<int>(ConsentStatus::Obtained) ? ConsentStatus::Obtained : ConsentStatus::Unknown;
    lastRequest_.reset();
}

// Uses the same clock as the due times set in Update and the form call. Pending answers move
// forward only when this is called.
void ConsentSdk::Input() { scheduler_.RunDue(Now(), false, worker()); }

}  // namespace engine
