/*
 * Asks the device how many frames it wants, lets each active source add itself into one zeroed
 * buffer, then limits the sum and submits it. The device thereby sets the pace at which clips
 * advance.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/render/Registry.h"
#include "platform/time/Time.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}

std::unique_ptr<AudioSystem> AudioSystem::CreateSilent() {
    return std::make_unique<AudioSystem>(std::make_unique<SilentAudioDevice>());
}

std::unique_ptr<AudioSystem> AudioSystem::CreateDevice() {
    if (auto d = SdlAudioDevice::Open()) return std::make_unique<AudioSystem>(std::move(d));
    return CreateSilent();
}

void AudioSystem::Render() { Mix(device_->FramesWanted(Time::unscaledDeltaTime())); }

void AudioSystem::Mix(int frames) {
    if (frames <= 0) return;
    buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    // Pausing zeroes the gain but not the step, so clips keep advancing unheard.
    float master = AudioListener::pause ? 0.0f : std::clamp(AudioListener::volume, 0.0f, 1.0f);
    auto sources = Registry<AudioSource>::All();
    for (AudioSource* s : sources)
        if (s->isActiveAndEnabled()) s->MixInto(buffer_.data(), frames, device_->sampleRate(), master);
    // Tested only after mixing, because the sources must advance on a silent device as well.
    if (device_->silent()) return;
    for (float& v : buffer_) v = std::clamp(v, -1.0f, 1.0f);
    device_->Submit(buffer_.data(), frames);
}

}  // namespace engine
