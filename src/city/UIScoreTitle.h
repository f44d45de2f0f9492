#pragma once
// The stunt titles of the HUD: air time, nitro time, drift distance and destroyed obstacles,
// started and ended by the bike and counted up here each frame. Each title takes the first free
// display slot while it shows.
#include <array>

#include "bike/BikeSeams.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"

namespace engine {
class UIParticleImage;
}
class ScoreTitleChild;

// A display slot of the titles.
class ScoreChildPos : public engine::Component {
public:
    bool isUse = false;
};

class UIScoreTitle : public engine::Component, public IScoreTitles {
public:
    static constexpr int kSlots = 4;

    // Top to bottom.
    std::array<engine::Ref<ScoreChildPos>, kSlots> scoreChildPos;
    engine::Ref<ScoreTitleChild> scoreAirTime, scoreNitroTime, scoreDriftDis, scoreObstacleCount;
    bool isNitroTime = false;
    engine::Ref<engine::UIParticleImage> parCoin;
    engine::Vector3 startDrift{0.0f};

    bool isAirTime() const override { return isAirTime_; }
    bool isDriftDis() const override { return isDriftDis_; }
    bool nitroTimeRunning() const override { return isNitroTime; }
    void StartScoreCount(ScoreTitleType type) override;
    void EndScoreCount(ScoreTitleType type) override;

    void Update() override;

    // The live HUD's titles; null without a HUD.
    static UIScoreTitle* Current();

private:
    static engine::Vector3 BikePosition();
    bool isAirTime_ = false;
    bool isDriftDis_ = false;
};
