#pragma once
// The start-up splash: brings up attribution, analytics (with the remote defaults) and ads in a
// fixed order while the loading bar fills, starts the remote fetch, waits for the opening MREC
// and interstitial, loads the first scene while the ordinary formats preload, then shows the
// opening interstitial and, once until confirmed, the brand screen with the opening MREC.
// This is the ads package's version; AdsSplash (the game's) adds the gameplay remote keys.
#include <functional>
#include <string>

#include "ads/AdsTypes.h"
#include "ads/BrandScreenController.h"
#include "analytics/FirebaseManager.h"
#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace Vantorix::Base::Ads {

class AdsSplashController : public engine::Component {
public:
    // Longest wait for one opening ad, in real seconds; the placement's own time-out and retries
    // normally end it much sooner (about 15.4 s for a silent network).
    static constexpr double kAdWaitLimit = 30.0;

    MrecPos mrecOpenPos = MrecPos::CenterLeft;
    Vector2Int mrecOpenOffset;
    engine::Ref<BrandScreenController> brandScreen;
    std::string sceneName;
    engine::ActionList OnLoadComplete;

    bool finished() const { return finished_; }
    // Whether the start-up splash still covers the screen: its sequence runs, or its brand
    // screen is up. The first game scene waits for it before it shows a screen of its own.
    static bool Covering();

protected:
    void Awake() override;
    void Start() override;

    virtual Vantorix::Base::Firebase::RemoteDefaults RemoteDefaults();
    virtual void ReadBackRemote();
    // Moves the loading overlay's bar; every step of the sequence goes through here.
    virtual void SetProgress(float percent, std::function<void()> onComplete = {});

private:
    engine::Routine IELoad();
    engine::Routine WaitAdLoaded(AdsType type, PlacementOrder order);
    engine::Routine IELoadScene();
    engine::Routine FinishWithoutOverlay();
    void Finish();
    void ShowBrandScreen();
    void PreloadAds();
    bool canShowSelectBrand() const;

    bool finished_ = false;
    static inline engine::Ref<AdsSplashController> current_;
};

}  // namespace Vantorix::Base::Ads
