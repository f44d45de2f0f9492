#pragma once
// One result row of the mission result screens: the time left, the obstacles broken or the air
// time, counted up from 0, with a "best" badge that may show at the end.
#include <string>

#include "bike/BikeSeams.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class ChildWin : public engine::Component {
public:
    static constexpr float kCountSeconds = 1.0f;

    engine::Ref<engine::GameObject> txtBest;
    engine::Ref<engine::Text> txtDes;
    // AirTime and DestroyObstacle pick their rows; any other kind is the time row.
    ScoreTitleType scoreTitle = ScoreTitleType::NitroTime;

    // Hides the badge, shows the row and counts it up from 0 to the value over 1 s.
    void Init(float value, bool allowBadge);
    // Counts from start to end over the duration (game time, linear), rewriting the text each step.
    void AnimateNumber(int start, float end, float duration, bool allowBadge);
    void UpdateTimeText(float seconds);
    // The row's text for a value.
    std::string TextFor(float value) const;

    void OnDestroy() override;
};
