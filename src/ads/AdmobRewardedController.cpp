/*
 * Shows the held rewarded ad if it is ready, then carries the earned reward to the main thread,
 * where the claim is logged and the caller's continuation runs behind the overlay.
 */
#include "ads/AdmobRewardedController.h"

#include "ads/AdsManager.h"
#include "platform/core/Dispatcher.h"

namespace Vantorix::Base::Ads {

void AdmobRewardedController::ShowAds(const std::string& showPosition, Callback onRewarded) {
    position = showPosition;
    if (!IsAdsReady() || Status() != AdsEvents::LoadAvailable) return ReloadNotReady();
    engine::Ref<AdmobRewardedController> self(this);
    // The reward reaches the main thread through the dispatcher like every other event.
    ShowHeldAd([self, onRewarded](engine::Reward) {
        engine::MainThreadDispatcher::Post([self, onRewarded] {
            auto* c = self.Get();
            // The controller can be destroyed before the posted call runs. The player has still
            // earned the reward, so it is granted at once, without the overlay.
            if (!c) {
                if (onRewarded) onRewarded();
                return;
            }
            AdsManager::Log(c->Prefix() + c->adsUnitID + " claimed");
            c->ShowOverlayThen(onRewarded);
        });
    });
}

}  // namespace Vantorix::Base::Ads
