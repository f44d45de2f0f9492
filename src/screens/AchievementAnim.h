#pragma once
// The HUD banner that slides in when the ride's distance reaches the next distance achievement:
// two bars part to show the reward's icon, two arrows pulse; pressing it opens the pause screen.
// Runs while the game stands still.
#include "data/CatalogueAssets.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class AchievementAnim : public engine::Component {
public:
    // From the start, the banner goes away after this many seconds.
    static constexpr float kShownSeconds = 5.8f;

    engine::Ref<engine::Image> car, coin, gem;
    engine::Ref<engine::RectTransform> leftBA, leftA, rightBA, rightA;

    void Init(const AchievementData& data);
    void ClickClaim();

    void OnDestroy() override;

private:
    void KillTweens();
};
