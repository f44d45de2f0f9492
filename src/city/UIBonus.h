#pragma once
// The drift bonus popup: every 50 drift metres it counts six game seconds and then plays a
// rewarded video for the tripled reward; declining pays the plain 1000 coins.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class Text;
}

class UIBonus : public engine::Component {
public:
    static constexpr int kGiveUpCoins = 1000;
    static constexpr int kCountFrom = 5;

    engine::Ref<engine::Text> txtDes;
    engine::RoutineHandle countDown;

    // False when the popup did not open (already open, or refused while another comes in).
    bool Init();
    void Click_Ads();
    void Click_GiveUp();
    engine::Routine CountTime();

    bool isOpen() const { return open_; }
    static std::string CountText(int t);

    void OnDisable() override;

private:
    // The video's reward: the coin burst of the drift bonus.
    void AskVideo(const std::string& position);
    void Close();
    bool open_ = false;
};
