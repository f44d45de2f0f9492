/*
 * Hands a rewarded-video request to the ads manager, keeping the payout in a holder shared by all
 * copies of the callback.
 */
#include "screens/Counters.h"

#include "ads/AdsManager.h"

namespace Rewarded {
void Show(const std::string& position, std::function<void()> paid) {
    using Vantorix::Base::Ads::AdsManager;
    if (!AdsManager::HasInstance()) return;
    auto once = std::make_shared<std::function<void()>>(std::move(paid));
    AdsManager::Instance()->ShowRewarded(Vantorix::Base::Ads::PlacementOrder::One, position, [once] {
        if (!*once) return;
        // Emptied before the call, so a repeated callback finds nothing to run.
        auto fn = std::move(*once);
        *once = nullptr;
        fn();
    });
}
}  // namespace Rewarded
