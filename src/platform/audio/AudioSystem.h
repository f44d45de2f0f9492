#pragma once
// The engine's audio service: once a frame (render phase) it mixes every enabled source into
// the device. A run without a sound card, and every headless run, uses the silent device, so
// playback still advances the same way.
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/core/World.h"

namespace engine {

class AudioSystem final : public System {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    static std::unique_ptr<AudioSystem> CreateSilent();
    // The sound card, or the silent device when none opens.
    static std::unique_ptr<AudioSystem> CreateDevice();

    AudioDevice& device() { return *device_; }
    void Render() override;
    // Mixes n frames now (tests).
    void Mix(int frames);

private:
    std::unique_ptr<AudioDevice> device_;
    std::vector<float> buffer_;
};

}  // namespace engine
