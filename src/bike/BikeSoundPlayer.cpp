/*
 * Plays the sound state held in the bike's bikeAudio through three audio sources on child objects.
 * AddTo builds the component and its sources, Start finds the controller, and LateUpdate copies
 * the state over through Follow. The engine and skid loops are kept running, while a gear shift is
 * started when its play count has changed.
 */
#include "bike/BikeSoundPlayer.h"

#include "bike/SoundControl.h"
#include "bike/TorquixBikeControllerPro.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace TorquixBP_Pro {

namespace {
engine::AudioSource* Source(engine::GameObject* bike, const char* name, const char* clip, bool loop) {
    auto* s = engine::GameObject::Create(name, bike)->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClips::Load(clip);
    s->loop = loop;
    return s;
}
}  // namespace

BikeSoundPlayer* BikeSoundPlayer::AddTo(engine::GameObject* bike) {
    auto* player = bike->AddComponent<BikeSoundPlayer>();
    player->engineSource = Source(bike, "EngineSound", "Sounds/EngineLoop", true);
    player->skidSource = Source(bike, "SkidSound", "Sounds/Skid", true);
    player->gearShiftSource = Source(bike, "GearShiftSound", "Sounds/GearShift", false);
    return player;
}

void BikeSoundPlayer::Start() {
    bike_ = GetComponent<TorquixBikeControllerPro>();
    if (!bike_) {
        // bike_ stays null then, and LateUpdate does nothing.
        engine::Debug::LogWarning("BikeSoundPlayer on '" + gameObject()->name() + "' has no bike to follow");
        return;
    }
    auto& gear = bike_->bikeAudio.gearShiftSound;
    // The controller asks "is the shift still playing": let it know how long the clip is.
    if (auto* s = gearShiftSource.Get(); s && s->clip) gear.clipLength = s->clip->length();
    // Starting from the present count keeps shifts made before this point from being played late.
    gearShiftsHeard_ = gear.plays;
}

void BikeSoundPlayer::LateUpdate() {
    if (auto* bike = bike_.Get()) Follow(*bike);
}

void BikeSoundPlayer::Follow(TorquixBikeControllerPro& bike) {
    SoundControl* service = SoundControl::Instance();
    // Looked up on each call, so a SoundControl that appears later is picked up; without one the
    // sources get no mixer group.
    auto mixer = service ? service->audioMixer : nullptr;
    auto apply = [&](engine::AudioSource* s, const BikeSound& state) {
        s->outputAudioMixerGroup = mixer;
        s->pitch = state.pitch;
        s->volume = state.volume;
        s->mute = state.mute;
    };
    const BikeAudio& audio = bike.bikeAudio;
    // The loops run all the time (they stop when the bike is switched off); mute and volume
    // decide what is heard.
    if (auto* s = engineSource.Get()) {
        apply(s, audio.engineSound);
        if (!s->isPlaying()) s->Play();
    }
    if (auto* s = skidSource.Get()) {
        apply(s, audio.SkidSound);
        if (!s->isPlaying()) s->Play();
    }
    if (auto* s = gearShiftSource.Get()) {
        apply(s, audio.gearShiftSound);
        // The count is compared, not whether a clip is playing, so a new shift is heard while the
        // last one still sounds. Two shifts between calls, say from 4 to 6, give one Play.
        if (audio.gearShiftSound.plays != gearShiftsHeard_) s->Play();
    }
    // Updated even without a source, so the count never falls behind.
    gearShiftsHeard_ = audio.gearShiftSound.plays;
}

}  // namespace TorquixBP_Pro
