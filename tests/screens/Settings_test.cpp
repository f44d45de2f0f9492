// The settings screen: taps on its sliders and cells reach the audio service, the engine's
// quality level and the vehicle package at once, and survive a restart; stored values that are
// not settings read as the defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "bike/SoundControl.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/city/VehicleSettings.h"
#include "platform/core/QualitySettings.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiDriver.h"
#include "screens/UIInstance.h"
#include "screens/UISetting.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// No slash at the end: the helpers below and the tests put one in before the name of a slider or
// cell.
constexpr const char* kSettings = "UIInstance/uISetting/card";

// One launch of the game on a data folder that outlives it.
class Launch {
public:
    // The test world is a member, so it is up before this body runs. Closing the storage first
    // means a second launch has to open the folder again and read back what the first one left
    // there. The audio service and the two data managers are made after that, and all of them
    // before the garage loads.
    explicit Launch(const std::filesystem::path& data) {
        Storage::Close();
        EXPECT_TRUE(Storage::Open(data));
        SoundControl::CreateService();
        UserDataManager::Instance();
        GameDataManager::Instance();
        // These are written once the folder is open, so they land in it, and before the scene
        // loads, so the garage opens for a returning player.
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetShowDaily(1);
        EXPECT_TRUE(tw.LoadScene("Garage"));
        tw.StepSeconds(0.5);
    }
    bool Press(const std::string& path) {
        // The result is whether the node took the press. The two frames afterwards let its effects
        // settle before a test looks at them.
        const bool ok = UiDriver::Press(path);
        tw.StepFrames(2);
        return ok;
    }
    // A press at the middle of a slider, as a finger would put it there.
    void Touch(const std::string& path) {
        // Down and up on the same spot with no frame between them: the slider jumps to about 0.5
        // whatever it showed before.
        UiDriver::PointerDown(path);
        UiDriver::PointerUp(path);
        tw.StepFrames(2);
    }
    // The tick is the cell's "box" child, so a choice is read from what the screen shows and not
    // from the stored value.
    bool Ticked(const std::string& cell) { return UiDriver::IsActive(std::string(kSettings) + "/" + cell + "/box"); }
    // Effects are measured in decibels at the mixer, while music is read below as the plain volume
    // of its source. That is why the tests convert the first with EffectsDb and compare the second
    // directly.
    float MixerDb() {
        float db = 0.0f;
        SoundControl::Instance()->audioMixer->GetFloat("volume", db);
        return db;
    }
    float MusicVolume() { return SoundControl::Instance()->music_source->volume; }
    // The node must exist and the settings screen must be built, because the result of the search
    // is used without a check.
    Slider* SliderAt(const char* name) {
        return UiDriver::Find(std::string(kSettings) + "/" + name)->GetComponent<Slider>();
    }

    testing_support::TestWorld tw;
};

