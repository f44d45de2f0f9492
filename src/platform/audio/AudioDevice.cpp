/*
 * Outputs for interleaved stereo float audio. The silent device works out the frames it wants from
 * elapsed time, and the SDL one from how much is still queued. The recording device keeps what is
 * submitted so that its peak can be measured.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include "platform/core/Log.h"

namespace engine {

int SilentAudioDevice::FramesWanted(double dt) {
    // The fraction of a frame is carried over: at rate 44100, 0.0125 s owes 551.25 frames, so 551
    // are asked for and 0.25 waits. The clamp limits a long stall to one second of audio.
    debt_ += std::clamp(dt, 0.0, 1.0) * rate_;
    int n = static_cast<int>(debt_);
    debt_ -= n;
    return n;
}

void RecordingAudioDevice::Submit(const float* stereo, int frames) {
    recorded_.insert(recorded_.end(), stereo, stereo + static_cast<size_t>(frames) * 2);
}

float RecordingAudioDevice::Peak() const {
    float m = 0.0f;
    for (float v : recorded_) m = std::max(m, std::abs(v));
    return m;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("Audio: no sound output (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    // Only the rate may differ from the request; SDL converts the rest, so samples stay stereo
    // floats and rate_ must come from `have`.
    d->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!d->id_) {
        Debug::LogWarning(std::string("Audio: no sound output (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    d->rate_ = have.freq;
    // SDL opens devices paused, so nothing would play without this.
    SDL_PauseAudioDevice(d->id_, 0);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::FramesWanted(double) {
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(id_) / (2 * sizeof(float)));
    // Keeps about 60 ms queued: at 44100 the target is 2646 frames, so with 2000 queued it asks
    // for 646.
    int target = rate_ * 6 / 100;
    return std::max(0, target - queued);
}

void SdlAudioDevice::Submit(const float* stereo, int frames) {
    SDL_QueueAudio(id_, stereo, static_cast<Uint32>(frames * 2 * sizeof(float)));
}

}  // namespace engine
