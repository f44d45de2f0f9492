/*
 * Builds the shared attribution settings on first use and caches them: the asset is loaded first,
 * then non-empty environment variables replace devKey and appID. Later calls return the same
 * object without looking at either source.
 */
#include "analytics/AppsFlyerSettings.h"

#include <cstdlib>

#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace Vantorix::Base::AppsFlyer {

std::shared_ptr<AppsFlyerSettings> AppsFlyerSettings::_instance;

void from_json(const nlohmann::json& j, AppsFlyerSettings& s) {
    // value() gives the fallback only for an absent key; a key holding the wrong JSON type throws.
    s.devKey = j.value("devKey", std::string());
    s.appID = j.value("appID", std::string());
    s.getConversionData = j.value("getConversionData", false);
    s.isDebug = j.value("isDebug", false);
}

std::shared_ptr<AppsFlyerSettings> AppsFlyerSettings::Instance() {
    if (_instance) return _instance;
    auto loaded = engine::Resources::Load<AppsFlyerSettings>(FileName);
    if (!loaded) {
        engine::Debug::LogWarning(std::string("AppsFlyerSettings: no usable asset ") + FileName +
                                  "; attribution starts with empty settings");
        loaded = std::make_shared<AppsFlyerSettings>();
    }
    // An empty variable counts as unset, so it cannot blank a loaded value.
    if (const char* key = std::getenv(kDevKeyVariable); key && *key) loaded->devKey = key;
    if (const char* id = std::getenv(kAppIdVariable); id && *id) loaded->appID = id;
    _instance = loaded;
    return _instance;
}

// Callers still holding the old pointer keep the old object.
void AppsFlyerSettings::ClearInstance() { _instance.reset(); }

}  // namespace Vantorix::Base::AppsFlyer
