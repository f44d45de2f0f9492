#pragma once
// A sound: mono float samples at a sample rate. The game's sounds are synthesized, so clips are
// found by path ("Sounds/GamePlay", "Sounds/Click", ...) in a registry that makes each once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency);
    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(data_.size()); }
    float length() const { return static_cast<float>(data_.size()) / static_cast<float>(frequency_); }
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    std::vector<float> data_;
    int frequency_;
};

class AudioClips {
public:
    using Maker = std::function<std::shared_ptr<AudioClip>()>;
    // The clip at a path, made on first use; null, with an error line, for an unknown path.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    static bool Exists(std::string_view path);
    static void Register(std::string path, Maker maker);
    // Makes every registered clip now (start-up), so the first play does not stall.
    static void Preload();
};

}  // namespace engine
