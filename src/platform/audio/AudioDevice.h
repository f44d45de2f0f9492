#pragma once
// Where mixed sound goes: the sound card (SDL2), nowhere (headless, or when no card opens),
// or a recording kept for tests. Frames are interleaved stereo floats.
#include <memory>
#include <vector>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int sampleRate() const = 0;
    // How many frames to mix now, given the frame's unscaled time.
    virtual int FramesWanted(double dt) = 0;
    virtual void Submit(const float* stereo, int frames) = 0;
    virtual bool silent() const { return false; }
};

// Consumes sound at the pace of the game's clock and discards it.
class SilentAudioDevice : public AudioDevice {
public:
    explicit SilentAudioDevice(int rate = 44100) : rate_(rate) {}
    int sampleRate() const override { return rate_; }
    int FramesWanted(double dt) override;
    void Submit(const float*, int) override {}
    bool silent() const override { return true; }

private:
    int rate_;
    double debt_ = 0.0;
};

// Keeps everything mixed, paced like the silent device.
class RecordingAudioDevice : public SilentAudioDevice {
public:
    using SilentAudioDevice::SilentAudioDevice;
    void Submit(const float* stereo, int frames) override;
    bool silent() const override { return false; }
    const std::vector<float>& recorded() const { return recorded_; }
    // Peak absolute sample since the last Clear.
    float Peak() const;
    void Clear() { recorded_.clear(); }

private:
    std::vector<float> recorded_;
};

// The sound card through SDL2's queue; keeps about 60 ms queued.
class SdlAudioDevice : public AudioDevice {
public:
    // Null (logged) when no output opens.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;
    int sampleRate() const override { return rate_; }
    int FramesWanted(double dt) override;
    void Submit(const float* stereo, int frames) override;

private:
    SdlAudioDevice() = default;
    unsigned id_ = 0;
    int rate_ = 44100;
};

}  // namespace engine