// The folder belongs to the fixture and not to a launch, so two launches in one test share it. The
// resource root, the resolution, the quality level and the controller are global to the process
// and are put back at the end.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        RegisterAllContent();
        // The old root has to be saved before the next line replaces it, or the destructor would
        // restore the wrong one.
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    ~SettingsTest() override {
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
        // Level 2 and the touch screen are the defaults the tests expect, so a test that chose
        // others leaves no trace for the next.
        QualitySettings::SetQualityLevel(2);
        VehicleSettings::SetMobileController(MobileController::TouchScreen);
    }
    testing_support::TempDir data_;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(SettingsTest, AChangeIsAppliedAtOnceAndSurvivesARestart) {
    {
        Launch game(data_.path());
        ASSERT_TRUE(game.Press("UIInstance/uiGara/main/btnSetting"));
        game.tw.StepSeconds(0.5);
        ASSERT_TRUE(UiDriver::IsActive("UIInstance/uISetting"));
        // A fresh install: 0.9 and 0.4, Medium and the touch screen ticked.
        EXPECT_FLOAT_EQ(game.SliderAt("sound")->value(), 0.9f);
        EXPECT_FLOAT_EQ(game.SliderAt("music")->value(), 0.4f);
        EXPECT_TRUE(game.Ticked("childQualities/2"));
        EXPECT_TRUE(game.Ticked("btnChildControls/0"));

        // The sliders start on either side of the middle, at 0.9 and 0.4, so a touch at the middle
        // has to move both.
        game.Touch(std::string(kSettings) + "/sound");
        game.Touch(std::string(kSettings) + "/music");
        EXPECT_NEAR(PlayerPreb::Sound(), 0.5f, 0.01f);
        // The expected level is worked out from the stored volume and not from 0.5. The touch may
        // land up to 0.01 off the middle, and this way the tolerance can stay tight.
        EXPECT_NEAR(game.MixerDb(), SoundControl::EffectsDb(PlayerPreb::Sound()), 1e-4f);
        EXPECT_NEAR(game.MusicVolume(), 0.5f, 0.01f);

        // The number in the path is also the value stored. Choosing 4 must clear the tick on 2, as
        // one level is ticked at a time.
        ASSERT_TRUE(game.Press(std::string(kSettings) + "/childQualities/4"));
        EXPECT_EQ(PlayerPreb::Quality(), 4);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
        EXPECT_TRUE(game.Ticked("childQualities/4"));
        EXPECT_FALSE(game.Ticked("childQualities/2"));

        ASSERT_TRUE(game.Press(std::string(kSettings) + "/btnChildControls/1"));
        EXPECT_EQ(VehicleSettings::mobileController(), MobileController::Gyro);
        // The joystick is remembered but not given to the vehicle package.
        ASSERT_TRUE(game.Press(std::string(kSettings) + "/btnChildControls/3"));
        EXPECT_EQ(PlayerPreb::CarControl(), 3);
        EXPECT_EQ(VehicleSettings::mobileController(), MobileController::Gyro);
        EXPECT_TRUE(game.Ticked("btnChildControls/3"));
        EXPECT_FALSE(game.Ticked("btnChildControls/1"));
        // The steering wheel is the last choice, so it is the one the second launch has to bring
        // back.
        ASSERT_TRUE(game.Press(std::string(kSettings) + "/btnChildControls/2"));

        // Back in the garage, the garage screen comes back.
        ASSERT_TRUE(game.Press(std::string(kSettings) + "/btnBack"));
        game.tw.StepSeconds(0.5);
        EXPECT_FALSE(UiDriver::IsActive("UIInstance/uISetting"));
        EXPECT_TRUE(UiDriver::IsActive("UIInstance/uiGara/main"));
    }
    // What the engine holds does not survive the process; the stored settings do.
    QualitySettings::SetQualityLevel(0);
    // Neither value matches what was chosen above, so the checks below can pass only if the new
    // launch applies the stored settings.
    VehicleSettings::SetMobileController(MobileController::TouchScreen);
    {
        Launch game(data_.path());
        // These four checks come before the settings screen is opened: starting the game is enough
        // to apply what was stored.
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
        EXPECT_EQ(VehicleSettings::mobileController(), MobileController::SteeringWheel);
        // The stored volume is known only to within 0.01 of one half, so this tolerance is wider
        // than in the first launch.
        EXPECT_NEAR(game.MixerDb(), SoundControl::EffectsDb(0.5f), 0.2f);
        EXPECT_NEAR(game.MusicVolume(), 0.5f, 0.01f);
        ASSERT_TRUE(game.Press("UIInstance/uiGara/main/btnSetting"));
        game.tw.StepSeconds(0.5);
        EXPECT_NEAR(game.SliderAt("sound")->value(), 0.5f, 0.01f);
        EXPECT_NEAR(game.SliderAt("music")->value(), 0.5f, 0.01f);
        EXPECT_TRUE(game.Ticked("childQualities/4"));
        EXPECT_TRUE(game.Ticked("btnChildControls/2"));
        EXPECT_FALSE(game.Ticked("btnChildControls/0"));
    }
}

