#pragma once
// The framework's older ads settings asset: which mediation networks an application uses, their
// unit ids, banner and MREC choices, and a combined network flag derived from the network list.
// Nothing in the running game reads it; the ads layer has its own settings (AdsSettings.h). Both
// assets are named "AdsSettingsAsset": this one is found by its type, in its own resource folder.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Base::Ads {

enum class AdMediation : int { NONE = 0, IRON = 1, MAX = 2, ADMOB = 4 };
enum class BannerPos { None = 0, Center = 1, TopCenter = 2, BottomCenter = 3, LeftCenter = 4, RightCenter = 5 };

struct AdUnitIdBase {
    std::string bannerUnitId, interUnitId, rewaredUnitId, appOpenUnitId, mrecUnitId;
};

struct AdUnitId {
    std::string appId;
    std::vector<std::string> bannerIds, interIds, rewardIds, mrecIds, appOpenIds, interOpenIds, mrecOpenIds,
        rewardInterIds, mrecInterIds;

    // The first id of each list; nothing when the list is empty.
    std::optional<std::string> bannerId() const { return First(bannerIds); }
    std::optional<std::string> interId() const { return First(interIds); }
    std::optional<std::string> rewardId() const { return First(rewardIds); }
    std::optional<std::string> mrecId() const { return First(mrecIds); }
    std::optional<std::string> appOpenId() const { return First(appOpenIds); }
    std::optional<std::string> interOpenId() const { return First(interOpenIds); }
    std::optional<std::string> mrecOpenId() const { return First(mrecOpenIds); }
    std::optional<std::string> rewardInterId() const { return First(rewardInterIds); }
    std::optional<std::string> mrecInterId() const { return First(mrecInterIds); }

private:
    static std::optional<std::string> First(const std::vector<std::string>& ids) {
        if (ids.empty()) return std::nullopt;
        return ids.front();
    }
};

class AdsSettings {
public:
    static constexpr const char* FileName = "AdsSettingsAsset";
    static constexpr const char* kResourceFolder = "Base.Ads";

    std::string resDir, fileName, fileExtension;
    AdMediation _flagsNetWork = AdMediation::NONE;
    std::vector<AdMediation> adsNetWork{AdMediation::IRON, AdMediation::ADMOB};
    std::string AppsFlyerDevKey;  // from the build's settings; never logged
    std::string AppleAppId;
    std::string urlPrivacyPolicyANDROID, urlPrivacyPolicyIOS;
    AdMediation useBanner = AdMediation::IRON;
    BannerPos bannerPosition = BannerPos::BottomCenter;
    bool fixBannerSmallSize = false;
    int customSafeBannerArea = 50;
    AdMediation useMRec = AdMediation::ADMOB;
    int autoReLoadMax = 3;
    float ratioInterPerReward = 5.0f;
    bool showIRON = false;
    std::string ironAndroidAppKey, ironIOSAppKey;
    bool showMAX = false;
    std::string maxSdkKey;
    AdUnitIdBase MAX_Android, MAX_iOS;
    bool showADMOB = false;
    bool useAdmobTestAdUnitId = false;
    AdUnitId ADMOB_Android, ADMOB_iOS;

    // Loads the asset on first use and keeps it. A missing or invalid asset logs an error and
    // answers a fresh one with the defaults.
    static AdsSettings& Instance();
    static void ResetInstance();

    // The stored flag, or the one derived from this asset's network list (then stored).
    AdMediation flagsNetWork();
    void flagsNetWork(AdMediation value);

private:
    static inline std::shared_ptr<AdsSettings> instance;
};

const char* ToString(AdMediation v);
void from_json(const nlohmann::json& j, AdUnitIdBase& u);
void from_json(const nlohmann::json& j, AdUnitId& u);
void from_json(const nlohmann::json& j, AdsSettings& s);

}  // namespace Base::Ads
