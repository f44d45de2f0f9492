#pragma once
// The attribution settings asset. The developer key and app id are never committed: the asset
// keeps them empty and the environment supplies them (MOTOMETRO_APPSFLYER_DEV_KEY,
// MOTOMETRO_APPSFLYER_APP_ID). Neither is ever logged.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Vantorix::Base::AppsFlyer {

class AppsFlyerSettings {
public:
    static constexpr const char* FileName = "AppsFlyerSettingsAsset";
    static constexpr const char* FileExtension = ".asset";
    static constexpr const char* kDevKeyVariable = "MOTOMETRO_APPSFLYER_DEV_KEY";
    static constexpr const char* kAppIdVariable = "MOTOMETRO_APPSFLYER_APP_ID";

    std::string devKey;
    std::string appID;
    bool getConversionData = false;
    bool isDebug = false;

    // Loaded once; a missing or unreadable asset is logged and empty settings are used, so the
    // start-up goes on.
    static std::shared_ptr<AppsFlyerSettings> Instance();
    // Forgets the cached asset (tests, or after the resource root changed).
    static void ClearInstance();

private:
    static std::shared_ptr<AppsFlyerSettings> _instance;
};

void from_json(const nlohmann::json& j, AppsFlyerSettings& s);

}  // namespace Vantorix::Base::AppsFlyer
