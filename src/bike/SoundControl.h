#pragma once
// The game's one audio service: music by game state and mission, the effects level through the
// mixer's "volume" parameter, and one-shot effects on a rotating pool of sources. Kept across
// scene loads; a later copy removes itself.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "data/GameTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class SoundControl : public engine::Component {
public:
    static SoundControl* Instance() { return instance_.Get(); }

    engine::Ref<engine::AudioSource> music_source;
    std::vector<engine::Ref<engine::AudioSource>> sound_sources;
    std::deque<engine::Ref<engine::AudioSource>> queue_sources;
    // Engine and other ride sounds are routed through it; music and the effect pool are not,
    // so screens opened while the HUD is hidden still click.
    std::shared_ptr<engine::AudioMixer> audioMixer;
    std::shared_ptr<engine::AudioClip> click;
    std::shared_ptr<engine::AudioClip> claim;
    std::shared_ptr<engine::AudioClip> levelUp;
    std::shared_ptr<engine::AudioClip> CameraFlash;
    std::shared_ptr<engine::AudioClip> openCarEngine;
    std::shared_ptr<engine::AudioClip> deadScream;
    std::vector<std::shared_ptr<engine::AudioClip>> mListAudio;

    // The current mission of the UI root; the UI root installs it (free ride until then).
    static inline std::function<MissionType()> currentMission;

    void UpdateVolume();
    void ChangeMusic();
    void OnCarSound();
    void OffCarSound();
    void PoliceChaseSound();
    void PlayShot(std::shared_ptr<engine::AudioClip> clip);
    void ChangeSoundLoop(std::shared_ptr<engine::AudioClip> clip);
    void PlayAudioClipByIndex(int index, float volume);
    engine::AudioSource* LoopAudio(int index, bool loop, float volume);
    void SetupVolume(float volume);
    void ChangeSound() {}

    // Effects level in dB for a "Sound" value: 20 log10(value), never below -80.
    static float EffectsDb(float sound);

    // The service object as the game ships it: a looping music source, a pool of three effect
    // sources, the mixer and the synthesized clips. Fields are set before it wakes.
    static SoundControl* CreateService(int poolSize = 3);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::AudioSource* NextPoolSource();
    inline static engine::Ref<SoundControl> instance_;
};
