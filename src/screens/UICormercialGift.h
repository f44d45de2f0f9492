#pragma once
// The popup after a city interstitial: a small coin burst, or a bigger one for a video; it
// closes itself when left alone.
#include <memory>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

enum class ParCoinType;

class UICormercialGift : public engine::Component {
public:
    static constexpr float kAutoClose = 5.0f;

    void Init();
    void Click_Ads();
    void Click_NoThanks();
    engine::Routine CountTime();

    void OnDisable() override;

private:
    // Starts the HUD's coin burst of `type` unless this opening has paid; then hides.
    void Pay(ParCoinType type);
    // Whether a rewarded video would play now.
    static bool VideoReady();
    void Close();
    engine::RoutineHandle countTime_;
    // One payout per opening: the first of the timer, the button or the video wins.
    std::shared_ptr<bool> paid_ = std::make_shared<bool>(true);
};
