// The settings assets (AdsSettingsAsset, AppsFlyerSettingsAsset): the first byte picks which,
// the rest is the file.
#include "AssetDocument.h"
#include "ads/AdsSettings.h"
#include "analytics/AppsFlyerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [which, doc] = fuzz_support::ReadAssetDocument(data, size);
    if (!doc) return 0;
    if (which % 2 == 0) {
        Vantorix::Base::Ads::AdsSettings s;
        if (fuzz_support::LoadAsset(*doc, s))
            for (auto network : s.GetAdsNetworks()) (void)network;
    } else {
        Vantorix::Base::AppsFlyer::AppsFlyerSettings s;
        (void)fuzz_support::LoadAsset(*doc, s);
    }
    return 0;
}
