#pragma once
// The ads settings asset ("AdsSettingsAsset" in the data folder): networks, unit ids per platform
// and format, banner options and the retry count. No key or account id is committed: they come
// from the asset with empty defaults and are never logged.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdsTypes.h"

namespace Vantorix::Base::Ads {

struct Placement {
    std::vector<std::string> stringIDs;
};

struct AdmobUnitID {
    std::vector<Placement> bannerIds, interIds, rewardIds, mrecIds, appOpenIds, interOpenIds, mrecOpenIds, nativeIds;
};

struct MaxUnitID {
    std::vector<Placement> bannerIds, interIds, rewardIds, mrecIds, appOpenIds;
};

class AdsSettings {
public:
    static constexpr const char* FileName = "AdsSettingsAsset";
    static constexpr const char* FileExtension = ".asset";

    AdsSettings();

    // Loads the asset from the resources on first use; null when it is missing or invalid.
    static std::shared_ptr<AdsSettings> Instance();
    static void ResetInstance();
    static std::vector<Placement> CreatePlacement(const std::string& adUnitId);

    const std::vector<AdsNetworks>& GetAdsNetworks() const { return _adsNetworks; }
    std::vector<AdsNetworks>& MutableAdsNetworks() { return _adsNetworks; }
    int FlagNetWorks() const { return _flagNetWorks; }
    void SetFlagNetWorks(int flags);

    std::string appsFlyerDevKey;
    std::string appleAppId;
    BannerPos bannerPosition = BannerPos::Bottom;
    bool fixBannerSmallSize = false;
    int autoReLoadMax = 2;
    bool showIRON = false, isIronTest = false;
    std::string ironAndroidAppKey, ironIOSAppKey;
    bool ironEnableAdmob = false;
    std::string ironAdmobAndroidAppID, ironAdmobIOSAppID;
    bool showMAX = false, isMaxTest = false;
    std::string maxSdkKey;
    bool maxEnableAdmob = false;
    std::string maxAdmobAndroidAppID, maxAdmobIOSAppID;
    MaxUnitID MAX_Android, MAX_iOS;
    bool showADMOB = false;
    bool isAdmobTest = false;
    AdmobUnitID ADMOB_Android, ADMOB_IOS, ADMOB_Android_Test, ADMOB_IOS_Test;

private:
    std::vector<AdsNetworks> _adsNetworks;
    int _flagNetWorks = 0;
    static inline std::shared_ptr<AdsSettings> _instance;
};

void from_json(const nlohmann::json& j, AdsSettings& s);

}  // namespace Vantorix::Base::Ads
