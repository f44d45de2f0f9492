/*
 * Keeps a named table of float parameters and turns its "volume" entry from decibels into the
 * linear gain that sources routed through the group are multiplied by. The constructor puts
 * "volume" in the table and no method removes an entry, so gain() can look it up without a check.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) { params_["volume"] = 0.0f; }

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    return std::make_shared<AudioMixer>(std::move(name));
}

void AudioMixer::ExposeParameter(const std::string& parameter, float value) { params_[parameter] = value; }

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = params_.find(parameter);
    if (it == params_.end()) {
        Debug::LogWarning("AudioMixer: " + name_ + " has no exposed parameter '" + parameter + "'");
        return false;
    }
    // A non-finite level would poison every sample mixed through the group.
    it->second = std::isfinite(value) ? value : kSilentDb;
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = params_.find(parameter);
    if (it == params_.end()) return false;
    value = it->second;
    return true;
}

float AudioMixer::gain() const { return DbToLinear(params_.at("volume")); }

float AudioMixer::DbToLinear(float db) {
    // The negated comparison makes NaN silent too. Above the floor, -20 dB gives 0.1, and anything
    // from 20 dB up gives 10.
    if (!(db > kSilentDb)) return 0.0f;
    return std::pow(10.0f, std::min(db, 20.0f) / 20.0f);
}

}  // namespace engine
