// The settings assets (AdsSettingsAsset, AppsFlyerSettingsAsset): the first byte picks which,
// the rest is the file.
#include "FuzzSupport.h"
#include "ads/AdsSettings.h"
#include "analytics/AppsFlyerSettings.h"
#include "platform/assets/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    fuzz_support::Bytes in(data, size);
    const uint8_t which = in.U8();
    auto doc = engine::JsonText::Parse(in.Rest());
    if (!doc) return 0;
    // As Resources::Load: a from_json that throws is an invalid asset, logged and answered null.
    try {
        if (which % 2 == 0) {
            Vantorix::Base::Ads::AdsSettings s;
            doc->get_to(s);
            for (auto network : s.GetAdsNetworks()) (void)network;
        } else {
            Vantorix::Base::AppsFlyer::AppsFlyerSettings s;
            doc->get_to(s);
        }
    } catch (const std::exception&) {
    }
    return 0;
}