TEST_F(SettingsTest, StoredValuesThatAreNotSettingsReadAsTheDefaultsWithOneWarning) {
    // The store itself refuses to keep a float that is not finite.
    struct Case {
        const char* key;
        float stored;
        bool good;
    };
    testing_support::TestWorld tw;
    // Both ends of the range are good: 0 and 1 come back unchanged, while -0.1 and 1.5 give 0.9
    // for the sound. The same holds for music, with 0.4 as its default.
    for (const Case& c : {Case{"Sound", 1.5f, false}, Case{"Sound", -0.1f, false}, Case{"Sound", 3e38f, false},
                          Case{"Sound", 0.0f, true}, Case{"Sound", 1.0f, true}, Case{"Music", 2.0f, false},
                          Case{"Music", -1e30f, false}, Case{"Music", 0.3f, true}}) {
        Prefs().SetFloat(c.key, c.stored);
        // Cleared for each case, so the counts below belong to this value alone.
        tw.log().Clear();
        const bool sound = std::string(c.key) == "Sound";
        const float read = sound ? PlayerPreb::SoundVolume() : PlayerPreb::MusicVolume();
        // The second read must return the same number and add no second warning, which the count
        // of exactly one below proves.
        const float again = sound ? PlayerPreb::SoundVolume() : PlayerPreb::MusicVolume();
        EXPECT_EQ(read, again);
        if (c.good) {
            EXPECT_EQ(read, c.stored) << c.key << " " << c.stored;
            EXPECT_EQ(tw.log().Count("PlayerPreb: the stored"), 0u);
        } else {
            EXPECT_EQ(read, sound ? 0.9f : 0.4f) << c.key << " " << c.stored;
            EXPECT_EQ(tw.log().Count(std::string("PlayerPreb: the stored ") + c.key), 1u) << c.key << " " << c.stored;
        }
    }
    struct IntCase {
        const char* key;
        int stored;
        int read;
    };
    // Quality accepts 1 and 4 but reads 0, 5 and -1 as 2. The control scheme accepts 3 and reads 4
    // and -1 as 0.
    for (const IntCase& c : {IntCase{"Quality", 0, 2}, IntCase{"Quality", 5, 2}, IntCase{"Quality", -1, 2},
                             IntCase{"Quality", 1, 1}, IntCase{"Quality", 4, 4}, IntCase{"CarControl", 4, 0},
                             IntCase{"CarControl", -1, 0}, IntCase{"CarControl", 3, 3}}) {
        Prefs().SetInt(c.key, c.stored);
        tw.log().Clear();
        const bool quality = std::string(c.key) == "Quality";
        EXPECT_EQ(quality ? PlayerPreb::QualityLevel() : PlayerPreb::CarControlScheme(), c.read) << c.key << " " << c.stored;
        // A value that comes back as it was stored is a good one and must log nothing; a replaced
        // one logs a single warning.
        EXPECT_EQ(tw.log().Count("PlayerPreb: the stored"), c.read == c.stored ? 0u : 1u) << c.key << " " << c.stored;
    }
}

TEST_F(SettingsTest, BadStoredSettingsReachTheMixerTheQualityLevelAndTheScreenAsDefaults) {
    {
        // This world lives only for the block, so it is gone before the launch below builds its
        // own. The bad values then cross a real close and reopening of the folder.
        testing_support::TestWorld seed;
        Storage::Close();
        ASSERT_TRUE(Storage::Open(data_.path()));
        Prefs().SetFloat("Sound", 3.0f);
        Prefs().SetFloat("Music", 7.0f);
        Prefs().SetInt("Quality", 9);
        Prefs().SetInt("CarControl", 12);
    }
    // Both are moved off their defaults first, so finding level 2 and the touch screen afterwards
    // shows that the launch set them.
    QualitySettings::SetQualityLevel(0);
    VehicleSettings::SetMobileController(MobileController::Gyro);
    Launch game(data_.path());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(VehicleSettings::mobileController(), MobileController::TouchScreen);
    EXPECT_NEAR(game.MixerDb(), SoundControl::EffectsDb(0.9f), 1e-4f);
    EXPECT_FLOAT_EQ(game.MusicVolume(), 0.4f);
    ASSERT_TRUE(game.Press("UIInstance/uiGara/main/btnSetting"));
    game.tw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(game.SliderAt("sound")->value(), 0.9f);
    EXPECT_FLOAT_EQ(game.SliderAt("music")->value(), 0.4f);
    EXPECT_TRUE(game.Ticked("childQualities/2"));
    EXPECT_TRUE(game.Ticked("btnChildControls/0"));
    EXPECT_TRUE(game.tw.log().Contains(LogLevel::Warning, "PlayerPreb: the stored Quality 9 is not a quality level"));

    // A cell set up for no level picks the nearest one.
    UISetting* settings = UIInstance::Instance()->uISetting.Get();
    // The cell is changed and clicked directly. With no level of its own it stores 1, the lowest
    // value that the readers accept.
    ChildQuality* low = settings->childQualities[0].Get();
    low->qualityType = QualityType::None;
    low->Click();
    EXPECT_EQ(PlayerPreb::Quality(), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(game.Ticked("childQualities/1"));
    // A volume that is not a number changes nothing.
    settings->ChangeSound(std::numeric_limits<float>::quiet_NaN());
    // Still the 3.0 seeded above: reading the setting as 0.9 did not overwrite the stored number,
    // and the refused NaN did not either.
    EXPECT_FLOAT_EQ(PlayerPreb::Sound(), 3.0f);
    settings->ChangeSound(0.25f);
    EXPECT_FLOAT_EQ(PlayerPreb::Sound(), 0.25f);
}
