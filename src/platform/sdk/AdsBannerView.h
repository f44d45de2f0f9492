#pragma once
// The ads SDK stand-in's banner view (standard, medium rectangle, anchored adaptive): created at
// a screen edge or a position in density-independent pixels, loaded with a request, shown,
// hidden and destroyed. Like the real view it becomes visible when it loads; its impression and
// paid events come with the first show after a load.
#include <memory>
#include <string>

#include "platform/sdk/AdsSdkTypes.h"

namespace engine {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static constexpr int FullWidth = -1;

    BannerView(std::string unitId, AdSize size, AdPosition position);
    BannerView(std::string unitId, AdSize size, int x, int y);

    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);

    void LoadAd(const AdRequest& request);
    // The SDK's periodic refresh of a loaded view: a new request whose answer raises the same
    // loaded or load-failed events (tests call it; the stand-in has no refresh timer).
    void Refresh() { LoadAd(AdRequest{}); }
    void Show();
    void Hide();
    void Destroy();
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    void SetPosition(int x, int y);
    void SetPosition(AdPosition position);

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    int x() const { return x_; }
    int y() const { return y_; }
    bool visible() const { return visible_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }

    AdEvent<> OnBannerAdLoaded;
    AdEvent<AdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdImpressionRecorded;

private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int x_ = 0, y_ = 0;
    bool visible_ = false;
    bool loaded_ = false;
    bool destroyed_ = false;
    bool impressionDue_ = false;
};

}  // namespace engine
