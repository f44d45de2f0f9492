#pragma once
// The state of one of the bike's sound channels (engine, gear shift, skid): pitch, volume,
// mute and whether a one-shot is still playing. BikeSoundPlayer plays from this state.
#include "platform/time/Time.h"

namespace TorquixBP_Pro {

struct BikeSound {
    float pitch = 1.0f;
    float volume = 1.0f;
    bool mute = false;
    float clipLength = 0.5f;  // seconds a one-shot plays
    double playingUntil = -1.0;
    int plays = 0;  // one-shots started, so a player can tell a new one from an old one

    void Play() {
        playingUntil = engine::Time::time() + clipLength;
        ++plays;
    }
    bool isPlaying() const { return engine::Time::time() < playingUntil; }
};

}  // namespace TorquixBP_Pro
