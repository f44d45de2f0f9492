#pragma once
// A mixer group with exposed parameters. "volume" is the group's level in decibels: sources
// routed through the mixer are scaled by 10^(dB / 20), and -80 dB or less is silence.
#include <map>
#include <memory>
#include <string>

namespace engine {

class AudioMixer {
public:
    static constexpr float kSilentDb = -80.0f;

    explicit AudioMixer(std::string name = "Mixer");
    static std::shared_ptr<AudioMixer> Create(std::string name = "Mixer");
    const std::string& name() const { return name_; }

    void ExposeParameter(const std::string& parameter, float value);
    // False for a parameter the mixer does not expose.
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;
    // The linear gain of the "volume" parameter.
    float gain() const;

    static float DbToLinear(float db);

private:
    std::string name_;
    std::map<std::string, float> params_;
};

}  // namespace engine
