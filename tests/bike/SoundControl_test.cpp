/*
 * Checks music choice, volume levels, the pool of effect sources and the single-instance rule of
 * SoundControl against a recording audio device. The fixture installs the audio system, a game
 * state and a mission callback first; each fixture test then creates the service and steps the
 * world once before using it. Music depends on the game state and on the mission the callback
 * returns, while effects take turns on three sources. Preferences that a test depends on are
 * written before the service is created, because it reads them when enabled.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/GameStateManager.h"
#include "bike/SoundControl.h"
#include "data/PlayerPreb.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class SoundControlTest : public ::testing::Test {
protected:
    SoundControlTest() {
        auto dev = std::make_unique<RecordingAudioDevice>(8000);
        // The raw pointer is taken before the move, since the audio system owns the device from
        // the next line on. It is valid only as long as the test world keeps that system.
        device = dev.get();
        tw.world().AdoptSystem(std::make_unique<AudioSystem>(std::move(dev)));
        GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
        // The callback is static and reads the fixture's field when called, so a test switches
        // missions by assigning `mission`.
        SoundControl::currentMission = [this] { return mission; };
        tw.Step();
    }
    // The callback captures this fixture, so it must be cleared here; left in place, it would
    // point to a destroyed object in the next test.
    ~SoundControlTest() override { SoundControl::currentMission = nullptr; }

    SoundControl* Service() {
        auto* sc = SoundControl::CreateService();
        tw.Step();
        return sc;
    }
    // Gives an empty string when the source or its clip is missing, so a comparison fails with a
    // readable message instead of dereferencing null.
    std::string MusicName(SoundControl* sc) {
        auto* m = sc->music_source.Get();
        return m && m->clip ? m->clip->name() : "";
    }

    testing_support::TestWorld tw;
    RecordingAudioDevice* device = nullptr;
    MissionType mission = MissionType::None;
};

TEST_F(SoundControlTest, MusicFollowsStateAndMission) {
    struct Case {
        bool play;
        MissionType mission;
        const char* music;
    };
    // During play only RopeBank changes the track to "Police"; the other missions listed keep
    // "GamePlay". Outside play the mission is ignored, which is why RopeBank appears again with
    // "Gara".
    const Case cases[] = {{true, MissionType::None, "GamePlay"},      {true, MissionType::RopeBank, "Police"},
                          {true, MissionType::CatchRob, "GamePlay"},  {true, MissionType::ZigZag, "GamePlay"},
                          {false, MissionType::RopeBank, "Gara"},     {false, MissionType::None, "Gara"}};
    auto* sc = Service();
    for (const Case& c : cases) {
        if (c.play)
            GameStateManager::Play();
        else
            GameStateManager::Main(true);
        mission = c.mission;
        sc->ChangeMusic();
        EXPECT_EQ(MusicName(sc), c.music) << "play=" << c.play << " mission=" << static_cast<int>(c.mission);
        EXPECT_TRUE(sc->music_source->isPlaying());
        EXPECT_FLOAT_EQ(sc->music_source->time(), 0.0f) << "every change restarts";
    }
    // The last row leaves the game outside play with no mission, so "Police" can come only from
    // this direct call.
    sc->PoliceChaseSound();
    EXPECT_EQ(MusicName(sc), "Police");
}

TEST_F(SoundControlTest, EnablingSetsVolumesAndPicksTheMusic) {
    PlayerPreb::SetMusic(0.25f);
    PlayerPreb::SetSound(0.5f);
    auto* sc = Service();
    EXPECT_EQ(MusicName(sc), "Gara");
    EXPECT_FLOAT_EQ(sc->music_source->volume, 0.25f);
    float db = 0;
    ASSERT_TRUE(sc->audioMixer->GetFloat("volume", db));
    // The mixer works in decibels: 20 * log10(0.5) is -6.0206. The music source above takes its
    // 0.25 as a plain linear volume.
    EXPECT_NEAR(db, -6.0206f, 1e-3f);
    // Switching off drops the mixer to the -80 floor without losing the stored preference, so
    // switching on can return to -6.0206.
    sc->OffCarSound();
    sc->audioMixer->GetFloat("volume", db);
    EXPECT_FLOAT_EQ(db, -80.0f);
    sc->OnCarSound();
    sc->audioMixer->GetFloat("volume", db);
    EXPECT_NEAR(db, -6.0206f, 1e-3f) << "showing the HUD restores the Sound level";
    sc->SetupVolume(0.9f);
    EXPECT_FLOAT_EQ(sc->music_source->volume, 0.9f);
}

TEST(SoundControlDb, EffectsLevelWithTheMinus80Floor) {
    struct Case {
        float sound;
        float db;
    };
    // Above the floor the level is 20 * log10(sound), so 0.1 gives -20. At 1e-4 the curve meets
    // the floor exactly, and 1e-6 would be -120 but is held at -80. Zero and negative values have
    // no finite logarithm and also take the floor.
    const Case cases[] = {{1.0f, 0.0f},     {0.9f, -0.9151f}, {0.5f, -6.0206f}, {0.1f, -20.0f},
                          {1e-4f, -80.0f},  {1e-6f, -80.0f},  {0.0f, -80.0f},   {-1.0f, -80.0f}};
    for (const Case& c : cases) EXPECT_NEAR(SoundControl::EffectsDb(c.sound), c.db, 1e-3f) << c.sound;
    // NaN is tested apart because it compares false with everything, so an ordinary range check
    // can let it through.
    EXPECT_FLOAT_EQ(SoundControl::EffectsDb(std::nanf("")), -80.0f);
}

TEST_F(SoundControlTest, OneShotsRotateThroughThePoolAndOverlap) {
    PlayerPreb::SetSound(0.7f);
    auto* sc = Service();
    ASSERT_EQ(sc->queue_sources.size(), 3u);
    for (int i = 0; i < 3; ++i) sc->PlayShot(sc->click);
    for (auto& s : sc->sound_sources) {
        EXPECT_EQ(s->oneShotsStarted(), 1) << "three effects on three different sources";
        EXPECT_FLOAT_EQ(s->volume, 0.7f);
    }
    tw.Step();
    for (auto& s : sc->sound_sources) EXPECT_TRUE(s->isPlaying()) << "each keeps playing";
    // Three shots have used sources 0, 1 and 2, so the fourth lands on 0 again. Its first effect
    // is still playing, hence two started and two active.
    sc->PlayShot(sc->claim);
    EXPECT_EQ(sc->sound_sources[0]->oneShotsStarted(), 2) << "the fourth goes back to the first";
    EXPECT_EQ(sc->sound_sources[0]->oneShotCount(), 2) << "overlapping what it still plays";
    // Playing by index shares the same rotation, so it takes source 1, and its own volume replaces
    // the 0.7 from the preference.
    sc->PlayAudioClipByIndex(1, 0.3f);
    EXPECT_FLOAT_EQ(sc->sound_sources[1]->volume, 0.3f);
    EXPECT_EQ(sc->sound_sources[1]->oneShotsStarted(), 2);
    sc->PlayAudioClipByIndex(99, 1.0f);
    EXPECT_TRUE(tw.log().Contains("no clip at index 99"));
    // Source 2 was next in turn, so its unchanged count shows that the bad index started nothing
    // there.
    EXPECT_EQ(sc->sound_sources[2]->oneShotsStarted(), 1) << "a bad index plays nothing";
}

TEST_F(SoundControlTest, LoopAudioCopiesTheFirstPoolSource) {
    auto* sc = Service();
    // An unusual pitch shows that the loop source is copied from the first pool source, while its
    // volume, loop flag and clip come from the call.
    sc->sound_sources[0]->pitch = 1.5f;
    AudioSource* loop = sc->LoopAudio(0, true, 0.4f);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->gameObject()->parent(), sc->gameObject());
    EXPECT_TRUE(loop->loop);
    EXPECT_FLOAT_EQ(loop->volume, 0.4f);
    EXPECT_FLOAT_EQ(loop->pitch, 1.5f);
    EXPECT_EQ(loop->clip, sc->mListAudio[0]);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(sc->LoopAudio(-1, true, 1.0f), nullptr);
}

TEST_F(SoundControlTest, ASecondServiceRemovesItselfAndTheFirstSurvivesSceneLoads) {
    auto* first = Service();
    // Ref can still be asked whether its object is alive after destruction, which a raw pointer
    // cannot.
    Ref<GameObject> firstObject = first->gameObject();
    int plays = first->music_source->playCount();
    auto* second = SoundControl::CreateService();
    Ref<GameObject> secondObject = second->gameObject();
    tw.Step();
    EXPECT_FALSE(secondObject.IsAlive());
    EXPECT_EQ(SoundControl::Instance(), first);
    EXPECT_EQ(first->music_source->playCount(), plays) << "the copy does not restart the music";

    // The scene is empty, so the service found after loading must be the one carried over.
    SceneManager::Register("SoundControlTestScene", [] {});
    tw.LoadScene("SoundControlTestScene");
    EXPECT_TRUE(firstObject.IsAlive());
    EXPECT_EQ(SoundControl::Instance(), first);
}

TEST_F(SoundControlTest, EffectsReachTheDevice) {
    auto* sc = Service();
    // Drops what was recorded during start-up, so the peak covers only the frames stepped after
    // the shot.
    device->Clear();
    sc->PlayShot(sc->click);
    tw.StepFrames(3);
    EXPECT_GT(device->Peak(), 0.05f);
}

}  // namespace
