#pragma once
// The ads package's own test scene: a panel of buttons that starts the ads stack and loads,
// shows and hides every ad format through the facade exactly as the game's screens do, two
// native ad views, and a picture that can be moved to the MREC anchors.
#include <string>

#include "ads/AdmobNativeController.h"
#include "ads/AdsTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"

namespace Vantorix::Base::Ads {

class DemoManager : public engine::Component {
public:
    PlacementOrder order = PlacementOrder::One;
    engine::Ref<engine::Button> initBtn;
    engine::Ref<engine::Button> loadInterstitialBtn, showInterstitialBtn;
    engine::Ref<engine::Button> loadRewardedBtn, showRewardedBtn;
    engine::Ref<engine::Button> loadAppOpenBtn, showAppOpenBtn;
    engine::Ref<engine::Button> loadBannerBtn, showBannerBtn, hideBannerBtn;
    engine::Ref<engine::Button> loadMrecBtn, showMrecBtn, hideMrecBtn;
    engine::Ref<engine::Button> loadNativeOverlayBtn, showNativeOverlayBtn, hideNativeOverlayBtn;
    engine::Ref<engine::Button> testBtn;
    engine::Ref<engine::Dropdown> MrecPosDropdown;
    engine::Ref<engine::Button> loadNativeBtn, showNativeBtn, hideNativeBtn;
    engine::Ref<AdmobNativeController> nativeAdsMrec, nativeAdsBanner;
    engine::Ref<engine::Image> image;

    void InitAdsManager();
    void LoadInterstitial();
    void ShowInterstitial();
    void Loadrewarded();
    void ShowRewarded();
    void LoadAppOpen();
    void ShowAppOpen();
    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void LoadMrec();
    void ShowMrec();
    void HideMrec();
    void LoadNativeOverlay();
    void ShowNativeOverlay();
    void HideNativeOverlay();
    void Test();
    void LoadNative();
    void ShowNative();
    void HideNative();
    // Moves the picture to an MREC anchor of the screen (a layout aid).
    void SetAdPosition(MrecPos pos);

    engine::Routine DoInit();
    bool initDone() const { return initDone_; }

protected:
    void OnEnable() override;

private:
    MrecPos SelectedPos() const;
    bool listenersAdded_ = false;
    bool initDone_ = false;
};

}  // namespace Vantorix::Base::Ads
