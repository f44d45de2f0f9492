#pragma once
// Makes the bike heard: one audio source per sound channel of the controller's bikeAudio (the
// engine loop, the skid noise, the gear-shift one-shot), each following its channel's pitch,
// volume and mute after the frame step. The sources are routed through the audio service's
// mixer when there is one, so hiding the HUD silences the ride.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace TorquixBP_Pro {

class TorquixBikeControllerPro;

class BikeSoundPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> engineSource;
    engine::Ref<engine::AudioSource> skidSource;
    engine::Ref<engine::AudioSource> gearShiftSource;

    // Adds the player and its three sources (children of `bike`), with the synthesized clips.
    static BikeSoundPlayer* AddTo(engine::GameObject* bike);

    void Start() override;
    void LateUpdate() override;

private:
    void Follow(TorquixBikeControllerPro& bike);
    engine::Ref<TorquixBikeControllerPro> bike_;
    int gearShiftsHeard_ = 0;
};

}  // namespace TorquixBP_Pro
