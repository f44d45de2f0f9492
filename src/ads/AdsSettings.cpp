/*
 * Turns the JSON settings asset into one shared settings object. The constructor puts in the test
 * unit ids first and from_json then overwrites what the asset names, so a missing key mostly keeps
 * the value already set, while missing live unit ids end up empty. A malformed placement list or
 * an unknown network throws and ends the read; a negative retry count is only logged and
 * corrected. The shared object is loaded on first use and kept until it is reset.
 */
#include "ads/AdsSettings.h"

#include <stdexcept>
#include <string>

#include "platform/assets/JsonText.h"
#include "platform/assets/Resources.h"
#include "platform/core/Log.h"

namespace Vantorix::Base::Ads {
namespace {

using nlohmann::json;

// The ads SDK's published test unit ids.
AdmobUnitID TestIds(const char* banner, const char* inter, const char* reward, const char* appOpen,
                    const char* native) {
    // Five ids fill eight lists: both MREC lists reuse the banner id, and the opening interstitial
    // reuses the ordinary one's.
    AdmobUnitID ids;
    ids.bannerIds = AdsSettings::CreatePlacement(banner);
    ids.mrecIds = AdsSettings::CreatePlacement(banner);
    ids.mrecOpenIds = AdsSettings::CreatePlacement(banner);
    ids.interIds = AdsSettings::CreatePlacement(inter);
    ids.interOpenIds = AdsSettings::CreatePlacement(inter);
    ids.rewardIds = AdsSettings::CreatePlacement(reward);
    ids.appOpenIds = AdsSettings::CreatePlacement(appOpen);
    ids.nativeIds = AdsSettings::CreatePlacement(native);
    return ids;
}

// Each entry is one placement, written either as an object with stringIDs or as a bare list:
// [["a","b"],{"stringIDs":["c"]}] gives two placements, with two ids and one. A missing key gives
// an empty list; an object without stringIDs, or an id that is not a string, throws.
std::vector<Placement> Placements(const json& j, const char* key) {
    std::vector<Placement> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) throw std::invalid_argument(std::string(key) + " must be a list of placements");
    for (const auto& p : *it) {
        Placement placement;
        const json& ids = p.is_object() ? p.at("stringIDs") : p;
        for (const auto& id : ids) placement.stringIDs.push_back(id.get<std::string>());
        out.push_back(std::move(placement));
    }
    return out;
}

AdmobUnitID ReadAdmob(const json& j, const char* key, AdmobUnitID fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // A group that is present replaces the fallback whole: a format it leaves out becomes empty
    // and does not keep the fallback's ids.
    AdmobUnitID ids;
    ids.bannerIds = Placements(*it, "bannerIds");
    ids.interIds = Placements(*it, "interIds");
    ids.rewardIds = Placements(*it, "rewardIds");
    ids.mrecIds = Placements(*it, "mrecIds");
    ids.appOpenIds = Placements(*it, "appOpenIds");
    ids.interOpenIds = Placements(*it, "interOpenIds");
    ids.mrecOpenIds = Placements(*it, "mrecOpenIds");
    ids.nativeIds = Placements(*it, "nativeIds");
    return ids;
}

AdsNetworks NetworkFrom(const json& v) {
    if (v.is_number_integer()) {
        int n = v.get<int>();
        // Tested before the cast, so a number such as 3 falls through to the throw and never
        // becomes an enum value without a name.
        if (n == -1 || n == 1 || n == 2 || n == 4) return static_cast<AdsNetworks>(n);
    } else if (v.is_string()) {
        for (AdsNetworks n : {AdsNetworks::None, AdsNetworks::Iron, AdsNetworks::Max, AdsNetworks::Admob})
            if (v.get<std::string>() == ToString(n)) return n;
    }
    throw std::invalid_argument("unknown ad network " + v.dump());
}

template <class T>
void Get(const json& j, const char* key, T& out) {
    if (auto it = j.find(key); it != j.end()) out = engine::JsonText::Number<T>(*it, key);
}

}  // namespace

