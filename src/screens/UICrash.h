#pragma once
// The popups of a damaged bike: the crash popup repairs it for coins or a video, the traffic
// fine clears the wanted level and repairs it, the wasted overlay greys the picture after a
// hard crash and puts the bike back, and the cop-chase overlay shows the police light or the
// low-hit-point pulse.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

class UICrash : public engine::Component {
public:
    int coin = 300;

    void Init();
    void ClickAds();
    void ClickCoin();
    void ClickX();
    void Close();
    // Repairs the player's bike (the fine's payment repairs through here too).
    void FixCar();

private:
    // Each opening pays at most one repair, whatever answers arrive late.
    uint64_t opening_ = 0;
    uint64_t paidOpening_ = 0;
};

class UITrafficFine : public engine::Component {
public:
    int coin = 1000;
    engine::Ref<engine::GameObject> btnX;
    int star = 0;

    void Init();
    void ClickAds();
    void ClickCoin();
    void ClickX();
    void DeleteWanted();
    // Hides the popup without an answer (a result screen took the ride).
    void Close();

private:
    uint64_t opening_ = 0;
    uint64_t paidOpening_ = 0;
};

class UIWasted : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Init();
    void Off();
    // Ends the sequence at once, its grade undone, with no bike reset and no HUD (a result
    // screen took the ride).
    void Close();
    bool running() const { return running_; }

private:
    engine::Routine Sequence();
    engine::Routine OffSequence();
    bool running_ = false;
};

enum class UIFeeling { LowHP = 0, CopChase = 1 };

class UICopChase : public engine::Component {
public:
    engine::Ref<engine::GameObject> left, right;
    engine::Ref<engine::GameObject> copeChase;
    engine::Ref<engine::CanvasGroup> lowHp;

    void Init(UIFeeling feeling);
    void Done(UIFeeling feeling);
    void PlayLowHP();
    void PlayCopeChase();
    engine::Routine LightEffect();

    void OnDestroy() override;

private:
    engine::RoutineHandle lightEffct;
};
