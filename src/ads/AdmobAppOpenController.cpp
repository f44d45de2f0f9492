/*
 * Shows the held ad only when it is ready and its status is LoadAvailable; a close puts up the
 * overlay, then reports OnAdsClosed.
 */
#include "ads/AdmobAppOpenController.h"

namespace Vantorix::Base::Ads {

void AdmobAppOpenController::ShowAds(const std::string& showPosition) {
    position = showPosition;
    if (IsAdsReady() && Status() == AdsEvents::LoadAvailable) ShowHeldAd();
    else ReloadNotReady();
}

void AdmobAppOpenController::HandleClosed() {
    ShowOverlayThen(nullptr);
    OnAdsClosed();
}

}  // namespace Vantorix::Base::Ads
