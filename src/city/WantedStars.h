#pragma once
// The wanted meter: offences in free ride fill stars (ten offences a star, five stars at most,
// kept in the preferences); the first star starts a police chase with one chasing car per
// star, five stars pay a one-off bonus, and paying the fine clears it all.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"

namespace engine {
class GameObject;
}
class UISuggestCursor;

class WantedStars : public engine::Component {
public:
    static constexpr int kMaxStars = 5;
    static constexpr float kOffencesPerStar = 10.0f;
    static constexpr float kStartDelay = 10.0f;  // game seconds before offences count

    std::array<engine::Ref<engine::Image>, kMaxStars> stars;
    engine::Ref<engine::Image> wantedRect;
    engine::Ref<engine::Image> wantedLv5Rect;
    engine::Ref<engine::GameObject> warning;
    engine::Sprite redStar, whiteStar;
    engine::Ref<UISuggestCursor> uISuggestCursor;
    bool isMax = false;
    bool startCheckWanted = false;

    void Init();
    // One offence.
    void CaculateStar();
    void PoliceCarOn();
    void ActiveNumberOfPoliceCar();
    void PoliceCarOff();
    engine::Routine PoliceCarOnDelay();
    // The fine is paid.
    void EndWanted();

    // The saved level, read within 0..5 (a stored value outside is logged and clamped).
    static int Level();

    void OnDestroy() override;

private:
    static bool SystemOff();
    void FillStar(int index, float fill);
    void Banner(engine::Image* banner, float holdBeforeFade);
};
