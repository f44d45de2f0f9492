#include "ads/AdmobInterstitialController.h"

#include <utility>

namespace Vantorix::Base::Ads {

void AdmobInterstitialController::ShowAds(const std::string& showPosition, Callback onClose) {
    position = showPosition;
    OnClose = std::move(onClose);
    if (IsAdsReady() && Status() == AdsEvents::LoadAvailable) ShowHeldAd();
    else ReloadNotReady();
}

void AdmobInterstitialController::OnInterClosed() {
    // Taken now, so the callback belongs to the show that just ended.
    Callback done = std::exchange(OnClose, nullptr);
    ShowOverlayThen([done] {
        if (done) done();
    });
    OnAdsClosed();
}

}  // namespace Vantorix::Base::Ads
