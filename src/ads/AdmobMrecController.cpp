/*
 * Makes the medium-rectangle banner and computes where it stands. Showing stores the anchor and
 * offset first, because the PreShow hook reads those two fields to position the view; without a
 * view, positioning does nothing.
 */
#include "ads/AdmobMrecController.h"

#include "platform/sdk/AdsSdk.h"
#include "platform/ui/Screen.h"

namespace Vantorix::Base::Ads {

std::shared_ptr<engine::BannerView> AdmobMrecController::CreateBanner(const std::string& unitId) {
    return std::make_shared<engine::BannerView>(unitId, engine::AdSize::MediumRectangle(), engine::AdPosition::Center);
}

void AdmobMrecController::ShowAds(MrecPos anchor, Vector2Int at, const std::string& showPosition) {
    mrecPosition = anchor;
    offset = at;
    ShowAds(showPosition);
}

// Turns the free space beside the ad into units of scale, uses none, half or the whole of it per
// axis, and adds the offset. With scale 2, a 600 x 500 ad and a 1080 x 1920 area, W is 240 and H
// is 710, so Bottom with offset (0, -10) gives (120, 700). An anchor without a case ignores the
// offset.
Vector2Int AdmobMrecController::Place(MrecPos anchor, Vector2Int at, float scale, float w, float h, float safeW,
                                      float safeH) {
    const int W = static_cast<int>(safeW / scale - w / scale);
    const int H = static_cast<int>(safeH / scale - h / scale);
    const int ox = at.x, oy = at.y;
    switch (anchor) {
        case MrecPos::TopLeft: return {ox, oy};
        case MrecPos::Top: return {ox + W / 2, oy};
        case MrecPos::TopRight: return {ox + W, oy};
        case MrecPos::CenterLeft: return {ox, oy + H / 2};
        case MrecPos::Center: return {ox + W / 2, oy + H / 2};
        case MrecPos::CenterRight: return {ox + W, oy + H / 2};
        case MrecPos::BottomLeft: return {ox, oy + H};
        case MrecPos::Bottom: return {ox + W / 2, oy + H};
        case MrecPos::BottomRight: return {ox + W, oy + H};
        default: return {0, 0};
    }
}

void AdmobMrecController::SetAdCustomPosition(MrecPos anchor, Vector2Int at) {
    if (!_bannerView) return;
    engine::Rect safe = engine::Screen::safeArea();
    Vector2Int p = Place(anchor, at, engine::AdsSdk::Get().GetDeviceScale(), _bannerView->GetWidthInPixels(),
                         _bannerView->GetHeightInPixels(), safe.width, safe.height);
    _bannerView->SetPosition(p.x, p.y);
}

}  // namespace Vantorix::Base::Ads
