#pragma once
// Stand-in for the user-consent SDK: consent information update (with debug geography and test
// device ids), the consent status, whether ads may be requested, and load-and-show-the-form-if-
// required. The decision persists in the preferences store. The region and the form's answer
// come from consent.json in the data folder ({"region":"EEA","form":"consent"}) or from tests;
// by default the region needs no consent.
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/AdsScheduler.h"
#include "platform/sdk/SdkService.h"

namespace engine {

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2, RegulatedUSState = 3, Other = 4 };
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
const char* ToString(ConsentStatus status);
const char* ToString(DebugGeography geography);

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

// What the user and the consent service do.
struct ConsentBehaviour {
    enum class FormAnswer { Consent, Dismiss, Error, Never };
    DebugGeography region = DebugGeography::NotEEA;  // where the device is (Disabled is not used)
    std::string updateError;                         // non-empty: the update fails with it
    bool updateAnswers = true;                       // false: the update never calls back
    double updateLatency = 0.3;
    FormAnswer form = FormAnswer::Consent;
    std::string formError = "The consent form could not be shown.";
    double formLatency = 1.0;
};

class ConsentSdk : public SdkService {
public:
    using Completion = std::function<void(std::optional<FormError>)>;
    static constexpr const char* kFileName = "consent.json";
    static constexpr const char* kPrefsKey = "sdk_consent_status";

    ConsentSdk();
    ~ConsentSdk() override;
    static ConsentSdk& Get() { return Of<ConsentSdk>(); }

    void Update(const ConsentRequestParameters& request, Completion onUpdated);
    ConsentStatus GetConsentStatus() const;
    bool CanRequestAds() const;
    void LoadAndShowConsentFormIfRequired(Completion onDone);
    // Forgets the stored decision.
    void Reset();

    // consent.json's content over `base`: each bad field is logged and keeps its value in `base`.
    static ConsentBehaviour ParseBehaviour(std::string_view text, ConsentBehaviour base);

    // For tests and local runs.
    void SetBehaviour(const ConsentBehaviour& behaviour);
    ConsentBehaviour behaviour() const;
    std::optional<ConsentRequestParameters> lastRequest() const;
    void NewLaunch() override;
    void Input() override;

private:
    void LoadFile(const std::filesystem::path& file);
    void SetStatus(ConsentStatus status);  // under mutex_

    mutable std::mutex mutex_;
    ConsentBehaviour behaviour_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<ConsentRequestParameters> lastRequest_;
    AdsScheduler scheduler_;
};

}  // namespace engine
