/*
 * Mixes audio into a recording device and reads the samples back, so sound is checked as plain
 * numbers. Clips of one constant value let a gain or a sum of voices be read from a single sample.
 * The device and these clips both run at 1000 samples a second, so a mix of 50 frames covers 50
 * ms. Most fixture tests call the mixer by hand, one lets stepped frames drive playback, and the
 * last test checks the game's sounds by path.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The sample count is seconds times rate, so 0.1 s at the default rate is 100 samples.
std::shared_ptr<AudioClip> Constant(float seconds, float value = 0.5f, int rate = 1000) {
    return std::make_shared<AudioClip>("dc", std::vector<float>(static_cast<size_t>(seconds * rate), value), rate);
}

TEST(AudioMixer, VolumeParameterInDecibels) {
    auto mixer = AudioMixer::Create();
    struct Case {
        float db;
        float gain;
    };
    // Gain follows 10^(dB/20): -20 gives 0.1 and -6.0206 gives 0.5.
    const Case cases[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(mixer->SetFloat("volume", c.db));
        EXPECT_NEAR(mixer->gain(), c.gain, 1e-4f) << c.db << " dB";
    }
    EXPECT_TRUE(mixer->SetFloat("volume", std::nanf("")));
    EXPECT_EQ(mixer->gain(), 0.0f) << "a non-finite level is silence, not noise";
    EXPECT_FALSE(mixer->SetFloat("pitch", 1.0f));
    float v = 0;
    EXPECT_FALSE(mixer->GetFloat("pitch", v));
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        auto dev = std::make_unique<RecordingAudioDevice>(1000);
        // Taken before the move below empties `dev`; the audio system owns the device from then
        // on.
        device = dev.get();
        audio = static_cast<AudioSystem*>(tw.world().AdoptSystem(std::make_unique<AudioSystem>(std::move(dev))));
        source = GameObject::Create("src")->AddComponent<AudioSource>();
    }
    testing_support::TestWorld tw;
    RecordingAudioDevice* device = nullptr;
    AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, OneShotsOverlapAndEachPlaysToItsEnd) {
    tw.Step();
    // Drops what the first step recorded, so recorded()[0] is the first sample of the shots.
    device->Clear();
    source->volume = 1.0f;
    for (int i = 0; i < 3; ++i) source->PlayOneShot(Constant(0.1f, 0.2f));
    audio->Mix(50);
    EXPECT_NEAR(device->recorded()[0], 0.6f, 1e-5f) << "three voices summed";
    EXPECT_EQ(source->oneShotCount(), 3);
    // 50 + 60 frames run 10 past the end of the 100-sample clips, so the last sample is silence.
    audio->Mix(60);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->recorded().back(), 0.0f);
}

TEST_F(AudioTest, MainClipLoopsOrEndsAndPitchChangesItsLength) {
    tw.Step();
    source->clip = Constant(0.1f);
    source->Play();
    audio->Mix(150);
    EXPECT_FALSE(source->isPlaying()) << "a non-looping clip ends";
    source->loop = true;
    source->Play();
    audio->Mix(1000);
    EXPECT_TRUE(source->isPlaying());
    source->loop = false;
    source->pitch = 2.0f;
    source->Play();
    // At pitch 2 the 100 samples last 50 frames: 45 falls short of the end, 55 passes it.
    audio->Mix(45);
    EXPECT_TRUE(source->isPlaying());
    audio->Mix(10);
    EXPECT_FALSE(source->isPlaying()) << "double pitch, half the time";
}

TEST_F(AudioTest, MixerGroupMuteAndDisableSilenceTheSource) {
    tw.Step();
    auto mixer = AudioMixer::Create();
    source->outputAudioMixerGroup = mixer;
    // Long and looping, so the silence below cannot come from the clip running out.
    source->clip = Constant(10.0f);
    source->loop = true;
    source->Play();
    mixer->SetFloat("volume", -80.0f);
    device->Clear();
    audio->Mix(100);
    // Exactly zero, so -80 dB has to cut the sound: by the decibel formula 0.5 would still leave
    // 0.00005.
    EXPECT_EQ(device->Peak(), 0.0f);
    mixer->SetFloat("volume", 0.0f);
    source->mute = true;
    device->Clear();
    audio->Mix(100);
    EXPECT_EQ(device->Peak(), 0.0f);
    source->mute = false;
    device->Clear();
    audio->Mix(100);
    EXPECT_NEAR(device->Peak(), 0.5f, 1e-5f);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlaybackAdvancesWithTheFrameClock) {
    source->clip = Constant(1.0f);
    source->playOnAwake = true;
    tw.Step();
    source->Play();
    tw.StepSeconds(0.5);
    EXPECT_NEAR(source->time(), 0.5f, 0.03f);
    // 0.5 + 0.6 s passes the end of the 1 s clip, with no call to Mix.
    tw.StepSeconds(0.6);
    EXPECT_FALSE(source->isPlaying());
}

TEST(GameSounds, EverySoundIsMadeAndAudible) {
    const char* paths[] = {"Sounds/EngineLoop", "Sounds/Skid",   "Sounds/GearShift",  "Sounds/Click",
                           "Sounds/Claim",      "Sounds/LevelUp", "Sounds/CameraFlash", "Sounds/Scream",
                           "Sounds/Siren",      "Sounds/Gara",   "Sounds/GamePlay",   "Sounds/Police"};
    for (const char* p : paths) {
        auto clip = AudioClips::Load(p);
        ASSERT_NE(clip, nullptr) << p;
        EXPECT_GT(clip->length(), 0.03f) << p;
        float peak = 0;
        for (float v : clip->data()) {
            ASSERT_TRUE(std::isfinite(v)) << p;
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.3f) << p;
        EXPECT_LE(peak, 1.0f) << p;
        EXPECT_EQ(AudioClips::Load(p), clip) << "made once";
    }
    // Needed from here on to catch the log line of the failed load; the sounds above load before
    // it exists.
    testing_support::TestWorld tw;
    EXPECT_EQ(AudioClips::Load("Sounds/NoSuchSound"), nullptr);
    EXPECT_TRUE(tw.log().Contains("no sound at 'Sounds/NoSuchSound'"));
    // The engine loop is a whole number of its 400-sample periods, so looping has no seam.
    EXPECT_EQ(AudioClips::Load("Sounds/EngineLoop")->samples() % 400, 0);
}

}  // namespace
