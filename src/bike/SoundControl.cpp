/*
 * Claims the single instance in Awake, then applies the saved volumes and starts the music in
 * OnEnable, which relies on that claim. Music calls swap the clip on music_source, while one-shot
 * effects take the front source of queue_sources and put it at the back. The mixer level is
 * separate from both and is moved by OnCarSound and OffCarSound. CreateService builds the object
 * tree that Awake expects to find filled.
 */
#include "bike/SoundControl.h"

#include <cmath>
#include <string>

#include "base/GameStateManager.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using engine::AudioSource;

float SoundControl::EffectsDb(float sound) {
    // Written as a negated test so that NaN is caught along with zero and negatives, for which the
    // logarithm has no finite value. A value of 0.5 gives about -6 dB, 0.0001 gives -80, and
    // anything smaller is held there.
    if (!(sound > 0.0f)) return engine::AudioMixer::kSilentDb;
    float db = 20.0f * std::log10(sound);
    return db < engine::AudioMixer::kSilentDb ? engine::AudioMixer::kSilentDb : db;
}

void SoundControl::Awake() {
    // A second copy leaves before it touches the queue or asks to be kept across scenes.
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    queue_sources.assign(sound_sources.begin(), sound_sources.end());
    engine::DontDestroyOnLoad(gameObject());
}

void SoundControl::OnEnable() {
    // A copy that is about to remove itself leaves the music alone.
    if (instance_.Get() != this) return;
    UpdateVolume();
    ChangeMusic();
}

void SoundControl::OnDestroy() {
    // A copy being removed must not clear the reference to the service that stays.
    if (instance_.Get() == this) instance_.Reset();
}

void SoundControl::UpdateVolume() {
    if (auto* m = music_source.Get()) m->volume = PlayerPreb::MusicVolume();
    // Sets the mixer from the saved value, so UpdateVolume also undoes an earlier OffCarSound.
    OnCarSound();
}

void SoundControl::OnCarSound() {
    if (audioMixer) audioMixer->SetFloat("volume", EffectsDb(PlayerPreb::SoundVolume()));
}

void SoundControl::OffCarSound() {
    if (audioMixer) audioMixer->SetFloat("volume", engine::AudioMixer::kSilentDb);
}

void SoundControl::ChangeMusic() {
    const char* path = "Sounds/Gara";
    if (GameStateManager::CurrentState() == GameState::Play) {
        // Calling an empty std::function throws, so a missing hook counts as no mission and gives
        // the gameplay track.
        MissionType mission = currentMission ? currentMission() : MissionType::None;
        path = mission == MissionType::RopeBank ? "Sounds/Police" : "Sounds/GamePlay";
    }
    auto* m = music_source.Get();
    if (!m) {
        engine::Debug::LogWarning("SoundControl: no music source");
        return;
    }
    m->clip = engine::AudioClips::Load(path);
    m->Play();
}

void SoundControl::PoliceChaseSound() {
    // Overrides the choice made by ChangeMusic until the clip is next changed.
    if (auto* m = music_source.Get()) {
        m->clip = engine::AudioClips::Load("Sounds/Police");
        m->Play();
    }
}

void SoundControl::ChangeSoundLoop(std::shared_ptr<engine::AudioClip> clip) {
    if (auto* m = music_source.Get()) {
        m->clip = std::move(clip);
        m->Play();
    }
}

void SoundControl::SetupVolume(float volume) {
    // Sets the level without saving it; the next UpdateVolume puts the saved one back.
    if (auto* m = music_source.Get()) m->volume = volume;
}

AudioSource* SoundControl::NextPoolSource() {
    // Sources destroyed under the service leave the rotation.
    while (!queue_sources.empty()) {
        // With sources A, B and C the fourth request gets A again, even if A is still playing. A
        // dead reference is popped and not pushed back, so the loop ends once the queue is empty.
        engine::Ref<AudioSource> s = queue_sources.front();
        queue_sources.pop_front();
        if (s) {
            queue_sources.push_back(s);
            return s.Get();
        }
    }
    engine::Debug::LogWarning("SoundControl: no effect source to play on");
    return nullptr;
}

void SoundControl::PlayShot(std::shared_ptr<engine::AudioClip> clip) {
    if (auto* s = NextPoolSource()) {
        // Read for each shot, so a changed setting applies to the next effect;
        // PlayAudioClipByIndex uses the caller's volume instead.
        s->volume = PlayerPreb::SoundVolume();
        s->PlayOneShot(std::move(clip));
    }
}

void SoundControl::PlayAudioClipByIndex(int index, float volume) {
    if (index < 0 || index >= static_cast<int>(mListAudio.size())) {
        engine::Debug::LogWarning("SoundControl: no clip at index " + std::to_string(index));
        return;
    }
    if (auto* s = NextPoolSource()) {
        s->volume = volume;
        s->PlayOneShot(mListAudio[static_cast<size_t>(index)]);
    }
}

AudioSource* SoundControl::LoopAudio(int index, bool loop, float volume) {
    if (index < 0 || index >= static_cast<int>(mListAudio.size()) || sound_sources.empty() || !sound_sources[0]) {
        engine::Debug::LogWarning("SoundControl: cannot loop clip " + std::to_string(index));
        return nullptr;
    }
    // The first pool source serves only as a pattern for pitch, mute and mixer group. The copy
    // gets its own child object and never joins the queue, so later effects cannot take it over;
    // the caller needs the returned pointer to control it.
    const AudioSource& model = *sound_sources[0];
    auto* go = engine::GameObject::Create(model.gameObject()->name(), gameObject());
    auto* copy = go->AddComponent<AudioSource>();
    copy->pitch = model.pitch;
    copy->mute = model.mute;
    copy->outputAudioMixerGroup = model.outputAudioMixerGroup;
    copy->clip = mListAudio[static_cast<size_t>(index)];
    copy->loop = loop;
    copy->volume = volume;
    copy->Play();
    return copy;
}

SoundControl* SoundControl::CreateService(int poolSize) {
    // Holds back waking until the function returns. Awake copies sound_sources into the queue, so
    // waking at AddComponent would leave the queue empty, and OnEnable would find no music source.
    engine::Batch batch;
    auto* go = engine::GameObject::Create("SoundControl");
    auto* sc = go->AddComponent<SoundControl>();
    auto* musicGo = engine::GameObject::Create("music_source", go);
    auto* music = musicGo->AddComponent<AudioSource>();
    music->loop = true;
    sc->music_source = music;
    for (int i = 0; i < poolSize; ++i) {
        auto* s = engine::GameObject::Create("sound_source_" + std::to_string(i), go)->AddComponent<AudioSource>();
        sc->sound_sources.emplace_back(s);
    }
    sc->audioMixer = engine::AudioMixer::Create("Effects");
    sc->click = engine::AudioClips::Load("Sounds/Click");
    sc->claim = engine::AudioClips::Load("Sounds/Claim");
    sc->levelUp = engine::AudioClips::Load("Sounds/LevelUp");
    sc->CameraFlash = engine::AudioClips::Load("Sounds/CameraFlash");
    sc->openCarEngine = engine::AudioClips::Load("Sounds/EngineLoop");
    sc->deadScream = engine::AudioClips::Load("Sounds/Scream");
    // The order is the index callers pass: 0 siren, 1 gear shift, 2 skid.
    sc->mListAudio = {engine::AudioClips::Load("Sounds/Siren"), engine::AudioClips::Load("Sounds/GearShift"),
                      engine::AudioClips::Load("Sounds/Skid")};
    return sc;
}