AdsSettings::AdsSettings() {
    ADMOB_Android_Test = TestIds("ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
                                 "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/9257395921",
                                 "ca-app-pub-3940256099942544/2247696110");
    ADMOB_IOS_Test = TestIds("ca-app-pub-3940256099942544/2934735716", "ca-app-pub-3940256099942544/4411468910",
                             "ca-app-pub-3940256099942544/1712485313", "ca-app-pub-3940256099942544/5575463023",
                             "ca-app-pub-3940256099942544/3986624511");
}

std::vector<Placement> AdsSettings::CreatePlacement(const std::string& adUnitId) {
    return {Placement{{adUnitId}}};
}

std::shared_ptr<AdsSettings> AdsSettings::Instance() {
    // A failed load leaves the pointer null, so the next call tries again.
    if (!_instance) _instance = engine::Resources::Load<AdsSettings>(FileName);
    return _instance;
}

// Callers that still hold the old pointer keep that object; the next Instance() reads the asset
// anew.
void AdsSettings::ResetInstance() { _instance.reset(); }

void AdsSettings::SetFlagNetWorks(int flags) {
    // Unchanged flags leave the list alone, entries added through MutableAdsNetworks() included;
    // changed flags rebuild it from nothing.
    if (flags == _flagNetWorks) return;
    _flagNetWorks = flags;
    _adsNetworks.clear();
    // Ascending unsigned order: Iron, Max, Admob, then None (all bits).
    for (AdsNetworks n : {AdsNetworks::Iron, AdsNetworks::Max, AdsNetworks::Admob, AdsNetworks::None})
        if ((static_cast<int>(n) & flags) != 0) _adsNetworks.push_back(n);
    showIRON = flags & 1;
    showMAX = flags & 2;
    showADMOB = flags & 4;
}

void from_json(const json& j, AdsSettings& s) {
    if (!j.is_object()) throw std::invalid_argument("the settings must be an object");
    if (auto it = j.find("_adsNetworks"); it != j.end())
        for (const auto& v : *it) s.MutableAdsNetworks().push_back(NetworkFrom(v));
    Get(j, "appsFlyerDevKey", s.appsFlyerDevKey);
    Get(j, "appleAppId", s.appleAppId);
    if (auto it = j.find("bannerPosition"); it != j.end()) {
        std::string v = it->get<std::string>();
        // Case matters: any text other than Top or None, a misspelling included, means Bottom.
        s.bannerPosition = v == "Top" ? BannerPos::Top : v == "None" ? BannerPos::None : BannerPos::Bottom;
    }
    Get(j, "fixBannerSmallSize", s.fixBannerSmallSize);
    Get(j, "autoReLoadMax", s.autoReLoadMax);
    if (s.autoReLoadMax < 0) {
        engine::Debug::LogError("AdsSettings: autoReLoadMax must not be negative; 0 is used");
        s.autoReLoadMax = 0;
    }
    Get(j, "showADMOB", s.showADMOB);
    Get(j, "isAdmobTest", s.isAdmobTest);
    Get(j, "maxSdkKey", s.maxSdkKey);
    Get(j, "ironAndroidAppKey", s.ironAndroidAppKey);
    Get(j, "ironIOSAppKey", s.ironIOSAppKey);
    s.ADMOB_Android = ReadAdmob(j, "ADMOB_Android", {});
    s.ADMOB_IOS = ReadAdmob(j, "ADMOB_IOS", {});
    // The constructor's test ids serve as the fallback here, so an asset without test groups still
    // has them.
    s.ADMOB_Android_Test = ReadAdmob(j, "ADMOB_Android_Test", s.ADMOB_Android_Test);
    s.ADMOB_IOS_Test = ReadAdmob(j, "ADMOB_IOS_Test", s.ADMOB_IOS_Test);
}

}  // namespace Vantorix::Base::Ads
