#pragma once
// A persistent debug flag, unlocked by tapping, kept in the preference "DebugModeIsOn".
#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class DebugMode : public engine::Component {
public:
    // Taps that switch debug mode on; one more switches it off again.
    static constexpr int kUnlockCount = 7;
    static inline engine::Event<bool> OnChanged;

    static int Count();
    static void SetCount(int value);
    static bool IsOn();
    static void SetIsOn(bool on);
    // Forgets the cached flag (a fresh data folder).
    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;

private:
    int count_ = 0;
    static inline int isOn_ = -1;
    static inline engine::Ref<DebugMode> instance_;
};

// Runs its wired actions when debug mode switches on or off.
class DebugModeListenner : public engine::Component {
public:
    engine::ActionList debugIsOn;
    engine::ActionList debugIsOff;

protected:
    void Awake() override { DebugMode::OnChanged.Subscribe(this, &DebugModeListenner::Handle); }
    void OnDestroy() override { DebugMode::OnChanged.Unsubscribe(this, &DebugModeListenner::Handle); }

private:
    void Handle(bool on) { on ? debugIsOn.Invoke() : debugIsOff.Invoke(); }
};
