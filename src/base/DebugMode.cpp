/*
 * Keeps one persistent instance for the tap count and a cached copy of the stored debug flag.
 * SetCount drives SetIsOn, which stores the flag, updates the cache and then notifies OnChanged.
 * Start sends the current state once.
 */
#include "base/DebugMode.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

void DebugMode::ResetStatics() {
    isOn_ = -1;
    instance_.Reset();
}

void DebugMode::Awake() {
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
}

void DebugMode::Start() {
    if (instance_.Get() == this) OnChanged.Invoke(IsOn());  // a removed copy stays quiet
}

int DebugMode::Count() { return instance_ ? instance_->count_ : 0; }

void DebugMode::SetCount(int value) {
    DebugMode* self = instance_.Get();
    if (!self) return;
    self->count_ = value;
    // Counts 1 to 6 change nothing, 7 switches on, 8 switches off and starts again from 0.
    if (value == kUnlockCount) SetIsOn(true);
    if (self->count_ > kUnlockCount) {
        self->count_ = 0;
        SetIsOn(false);
    }
}

bool DebugMode::IsOn() {
    // -1 marks a flag not read yet; the preference is then loaded and cached.
    if (isOn_ == -1) isOn_ = engine::Prefs().GetInt("DebugModeIsOn", 0);
    return isOn_ == 1;
}

void DebugMode::SetIsOn(bool on) {
    engine::Prefs().SetInt("DebugModeIsOn", on ? 1 : 0);
    isOn_ = on ? 1 : 0;
    engine::Debug::Log(std::string("Debug mode is ") + (on ? "ON" : "OFF"));
    OnChanged.Invoke(on);
}
