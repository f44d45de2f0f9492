/*
 * Brings all content registration together behind one call: data startup, scenes, templates, hooks
 * and gallery shots. It also supplies the state hash with its sources and names the splash scene
 * as the default.
 */
#include "content/Content.h"

#include <string>

#include "base/GameStateManager.h"
#include "content/AdsDemoScene.h"
#include "content/BigCityScene.h"
#include "content/BikeRideHooks.h"
#include "content/BikeTemplates.h"
#include "content/CarGallery.h"
#include "content/CarTemplates.h"
#include "content/BootScene.h"
#include "content/CityRide.h"
#include "content/CityRideHooks.h"
#include "content/MissionLevels.h"
#include "content/NativeAdTemplates.h"
#include "content/SplashScene.h"
#include "content/GarageScene.h"
#include "content/UnlockGirlScene.h"
#include "content/ui/GameUiHooks.h"
#include "content/ui/ScreenBuilders.h"
#include "data/DataStartup.h"
#include "content/TestGroundScene.h"
#include "content/TrafficHooks.h"
#include "platform/app/AppHooks.h"
#include "platform/storage/Storage.h"

namespace {
void RegisterStateHashSources() {
    // Both sources are read when called, so they give the state of that moment and not of
    // registration.
    engine::AppHooks::AddStateHashSource([] { return std::string(ToString(GameStateManager::CurrentState())); });
    engine::AppHooks::AddStateHashSource([] {
        auto raw = engine::Saves().LoadRaw("user_data");
        // A fixed text for a missing save keeps it distinct from a save that exists but is empty.
        return raw ? *raw : std::string("<no save>");
    });
}
}  // namespace

void RegisterAllContent() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so even a call made during registration returns at once and
    // nothing is registered twice. The flag is a plain bool, which expects calls from a single
    // thread.
    done = true;
    RegisterBootScene();
    RegisterSplashScene();
    RegisterGarageScene();
    RegisterUnlockGirlScene();
    RegisterDataStartup();
    RegisterBikeTemplates();
    RegisterCarTemplates();
    RegisterTestGroundScene();
    RegisterBigCityScene();
    RegisterBikeRideHooks();
    RegisterCityRideHooks();
    RegisterCityRide();
    RegisterMissionLevels();
    RegisterTrafficHooks();
    RegisterStateHashSources();
    RegisterNativeAdTemplates();
    RegisterAdsDemoScene();
    RegisterGameUiHooks();
    ScreenBuilders::AddDailyGalleryShots();
    RegisterCarGalleryShots();  // last: its fail screen leaves the city it shows stopped
}

const char* DefaultSceneName() { return kSplashSceneName; }
