#pragma once
// One stunt title line: counts its value, slides in from the side into a free slot and out
// again when done; the drift title pays its distance as coins when it ends.
#include <string>

#include "bike/BikeSeams.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine
class UIScoreTitle;

class ScoreTitleChild : public engine::Component {
public:
    static constexpr float kSlideFrom = 50.0f;
    static constexpr float kFadeSeconds = 0.2f;
    // Drift metres that open the drift bonus.
    static constexpr float kBonusDistance = 50.0f;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtReward;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> rectTransform;
    float value = 0.0f;
    int index = -1;  // the slot held; -1 while the title holds none
    engine::RoutineHandle offObstacle;
    ScoreTitleType scoreTitle = ScoreTitleType::AirTime;
    // The hub whose slots and coin sparkle the title uses.
    engine::Ref<UIScoreTitle> hub;

    void Init(ScoreTitleType kind, float v);
    void Show();
    void Done();
    engine::Routine OffScoreObstacle();

    // The title texts, as shown.
    static std::string TitleText(ScoreTitleType kind, float value, float driftGathered);

    void OnEnable() override;
    void OnDisable() override;

private:
    void FreeSlot();
    bool fadingOut_ = false;
    bool timerOwed_ = false;  // an obstacle hit whose one-second end has not run yet
};
