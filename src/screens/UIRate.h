#pragma once
// The city's rate popup, offered once: its rate button asks the store's review service for the
// review dialog and falls back to the game's store page; its close button returns to the ride.
#include <functional>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

class UIRate : public engine::Component {
public:
    void SubmitRate();
    void CloseRateButton();
    // Tells the completion whether the review dialog was shown.
    engine::Routine RequestReview(std::function<void(bool)> completion);

    bool requesting() const { return requesting_; }

    void OnDisable() override;

private:
    bool requesting_ = false;
    // Bumped when the popup goes away: the answer of a request it was waiting on is dropped.
    int generation_ = 0;
};
