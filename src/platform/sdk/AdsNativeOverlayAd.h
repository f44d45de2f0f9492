#pragma once
// The ads SDK stand-in's native overlay ad (native-ads add-on): loaded with native options,
// rendered from a template with a style at a size and an edge or position, shown, hidden,
// destroyed. Impression and paid come with the first show; a scripted click opens full-screen
// content that closes after the unit's duration.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdsSdkTypes.h"

namespace engine {

class NativeOverlayAd : public std::enable_shared_from_this<NativeOverlayAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<NativeOverlayAd>, std::optional<AdError>)>;
    static void Load(const std::string& unitId, const AdRequest& request, const NativeAdOptions& options,
                     LoadCallback onLoaded);

    NativeOverlayAd(std::string unitId, std::string responseId);

    void RenderTemplate(const NativeTemplateStyle& style, AdSize size, AdPosition position);
    void RenderTemplate(const NativeTemplateStyle& style, AdSize size, int x, int y);
    void Show();
    void Hide();
    void Destroy();
    float GetTemplateWidthInPixels() const;
    float GetTemplateHeightInPixels() const;
    void SetTemplatePosition(int x, int y);
    void SetTemplatePosition(AdPosition position);
    ResponseInfo GetResponseInfo() const { return {responseId_}; }

    const std::string& unitId() const { return unitId_; }
    bool rendered() const { return rendered_; }
    bool visible() const { return visible_; }
    bool destroyed() const { return destroyed_; }
    const NativeTemplateStyle& style() const { return style_; }
    AdPosition position() const { return position_; }
    int x() const { return x_; }
    int y() const { return y_; }

    AdEvent<> OnAdClicked;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;

private:
    std::string unitId_;
    std::string responseId_;
    NativeTemplateStyle style_;
    AdSize size_;
    AdPosition position_ = AdPosition::Bottom;
    int x_ = 0, y_ = 0;
    bool rendered_ = false;
    bool visible_ = false;
    bool destroyed_ = false;
    bool impressionDone_ = false;
};

}  // namespace engine
