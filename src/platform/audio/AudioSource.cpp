/*
 * Resamples clips to the output rate and adds them into a stereo buffer shared with other sources.
 * Play sets up the main voice and PlayOneShot appends an extra one; MixInto moves both kinds
 * forward and retires those that run out. Enabling and disabling the source enters it in and takes
 * it out of the registry that AudioSystem::Mix walks.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Registry.h"

namespace engine {

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    // The voice holds its own pointer, so assigning another clip to the source is not heard until
    // the next Play.
    main_ = {clip, 0.0, 1.0f};
    playing_ = clip != nullptr;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    main_.position = 0.0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    oneShots_.push_back({std::move(oneShot), 0.0, std::max(0.0f, volumeScale)});
    ++oneShotsStarted_;
}

float AudioSource::time() const {
    return playing_ && main_.clip ? static_cast<float>(main_.position / main_.clip->frequency()) : 0.0f;
}

bool AudioSource::MixVoice(Voice& v, float* out, int frames, double step, float gain, bool looping) {
    const auto& d = v.clip->data();
    const double n = static_cast<double>(d.size());
    if (d.empty()) return false;
    for (int i = 0; i < frames; ++i) {
        if (v.position >= n) {
            if (!looping) return false;
            v.position = std::fmod(v.position, n);
        }
        size_t k = static_cast<size_t>(v.position);
        float frac = static_cast<float>(v.position - static_cast<double>(k));
        // A looping clip blends its last sample into its first, so the seam is interpolated too;
        // otherwise the last sample blends into zero.
        float next = k + 1 < d.size() ? d[k + 1] : (looping ? d[0] : 0.0f);
        float s = (d[k] + (next - d[k]) * frac) * gain;
        out[2 * i] += s;
        out[2 * i + 1] += s;
        v.position += step;
    }
    return looping || v.position < n;
}

void AudioSource::MixInto(float* out, int frames, int rate, float masterGain) {
    float group = outputAudioMixerGroup ? outputAudioMixerGroup->gain() : 1.0f;
    // Muting only zeroes the gain; the voices still advance and end on time.
    float g = mute ? 0.0f : masterGain * group * std::clamp(volume, 0.0f, 1.0f);
    double p = std::clamp(static_cast<double>(pitch), 0.0, 3.0);
    if (playing_ && main_.clip) {
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device moves by
        // 0.5.
        double step = p * main_.clip->frequency() / rate;
        if (!MixVoice(main_, out, frames, step, g, loop)) playing_ = false;
    }
    for (auto& v : oneShots_) {
        double step = p * v.clip->frequency() / rate;
        // An empty clip marks the voice as finished; the erase waits until the loop over the
        // vector is done.
        if (!MixVoice(v, out, frames, step, g * v.volume, false)) v.clip.reset();
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.clip; }),
                    oneShots_.end());
}

void AudioSource::OnEnable() { Registry<AudioSource>::Add(this); }

void AudioSource::OnDisable() {
    // A disabled source falls silent, as in the engine.
    playing_ = false;
    oneShots_.clear();
    Registry<AudioSource>::Remove(this);
}

AudioSource::~AudioSource() { Registry<AudioSource>::Remove(this); }

}  // namespace engine
