/*
 * Maps sound paths to makers and keeps the clip each maker produced. The table fills itself with
 * the synthesized game sounds on first use, whichever call comes first. Load makes a clip on
 * demand, while Preload makes those still missing.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <map>

#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

struct Entry {
    AudioClips::Maker maker;
    std::shared_ptr<AudioClip> clip;
};

std::map<std::string, Entry, std::less<>>& Table() {
    static std::map<std::string, Entry, std::less<>> table = [] {
        std::map<std::string, Entry, std::less<>> t;
        for (auto& [path, maker] : Synth::GameSounds()) t[path].maker = maker;
        return t;
    }();
    return table;
}

}  // namespace

// The rate is raised to at least 1 because length() divides by it.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(std::max(1, frequency)) {}

std::shared_ptr<AudioClip> AudioClips::Load(std::string_view path) {
    auto& t = Table();
    auto it = t.find(path);
    if (it == t.end()) {
        Debug::LogError("AudioClips: no sound at '" + std::string(path) + "'");
        return nullptr;
    }
    // A maker that answers null leaves the entry empty, so the next Load runs it again.
    if (!it->second.clip && it->second.maker) it->second.clip = it->second.maker();
    return it->second.clip;
}

bool AudioClips::Exists(std::string_view path) { return Table().count(path) > 0; }

void AudioClips::Register(std::string path, Maker maker) {
    auto& e = Table()[std::move(path)];
    e.maker = std::move(maker);
    // Drops the old maker's clip so that the next Load uses the new one; holders of the old clip
    // keep it alive.
    e.clip.reset();
}

void AudioClips::Preload() {
    for (auto& [path, e] : Table())
        if (!e.clip && e.maker) e.clip = e.maker();
}

}  // namespace engine
