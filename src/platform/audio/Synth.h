#pragma once
// The game's sounds, synthesized: an engine loop (the bike drives its pitch), skid noise, gear
// shift, click, claim, level-up, camera flash, scream, siren and three music loops.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

class Synth {
public:
    static constexpr int kRate = 22050;
    // Every game sound with its path.
    static std::vector<std::pair<std::string, AudioClips::Maker>> GameSounds();

    static std::shared_ptr<AudioClip> EngineLoop();
    static std::shared_ptr<AudioClip> Skid();
    static std::shared_ptr<AudioClip> GearShift();
    static std::shared_ptr<AudioClip> Click();
    static std::shared_ptr<AudioClip> Claim();
    static std::shared_ptr<AudioClip> LevelUp();
    static std::shared_ptr<AudioClip> CameraFlash();
    static std::shared_ptr<AudioClip> Scream();
    static std::shared_ptr<AudioClip> Siren();
    // Music: bpm, root note (MIDI) and a minor or major feel.
    static std::shared_ptr<AudioClip> Music(const std::string& name, float bpm, int root, bool minor, bool drums);
};

}  // namespace engine
