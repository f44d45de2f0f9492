#pragma once
// A headless world with the game's content, the save and catalogue managers (catalogue from the
// repository's data), and helpers to reach the garage and press UI nodes by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "screens/GaraManager.h"
#include "screens/UIInstance.h"
#include "support/DataTestWorld.h"

namespace testing_support {

class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() {
        RegisterAllContent();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        // The landscape window the screens are laid out for.
        engine::Screen::SetResolution(1280, 720);
    }
    ~ScreensTest() override {
        engine::Resources::SetRoot(previousRoot_);
        engine::Screen::SetResolution(1080, 1920);
    }

    // Creates the two data managers as the executable's start-up does.
    void StartData() {
        UserDataManager::Instance();
        GameDataManager::Instance();
    }
    UserDataManager& data() { return *UserDataManager::Instance(); }
    UIInstance& ui() { return *UIInstance::Instance(); }

    // Loads "Garage" as a returning player (bike chosen, reward claimed) unless told otherwise.
    bool OpenGarage(bool returningPlayer = true) {
        StartData();
        if (returningPlayer) {
            PlayerPreb::SetFirstTimeOpenGame(1);
            PlayerPreb::SetFirstTimeTryCar(1);
            PlayerPreb::SetShowDaily(1);
        }
        if (!tw.LoadScene("Garage")) return false;
        tw.StepSeconds(0.5);
        return UIInstance::Instance() != nullptr;
    }
    bool Press(const std::string& path) {
        const bool ok = engine::UiDriver::Press(path);
        tw.StepFrames(2);
        return ok;
    }
    bool Active(const std::string& path) { return engine::UiDriver::IsActive(path); }
    std::string Text(const std::string& path) { return engine::UiDriver::PlainTextOf(path); }

    DataTestWorld tw;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace testing_support
