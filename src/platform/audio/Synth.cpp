/*
 * Computes each sound from formulas as one channel of float samples at kRate. A maker fills a
 * buffer directly or through Tone, and Make then scales it to a chosen peak and wraps it in a
 * clip, so the amplitudes inside a maker matter only relative to each other. Noise starts from a
 * fixed state in each maker, which makes repeated calls produce the same samples.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float R = static_cast<float>(Synth::kRate);

// A linear congruential generator that relies on unsigned 32-bit wraparound. Next takes the upper
// 24 bits, 0 to 16777215, divides by 2^23 and subtracts 1, which lands in -1 up to just under 1.
struct Noise {
    uint32_t s = 22222u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * R), 0.0f); }

// Equal temperament around note 69 at 440 Hz: twelve notes down, 57 gives 220 Hz.
float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

void Normalize(std::vector<float>& b, float peak) {
    float m = 0.0f;
    for (float v : b) m = std::max(m, std::abs(v));
    // An all-zero buffer stays as it is instead of being divided by zero.
    if (m > 0.0f)
        for (float& v : b) v *= peak / m;
}

std::shared_ptr<AudioClip> Make(const char* name, std::vector<float> b, float peak) {
    Normalize(b, peak);
    return std::make_shared<AudioClip>(name, std::move(b), Synth::kRate);
}

// A tone from t0 for dur seconds, with a quick attack and an exponential decay.
void Tone(std::vector<float>& b, float t0, float dur, float freq, float amp, float decay, int shape = 0) {
    size_t start = static_cast<size_t>(t0 * R), n = static_cast<size_t>(dur * R);
    // The second test cuts off a tone that would run past the end of the buffer.
    for (size_t i = 0; i < n && start + i < b.size(); ++i) {
        float t = static_cast<float>(i) / R;
        float ph = std::fmod(freq * t, 1.0f);
        // ph is the position within one cycle, 0 to 1. Shape 0 is a sine, 1 a square held down to
        // 0.6, and other values a triangle.
        float w = shape == 0   ? std::sin(kTau * ph)
                  : shape == 1 ? (ph < 0.5f ? 1.0f : -1.0f) * 0.6f
                               : 4.0f * std::abs(ph - 0.5f) - 1.0f;
        // The attack takes 5 ms (t * 200 reaches 1 at 0.005) and the last factor fades the final
        // 10 ms, so the tone starts and ends at zero without a click.
        float env = std::min(1.0f, t * 200.0f) * std::exp(-t * decay) * std::min(1.0f, (dur - t) * 100.0f);
        b[start + i] += w * amp * env;
    }
}

}  // namespace

std::shared_ptr<AudioClip> Synth::EngineLoop() {
    // 400-sample period (55 Hz) and a whole number of periods, so the loop has no seam.
    const int period = 400, periods = 50;
    std::vector<float> b(static_cast<size_t>(period * periods));
    Noise nz;
    float lp = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float ph = static_cast<float>(i % period) / period;
        float saw = 2.0f * ph - 1.0f;
        // The sine runs twice per period; cutting its negative half and raising it to the sixth
        // power leaves two narrow pulses.
        float firing = std::pow(std::max(0.0f, std::sin(kTau * ph * 2.0f)), 6.0f);
        // A one-pole low-pass: lp moves a fifth of the way to each new noise value, which dulls
        // the hiss.
        lp += (nz.Next() - lp) * 0.2f;
        b[i] = saw * 0.35f + std::sin(kTau * ph) * 0.4f + firing * 0.5f + lp * 0.25f;
    }
    return Make("EngineLoop", std::move(b), 0.8f);
}

std::shared_ptr<AudioClip> Synth::Skid() {
    auto b = Buffer(1.0f);
    Noise nz;
    float a = 0.0f, c = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        a += (nz.Next() - a) * 0.35f;
        c += (a - c) * 0.08f;
        // a follows the noise quickly and c follows a slowly, so their difference keeps a middle
        // band. The sine sways the level between 0.6 and 1.0 seven times a second.
        b[i] = (a - c) * (0.8f + 0.2f * std::sin(kTau * 7.0f * i / R));
    }
    return Make("Skid", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Synth::GearShift() {
    auto b = Buffer(0.18f);
    Noise nz;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = i / R;
        // With the frequency itself depending on t, the heard pitch is the derivative of the
        // phase, 300 - 1600t: it falls from 300 Hz to about 12 Hz at 0.18 s.
        b[i] = nz.Next() * std::exp(-t * 80.0f) * 0.6f + std::sin(kTau * (300.0f - 800.0f * t) * t) * std::exp(-t * 20.0f);
    }
    return Make("GearShift", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Synth::Click() {
    auto b = Buffer(0.06f);
    Tone(b, 0.0f, 0.06f, 1400.0f, 1.0f, 70.0f);
    return Make("Click", std::move(b), 0.6f);
}

std::shared_ptr<AudioClip> Synth::Claim() {
    auto b = Buffer(0.55f);
    const int notes[] = {72, 76, 79, 84};
    // Notes start 0.09 s apart but last 0.3 s, so they overlap into a chord.
    for (int i = 0; i < 4; ++i) Tone(b, i * 0.09f, 0.3f, Midi(notes[i]), 1.0f, 9.0f, 2);
    return Make("Claim", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Synth::LevelUp() {
    auto b = Buffer(0.8f);
    for (size_t i = 0; i < static_cast<size_t>(0.3f * R); ++i) {
        float t = i / R;
        // The heard pitch is 400 + 2400t, rising from 400 to 1120 Hz over the 0.3 s before the
        // chord enters.
        b[i] += std::sin(kTau * (400.0f + 1200.0f * t) * t) * 0.5f;
    }
    for (int n : {72, 76, 79}) Tone(b, 0.3f, 0.5f, Midi(n), 0.6f, 4.0f, 2);
    return Make("LevelUp", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Synth::CameraFlash() {
    auto b = Buffer(0.3f);
    Noise nz;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = i / R;
        b[i] = nz.Next() * std::exp(-t * 25.0f) + std::sin(kTau * 3000.0f * t) * 0.3f * std::exp(-t * 40.0f);
    }
    return Make("CameraFlash", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Synth::Scream() {
    auto b = Buffer(0.9f);
    float ph = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = i / R;
        float f = (900.0f - 450.0f * t) * (1.0f + 0.04f * std::sin(kTau * 6.0f * t));
        // The phase is summed sample by sample because the frequency keeps changing; f * t would
        // apply each new frequency to all the time already passed and bend the pitch wrongly.
        ph += f / R;
        float env = std::min(1.0f, t * 30.0f) * std::min(1.0f, (0.9f - t) * 8.0f);
        b[i] = (std::sin(kTau * ph) + 0.5f * std::sin(kTau * ph * 2.0f) + 0.3f * std::sin(kTau * ph * 3.0f)) * env;
    }
    return Make("Scream", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> Synth::Siren() {
    auto b = Buffer(2.0f);
    float ph = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = i / R;
        // Sweeps between 600 and 1200 Hz, one full sweep in the 2 s buffer. The average of 900 Hz
        // gives about 1800 whole cycles, so the end meets the start closely when looped.
        float f = 900.0f + 300.0f * std::sin(kTau * 0.5f * t);
        ph += f / R;
        b[i] = std::sin(kTau * ph) + 0.3f * std::sin(kTau * ph * 2.0f);
    }
    return Make("Siren", std::move(b), 0.6f);
}

std::shared_ptr<AudioClip> Synth::Music(const std::string& name, float bpm, int root, bool minor, bool drums) {
    const float beat = 60.0f / bpm;
    const int bars = 4;
    // Four bars of four beats: at 128 bpm a beat is 0.46875 s and the loop lasts 7.5 s.
    auto b = Buffer(beat * 4 * bars);
    const int major[] = {0, 4, 7}, minorTriad[] = {0, 3, 7};
    const int* triad = minor ? minorTriad : major;
    // I - VI - IV - V (or i - VI - iv - v), one chord a bar.
    const int progression[] = {0, minor ? 8 : 9, 5, 7};
    Noise nz;
    for (int bar = 0; bar < bars; ++bar) {
        int chordRoot = root + progression[bar];
        float t0 = bar * 4 * beat;
        for (int k = 0; k < 3; ++k) Tone(b, t0, 4 * beat, Midi(chordRoot + triad[k]), 0.12f, 0.4f, 2);
        for (int q = 0; q < 8; ++q) {
            float t = t0 + q * beat * 0.5f;
            // Bass on the eighth notes, two octaves under the chord, with every fourth one raised
            // a fifth.
            Tone(b, t, beat * 0.45f, Midi(chordRoot - 24 + (q % 4 == 3 ? 7 : 0)), 0.3f, 6.0f, 1);
            // Stepping by two modulo three walks the triad as 0, 2, 1, 0 in the first bar; adding
            // the bar number starts each bar on another note.
            Tone(b, t, beat * 0.4f, Midi(chordRoot + 12 + triad[(q * 2 + bar) % 3]), 0.08f, 8.0f, 0);
        }
        if (!drums) continue;
        for (int q = 0; q < 4; ++q) {
            size_t s = static_cast<size_t>((t0 + q * beat) * R);
            for (size_t i = 0; i < static_cast<size_t>(0.15f * R) && s + i < b.size(); ++i) {
                float t = i / R;
                // A drum hit on the beat: the pitch starts at 170 Hz and drops quickly to around
                // 50 Hz.
                b[s + i] += std::sin(kTau * (50.0f + 120.0f * std::exp(-t * 30.0f)) * t) * std::exp(-t * 18.0f) * 0.6f;
            }
            // A short noise burst halfway between beats.
            size_t h = static_cast<size_t>((t0 + (q + 0.5f) * beat) * R);
            for (size_t i = 0; i < static_cast<size_t>(0.04f * R) && h + i < b.size(); ++i)
                b[h + i] += nz.Next() * std::exp(-(i / R) * 120.0f) * 0.15f;
        }
    }
    return Make(name.c_str(), std::move(b), 0.6f);
}

// Returns the makers, not the clips, so nothing is synthesized until one is called. The lambdas
// bind the settings of each Music track.
std::vector<std::pair<std::string, AudioClips::Maker>> Synth::GameSounds() {
    return {
        {"Sounds/EngineLoop", EngineLoop},
        {"Sounds/Skid", Skid},
        {"Sounds/GearShift", GearShift},
        {"Sounds/Click", Click},
        {"Sounds/Claim", Claim},
        {"Sounds/LevelUp", LevelUp},
        {"Sounds/CameraFlash", CameraFlash},
        {"Sounds/Scream", Scream},
        {"Sounds/Siren", Siren},
        {"Sounds/Gara", [] { return Music("Gara", 92.0f, 60, false, false); }},
        {"Sounds/GamePlay", [] { return Music("GamePlay", 128.0f, 57, true, true); }},
        {"Sounds/Police", [] { return Music("Police", 150.0f, 55, true, true); }},
    };
}

}  // namespace engine
