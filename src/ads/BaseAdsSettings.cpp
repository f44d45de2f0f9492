/*
 * Fills the ads settings from JSON, hands out one cached settings object, and ties a combined
 * network flag to the list of networks. The from_json overloads leave a field alone when its key
 * is absent, so the header's defaults survive a partial asset. The flagsNetWork() getter derives
 * the flag from the list on demand; its setter works the other way and rebuilds the list from a
 * flag.
 */
#include "ads/BaseAdsSettings.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace Base::Ads {
namespace {

using nlohmann::json;

bool Has(const std::vector<AdMediation>& list, AdMediation m) { return std::find(list.begin(), list.end(), m) != list.end(); }

// Integers from 0 to 7 pass because a flag may combine values: 5 is IRON (1) plus ADMOB (4).
// Strings must match a ToString() name exactly, case included. Anything else, such as 8, "iron" or
// true, reaches the throw.
AdMediation MediationFrom(const json& v) {
    if (v.is_number_integer()) {
        const int n = v.get<int>();
        if (n >= 0 && n <= 7) return static_cast<AdMediation>(n);
    } else if (v.is_string()) {
        for (AdMediation m : {AdMediation::NONE, AdMediation::IRON, AdMediation::MAX, AdMediation::ADMOB})
            if (v.get<std::string>() == ToString(m)) return m;
    }
    throw std::invalid_argument("unknown mediation " + v.dump());
}

template <class T>
void Get(const json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) out = engine::JsonText::Number<T>(*it, key);
}

void GetMediation(const json& j, const char* key, AdMediation& out) {
    if (auto it = j.find(key); it != j.end()) out = MediationFrom(*it);
}

}  // namespace

void from_json(const nlohmann::json& j, AdUnitIdBase& u) {
    Get(j, "bannerUnitId", u.bannerUnitId);
    Get(j, "interUnitId", u.interUnitId);
    Get(j, "rewaredUnitId", u.rewaredUnitId);
    Get(j, "appOpenUnitId", u.appOpenUnitId);
    Get(j, "mrecUnitId", u.mrecUnitId);
}

void from_json(const nlohmann::json& j, AdUnitId& u) {
    Get(j, "appId", u.appId);
    Get(j, "bannerIds", u.bannerIds);
    Get(j, "interIds", u.interIds);
    Get(j, "rewardIds", u.rewardIds);
    Get(j, "mrecIds", u.mrecIds);
    Get(j, "appOpenIds", u.appOpenIds);
    Get(j, "interOpenIds", u.interOpenIds);
    Get(j, "mrecOpenIds", u.mrecOpenIds);
    Get(j, "rewardInterIds", u.rewardInterIds);
    Get(j, "mrecInterIds", u.mrecInterIds);
}

// MediationFrom() compares text with these names, so changing one changes which assets parse.
// Combined flags such as 5 have no case and give "?".
const char* ToString(AdMediation v) {
    switch (v) {
        case AdMediation::NONE: return "NONE";
        case AdMediation::IRON: return "IRON";
        case AdMediation::MAX: return "MAX";
        case AdMediation::ADMOB: return "ADMOB";
    }
    return "?";
}

// The fallback object is cached as well, so a failed load is logged once and not retried until
// ResetInstance() is called.
AdsSettings& AdsSettings::Instance() {
    if (!instance) {
        instance = engine::Resources::Load<AdsSettings>(FileName);
        if (!instance) {
            engine::Debug::LogError("Base.Ads.AdsSettings: no usable asset \"" + std::string(FileName) +
                                    "\"; the defaults are used");
            instance = std::make_shared<AdsSettings>();
        }
    }
    return *instance;
}

void AdsSettings::ResetInstance() { instance.reset(); }

// The flag follows this asset's own list, so an asset never reads or rewrites another's.
AdMediation AdsSettings::flagsNetWork() {
    // A stored flag wins over the list: once it is set, later edits to adsNetWork do not change
    // the answer.
    if (_flagsNetWork != AdMediation::NONE) return _flagsNetWork;
    const bool iron = Has(adsNetWork, AdMediation::IRON), max = Has(adsNetWork, AdMediation::MAX),
               admob = Has(adsNetWork, AdMediation::ADMOB);
    // IRON is tested before MAX, so a list with all three networks gives 5, as does the default
    // list of IRON and ADMOB. MAX with ADMOB gives 6.
    if (iron && admob) _flagsNetWork = static_cast<AdMediation>(5);
    else if (max && admob) _flagsNetWork = static_cast<AdMediation>(6);
    else if (admob) _flagsNetWork = AdMediation::ADMOB;
    return _flagsNetWork;
}

