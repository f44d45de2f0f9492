/*
 * Checks that the bike's sound component turns the controller's audio values into sound that is
 * really heard. The fixture mixes the world's audio into a recording device, so tests can compare
 * the fields of the audio sources and also measure the peak of the output. Riding the bike changes
 * its audio values, a step lets the player pass them on to its sources, and the device keeps the
 * mixed result. The audio system has to be in the world before the bike is spawned.
 */
#include <memory>

#include "BikeFixture.h"
#include "bike/BikeSoundPlayer.h"
#include "bike/SoundControl.h"
#include "platform/audio/AudioSystem.h"

using TorquixBP_Pro::BikeSoundPlayer;

namespace {

// A bike on flat ground whose sounds are mixed into a recording device.
class BikeSoundTest : public BikeTest {
protected:
    void SetUp() override {
        BikeTest::SetUp();
        auto dev = std::make_unique<engine::RecordingAudioDevice>(8000);
        // The raw pointer is taken before the device is moved into the audio system. The system
        // owns the device from then on, so the pointer is valid as long as the world keeps that
        // system.
        device = dev.get();
        tw.world().AdoptSystem(std::make_unique<engine::AudioSystem>(std::move(dev)));
        Spawn();
        player = bike->GetComponent<BikeSoundPlayer>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can use player
        // without checking it.
        ASSERT_NE(player, nullptr);
    }
    // Peak of what was heard over the next n frames.
    float Heard(int frames) {
        // Clearing first leaves out earlier sound. Measuring also moves the ride on by the given
        // frames.
        device->Clear();
        Steps(frames);
        return device->Peak();
    }

    engine::RecordingAudioDevice* device = nullptr;
    BikeSoundPlayer* player = nullptr;
};

TEST_F(BikeSoundTest, EngineLoopFollowsPitchAndVolumeAndStopBikeMutesIt) {
    // The variable shares its name with the namespace, but engine::KeyCode below still works,
    // because lookup of a name before :: ignores variables.
    engine::AudioSource* engine = player->engineSource.Get();
    ASSERT_NE(engine, nullptr);
    Steps(10);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_TRUE(engine->loop);
    ASSERT_TRUE(engine->clip);
    EXPECT_EQ(engine->clip->name(), "EngineLoop");
    const float idlePitch = engine->pitch;
    EXPECT_NEAR(idlePitch, bike->bikeAudio.minPitch, 0.05f) << "at rest the engine idles";
    EXPECT_LT(engine->volume, 1.0f) << "with no throttle the volume eases down towards 0.5";
    const float idleVolume = engine->volume;
    EXPECT_GT(Heard(5), 0.01f);

    Hold(engine::KeyCode::UpArrow);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(engine->pitch, bike->bikeAudio.engineSound.pitch);
    EXPECT_GT(engine->pitch, idlePitch + 0.1f) << "revs rise with speed";
    EXPECT_GT(engine->volume, idleVolume) << "throttle raises the volume";
    EXPECT_FLOAT_EQ(engine->volume, bike->bikeAudio.engineSound.volume);

    bike->StopBike();
    Hold(engine::KeyCode::UpArrow, false);
    // The source is checked after a step, so that the player can carry the bike's mute flag over
    // to it.
    Steps(1);
    EXPECT_TRUE(engine->mute);
    bike->StartBike();
    Steps(1);
    EXPECT_FALSE(engine->mute);
}

TEST_F(BikeSoundTest, SkidNoiseOnlyWhileSliding) {
    engine::AudioSource* skid = player->skidSource.Get();
    ASSERT_NE(skid, nullptr);
    Steps(5);
    EXPECT_TRUE(skid->mute) << "no slip, no skid";
    Launch(20.0f);
    // Locking the wheel at speed is what makes the tyre slide.
    Hold(engine::KeyCode::Space);
    Steps(10);
    EXPECT_FALSE(skid->mute);
    EXPECT_TRUE(skid->isPlaying());
    EXPECT_GT(skid->volume, 0.1f);
    EXPECT_FLOAT_EQ(skid->volume, bike->bikeAudio.SkidSound.volume);
    // Only the skid is left to hear once the engine is silenced.
    bike->StopBike();
    EXPECT_GT(Heard(5), 0.01f);
    Hold(engine::KeyCode::Space, false);
    // Stopping the bike ends the slip at its cause, and the following steps let the skid go quiet.
    bike->bikeReferences.BikeRb->SetVelocity({0, 0, 0});
    Steps(20);
    EXPECT_TRUE(skid->mute);
    EXPECT_FLOAT_EQ(Heard(5), 0.0f) << "engine muted, no skid, no shift: silence";
}

TEST_F(BikeSoundTest, EachAnnouncedShiftPlaysTheShiftClipOnce) {
    engine::AudioSource* gear = player->gearShiftSource.Get();
    ASSERT_NE(gear, nullptr);
    EXPECT_FALSE(gear->loop);
    int shifts = 0;
    bike->bikeEvents.OnGearChange.Add([&] { ++shifts; });
    Hold(engine::KeyCode::UpArrow);
    Seconds(6.0);
    // Without this minimum, a ride with no shift at all would pass the next check as 0 equal to 0.
    ASSERT_GE(shifts, 2) << "the ride goes through several gears";
    EXPECT_EQ(gear->playCount(), shifts);
    // The controller's "still playing" matches the clip, so shifts never overlap.
    ASSERT_TRUE(gear->clip);
    EXPECT_FLOAT_EQ(bike->bikeAudio.gearShiftSound.clipLength, gear->clip->length());
}

TEST_F(BikeSoundTest, RideSoundsGoThroughTheServiceMixer) {
    SoundControl* sc = SoundControl::CreateService();
    Steps(2);
    sc->music_source->Stop();  // music is not on the mixer; keep it out of the recording
    for (auto* s : {player->engineSource.Get(), player->skidSource.Get(), player->gearShiftSource.Get()})
        EXPECT_EQ(s->outputAudioMixerGroup, sc->audioMixer) << s->gameObject()->name();
    // Sound must be present before the HUD is hidden, or the silence below would prove nothing.
    EXPECT_GT(Heard(5), 0.01f);
    sc->OffCarSound();
    EXPECT_FLOAT_EQ(Heard(5), 0.0f) << "hiding the HUD silences the engine";
    sc->OnCarSound();
    EXPECT_GT(Heard(5), 0.01f);
}

}  // namespace
