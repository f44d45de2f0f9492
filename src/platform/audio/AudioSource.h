#pragma once
// Plays clips: one clip at a time with Play/Stop (looping or not), plus any number of
// overlapping one-shots. Sounds are not positioned: every source is heard at its volume.
// Playback advances as the world's audio system mixes; without one, a source only records
// what it was asked.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0;  // in clip samples
        float volume = 1.0f;
    };

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    // Mixed through this group (its "volume" level applies) when set.
    std::shared_ptr<AudioMixer> outputAudioMixerGroup;

    // Restarts the clip from the beginning.
    void Play();
    void Stop();
    // Plays a clip once over whatever plays already, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ || !oneShots_.empty(); }
    // Seconds into the main clip.
    float time() const;
    int oneShotCount() const { return static_cast<int>(oneShots_.size()); }
    // How many times Play and PlayOneShot were called (for tests and diagnostics).
    int playCount() const { return playCount_; }
    int oneShotsStarted() const { return oneShotsStarted_; }

    // Mixes `frames` stereo frames at `rate` into out (added), advancing playback.
    void MixInto(float* out, int frames, int rate, float masterGain);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    bool MixVoice(Voice& v, float* out, int frames, double step, float gain, bool looping);
    Voice main_;
    bool playing_ = false;
    std::vector<Voice> oneShots_;
    int playCount_ = 0;
    int oneShotsStarted_ = 0;
};

// Where the player hears from; its volume scales everything.
class AudioListener : public Component {
public:
    static inline float volume = 1.0f;
    static inline bool pause = false;
};

}  // namespace engine