void AdsSettings::flagsNetWork(AdMediation value) {
    // Setting the current value again does nothing, so a list edited by hand is not rebuilt.
    if (value == _flagsNetWork) return;
    _flagsNetWork = value;
    if (value == AdMediation::NONE) adsNetWork.clear();
    switch (static_cast<int>(_flagsNetWork)) {
        case 0: break;
        case 1:
            adsNetWork = {AdMediation::IRON};
            showIRON = true;
            engine::Debug::Log("Use Mediation: IRON");
            break;
        case 2:
            adsNetWork = {AdMediation::MAX};
            engine::Debug::Log("Use Mediation: MAX");
            break;
        case 4:
            adsNetWork = {AdMediation::ADMOB};
            engine::Debug::Log("Use Mediation: ADMOB");
            break;
        case 5:
            adsNetWork = {AdMediation::IRON, AdMediation::ADMOB};
            showIRON = true;
            engine::Debug::Log("Use Mediation: IRON + ADMOB");
            break;
        case 6:
            adsNetWork = {AdMediation::MAX, AdMediation::ADMOB};
            engine::Debug::Log("Use Mediation: MAX + ADMOB");
            break;
        // 3 and 7 end here: the assignment above is undone and the list emptied, which leaves the
        // same state as setting NONE.
        default:
            adsNetWork.clear();
            _flagsNetWork = AdMediation::NONE;
            engine::Debug::LogError("NOT SUPPORT");
            break;
    }
}

void from_json(const json& j, AdsSettings& s) {
    if (!j.is_object()) throw std::invalid_argument("the settings must be an object");
    Get(j, "resDir", s.resDir);
    Get(j, "fileName", s.fileName);
    Get(j, "fileExtension", s.fileExtension);
    // Written straight to the field, because the setter would replace the list and log. On a fresh
    // object, an absent or 0 flag is left for flagsNetWork() to derive.
    GetMediation(j, "_flagsNetWork", s._flagsNetWork);
    if (auto it = j.find("adsNetWork"); it != j.end()) {
        if (!it->is_array()) throw std::invalid_argument("adsNetWork must be a list");
        // Drops the default IRON and ADMOB first, or the asset's entries would be appended to
        // them. With [2, 4] the list becomes MAX, ADMOB; with [] it ends up empty.
        s.adsNetWork.clear();
        for (const auto& v : *it) s.adsNetWork.push_back(MediationFrom(v));
    }
    Get(j, "AppsFlyerDevKey", s.AppsFlyerDevKey);
    Get(j, "AppleAppId", s.AppleAppId);
    Get(j, "urlPrivacyPolicyANDROID", s.urlPrivacyPolicyANDROID);
    Get(j, "urlPrivacyPolicyIOS", s.urlPrivacyPolicyIOS);
    GetMediation(j, "useBanner", s.useBanner);
    if (auto it = j.find("bannerPosition"); it != j.end()) {
        const int n = engine::JsonText::Number<int>(*it, "bannerPosition");
        // The cast would accept any int, so the range of BannerPos is checked before it.
        if (n < 0 || n > 5) throw std::invalid_argument("bannerPosition must be 0 to 5");
        s.bannerPosition = static_cast<BannerPos>(n);
    }
    Get(j, "fixBannerSmallSize", s.fixBannerSmallSize);
    Get(j, "customSafeBannerArea", s.customSafeBannerArea);
    GetMediation(j, "useMRec", s.useMRec);
    Get(j, "autoReLoadMax", s.autoReLoadMax);
    Get(j, "ratioInterPerReward", s.ratioInterPerReward);
    Get(j, "showIRON", s.showIRON);
    Get(j, "ironAndroidAppKey", s.ironAndroidAppKey);
    Get(j, "ironIOSAppKey", s.ironIOSAppKey);
    Get(j, "showMAX", s.showMAX);
    Get(j, "maxSdkKey", s.maxSdkKey);
    Get(j, "MAX_Android", s.MAX_Android);
    Get(j, "MAX_iOS", s.MAX_iOS);
    Get(j, "showADMOB", s.showADMOB);
    Get(j, "useAdmobTestAdUnitId", s.useAdmobTestAdUnitId);
    Get(j, "ADMOB_Android", s.ADMOB_Android);
    Get(j, "ADMOB_iOS", s.ADMOB_iOS);
}

}  // namespace Base::Ads
