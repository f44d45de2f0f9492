/*
 * Loads stored volume, quality and control choices into the widgets when the screen opens, and
 * writes each change back to PlayerPreb while applying it. The quality and control cells act as
 * two radio groups: a pressed cell reaches the screen through UIInstance, unticks its group and
 * ticks the chosen one. OnEnable also records which screen was open, and ClickBack uses that to
 * return there.
 */
#include "screens/UISetting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/GameStateManager.h"
#include "bike/SoundControl.h"
#include "city/UIGamePlayManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/ui/Slider.h"
#include "screens/Panels.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"
#include "screens/UIPause.h"

namespace {
UISetting* Settings() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->uISetting.Get() : nullptr;
}

void Tick(const engine::Ref<engine::GameObject>& box, bool on) {
    if (engine::GameObject* b = box.Get()) b->SetActive(on);
}

// A slider value as a volume: 0..1; not a number keeps nothing.
bool Volume(float value, float& out) {
    // Clamp would hand NaN straight through to storage. Infinity is refused here as well rather
    // than read as full volume, and `out` stays untouched.
    if (!std::isfinite(value)) {
        engine::Debug::LogWarning("UISetting: a volume that is not a number is ignored");
        return false;
    }
    out = std::clamp(value, 0.0f, 1.0f);
    return true;
}
}  // namespace

// ---- cells -----------------------------------------------------------------------------------

void ChildQuality::On() { Tick(box, true); }
void ChildQuality::Off() { Tick(box, false); }

void ChildQuality::Click() {
    const int wanted = static_cast<int>(qualityType);
    // Only 1 to 4 are accepted, so a cell left at None (0) selects Low (1) and is reported.
    const int level = std::clamp(wanted, 1, 4);
    if (level != wanted)
        engine::Debug::LogWarning("ChildQuality: quality " + std::to_string(wanted) + " is not Low to VeryHigh; " +
                                  std::to_string(level) + " is used");
    UISetting* settings = Settings();
    if (settings)
        for (auto& cell : settings->childQualities)
            if (ChildQuality* c = cell.Get()) c->Off();
    engine::QualitySettings::SetQualityLevel(level);
    PlayerPreb::SetQuality(level);
    // The tick goes to the cell of the level chosen.
    ChildQuality* chosen = this;
    // When the level was corrected, the tick belongs to another cell: None becomes level 1, found
    // at index 0. If that cell is missing, the pressed one is ticked instead.
    if (settings && level != wanted && level - 1 < static_cast<int>(settings->childQualities.size()))
        if (ChildQuality* c = settings->childQualities[static_cast<size_t>(level - 1)].Get()) chosen = c;
    chosen->On();
}

void BtnChildControl::On() { Tick(box, true); }
void BtnChildControl::Off() { Tick(box, false); }

void BtnChildControl::Click() {
    // Unticks the whole group, this cell included, so On has to come afterwards. Without a
    // settings screen the choice is still ticked, applied and stored.
    if (UISetting* settings = Settings())
        for (auto& cell : settings->btnChildControls)
            if (BtnChildControl* c = cell.Get()) c->Off();
    On();
    // The package only takes the three touch kinds; the joystick is only remembered.
    if (mobileController != engine::MobileController::Joystick)
        engine::VehicleSettings::SetMobileController(mobileController);
    // Stored for the joystick too, so OnEnable ticks it next time although the vehicle package was
    // never given it.
    PlayerPreb::SetCarControl(static_cast<int>(mobileController));
}

// ---- the screen ------------------------------------------------------------------------------

void UISetting::ApplyStoredControls() {
    const auto scheme = static_cast<engine::MobileController>(PlayerPreb::CarControlScheme());
    // For a stored joystick nothing is passed on and the package keeps the controller it has.
    if (scheme != engine::MobileController::Joystick) engine::VehicleSettings::SetMobileController(scheme);
}

void UISetting::Awake() { ApplyStoredControls(); }

void UISetting::OnEnable() {
    // The screen that opened this one is still on its way out.
    if (UIInstance* ui = UIInstance::Instance()) {
        auto on = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
        // Pause is tested first and wins if both screens are active. This is done before the early
        // return below, so ClickBack knows the opener even when the widgets are not refreshed.
        opener_ = on(ui->uIPause.Get()) ? Opener::Pause : on(ui->uiGara.Get()) ? Opener::Garage : Opener::None;
    }
    if (!SoundControl::Instance() || !Panels::IsOpening(this)) return;
    // Setting the value the ordinary way would report the loaded volume as a change made by the
    // player.
    if (engine::Slider* s = sound.Get()) s->SetValueWithoutNotify(PlayerPreb::SoundVolume());
    if (engine::Slider* m = music.Get()) m->SetValueWithoutNotify(PlayerPreb::MusicVolume());
    const int quality = PlayerPreb::QualityLevel();
    for (size_t i = 0; i < childQualities.size(); ++i)
        if (ChildQuality* c = childQualities[i].Get()) {
            // Levels count from 1 and cells from 0, so level 3 ticks index 2. A stored level
            // outside the cells ticks none.
            if (static_cast<int>(i) == quality - 1) c->On();
            else c->Off();
        }
    // The stored scheme is ticked too, so a restart shows what is in use.
    const int scheme = PlayerPreb::CarControlScheme();
    for (auto& cell : btnChildControls)
        if (BtnChildControl* c = cell.Get()) {
            if (static_cast<int>(c->mobileController) == scheme) c->On();
            else c->Off();
        }
}

void UISetting::ChangeSound(float value) {
    float v = 0.0f;
    if (!Volume(value, v)) return;
    // UpdateVolume takes no value, so the new one is stored before it is called.
    PlayerPreb::SetSound(v);
    if (SoundControl* s = SoundControl::Instance()) s->UpdateVolume();
}

void UISetting::ChangeMusic(float value) {
    float v = 0.0f;
    if (!Volume(value, v)) return;
    PlayerPreb::SetMusic(v);
    if (SoundControl* s = SoundControl::Instance()) s->UpdateVolume();
}

void UISetting::ClickBack() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    // Back where the player came from; opened from neither screen, the ride's pause in the city
    // and the garage elsewhere.
    Opener to = opener_;
    // A UIGamePlayManager instance is taken as the sign of being in the city.
    if (to == Opener::None) to = UIGamePlayManager::Instance() ? Opener::Pause : Opener::Garage;
    if (to == Opener::Pause) {
        // Init rather than a plain Show, because it also freezes time and rebuilds the lists and
        // button slide.
        if (UIPause* pause = ui->uIPause.Get()) pause->Init();
    } else if (UIGaraManager* gara = ui->uiGara.Get()) {
        Panels::Show(gara);
    }
}
