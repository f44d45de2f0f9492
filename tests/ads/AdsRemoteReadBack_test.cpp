// The splash's remote keys: the defaults it sends and the read-back of a fetch into the ads
// tunables and the gameplay preferences, for the game's splash and the package twin.
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsSplash.h"
#include "analytics/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/storage/Storage.h"
#include "support/AdsHarness.h"
#include "support/SdkTestSupport.h"
#include "support/TestWorld.h"

using namespace Vantorix::Base::Ads;
using Vantorix::Base::Firebase::FirebaseManager;
using Vantorix::Base::Firebase::RemoteDefaults;
using testing_support::TestWorld;

namespace {

// Checks how two splash classes exchange values with the remote configuration. A test takes the
// map from RemoteDefaults, hands it to DoInit, writes a server document, and lets the fetch
// callback run ReadBackRemote. The results are then read from the live AdsConfigs and from the
// stored preferences. The two wrapper structs make both operations callable from the tests. One
// server document and one table of expected landings serve both classes, so a difference between
// them shows up as two columns of one row.
struct GameSplash : AdsSplash {
    using AdsSplash::ReadBackRemote;
    using AdsSplash::RemoteDefaults;
};
// Kept apart from GameSplash because the twin sends and reads its own set of keys; a test picks
// the key set by picking the wrapper.
struct PackageSplash : AdsSplashController {
    using AdsSplashController::ReadBackRemote;
    using AdsSplashController::RemoteDefaults;
};

// The fallback of -1 separates a preference that was never written from a stored 0. This works
// because no remote value in these tests is expected to land as -1.
int Pref(const char* key) { return engine::Prefs().GetInt(key, -1); }

class RemoteReadBackTest : public ::testing::Test {
protected:
    // Declared before the harness, which is built from it and must be destroyed first.
    TestWorld tw;
    testing_support::AdsHarness ads{tw};
    // Returns a reference to the manager's own object, so a test can change a value in force and
    // later see what the read-back wrote.
    AdsConfigs& configs() { return ads.manager().adsConfigs; }

    // Never started: only the remote-key operations are used.
    template <class T>
    T* Splash() {
        // The object is switched off before the component is added; in the other order the splash
        // would be added to an active object.
        auto* go = engine::GameObject::Create("splash");
        go->SetActive(false);
        return go->AddComponent<T>();
    }
    // Starts analytics with `defaults`, puts `server` on the remote side, fetches and reads back.
    void FetchAndReadBack(const RemoteDefaults& defaults, const std::string& server, std::function<void()> readBack) {
        // Must be a void function, since the ASSERT macros return without a value. A failed wait
        // leaves this helper and not the calling test, which goes on to its own checks.
        auto* host = testing_support::RoutineHost::Create();
        host->Run(FirebaseManager::Instance()->DoInit(defaults));
        // The fetch must not begin until the start-up routine has ended, because that routine
        // receives the defaults.
        ASSERT_TRUE(testing_support::SettledStepUntil(tw, [host] { return host->done; }));
        // The temporary stream is destroyed at the end of this statement, so the document is
        // flushed and closed before the fetch begins.
        std::ofstream(tw.dataDir() / engine::RemoteConfigSdk::kServerFile) << server;
        bool done = false;
        // The flag is set after readBack returns. Waiting for the flag therefore also means that
        // the values have landed and can be checked.
        FirebaseManager::Instance()->FetchRemoteData([&] { readBack(); done = true; }, 12);
        ASSERT_TRUE(testing_support::SettledStepUntil(tw, [&] { return done; }));
    }
};

// Every key changed on the server at once, and where each value lands.
const char* kAllKeysChanged = R"({
    "adInterOnComplete": false, "adInterOnStart": false, "timePlayToShowAd": 30.5,
    "adNativeBannerHeight": 200, "adUseNativeTimeReLoad": 25, "adLoadTimeOut": 8,
    "timetoshowpopupmission": 45, "showInterUiWin": true, "timeBreakInterShow": 7, "timeBreakUiOff": 12,
    "timeToShowCommercial": 90, "timeToShowCommercialNext": 40, "ShowInterFall": true,
    "ShowInterLaterMission": true, "timeToShowCommercialReduce": 3,
    "timePlayToShowAds": 99, "adNativeTimeReload": 99 })";

// One destination of a remote value. Rows about tunables use the AdsConfigs argument, while rows
// about preferences ignore it and go through Pref; both yield a double, so one comparison serves
// bools, ints and floats.
struct Landing {
    // A label for failure messages; the tests do not use it to look anything up.
    const char* what;
    std::function<double(AdsConfigs&)> read;
    double afterGameSplash;
    double afterPackageSplash;
};

// The server document holds both spellings of the near-duplicate keys with different values, so
// the result tells which key was read. For the play time the game's splash must end at 30.5 and
// the twin at 99; for the native reload they must end at 25 and 99.
const Landing kLandings[] = {
    {"adInterOnComplete", [](AdsConfigs& c) { return c.adInterOnComplete ? 1.0 : 0.0; }, 0, 0},
    {"adInterOnStart", [](AdsConfigs& c) { return c.adInterOnStart ? 1.0 : 0.0; }, 0, 0},
    // The twin reads "timePlayToShowAds", the game's splash "timePlayToShowAd".
    {"timePlayToShowAds", [](AdsConfigs& c) { return double(c.timePlayToShowAds); }, 30.5, 99},
    {"adNativeBannerHeight", [](AdsConfigs& c) { return double(c.adNativeBannerHeight); }, 200, 200},
    {"adNativeTimeReload", [](AdsConfigs& c) { return double(c.adNativeTimeReload); }, 25, 99},
    {"adLoadTimeOut", [](AdsConfigs& c) { return double(c.adLoadTimeOut); }, 8, 8},
    // The twin writes no preferences: they keep their defaults (read as stored, -1 when never written).
    {"TIME_TO_SHOW_POPUP_MISSON", [](AdsConfigs&) { return Pref("TIME_TO_SHOW_POPUP_MISSON"); }, 45, -1},
    {"SHOW_INTER_UI_WIN", [](AdsConfigs&) { return Pref("SHOW_INTER_UI_WIN"); }, 1, -1},
    {"TIMEBREAK_INTER_SHOW", [](AdsConfigs&) { return Pref("TIMEBREAK_INTER_SHOW"); }, 7, -1},
    {"TIMEBREAK_UI_OFF", [](AdsConfigs&) { return Pref("TIMEBREAK_UI_OFF"); }, 12, -1},
    {"TimeShowInterCity", [](AdsConfigs&) { return Pref("TimeShowInterCity"); }, 90, -1},
    {"TimeShowInterCityNext", [](AdsConfigs&) { return Pref("TimeShowInterCityNext"); }, 40, -1},
    {"SHOW_INTER_FALL", [](AdsConfigs&) { return Pref("SHOW_INTER_FALL"); }, 1, -1},
    {"SHOW_INTER_LATER_MISSION", [](AdsConfigs&) { return Pref("SHOW_INTER_LATER_MISSION"); }, 1, -1},
    // Sent as a default but never read back.
    {"TimeToShowCommercialReduce", [](AdsConfigs&) { return Pref("TimeToShowCommercialReduce"); }, -1, -1},
};

// The table has fifteen rows: fourteen expect the server's value, and the last expects -1 although
// the server sends 3 for its key.
TEST_F(RemoteReadBackTest, GameSplashReadsBackFourteenOfItsFifteenKeys) {
    auto* splash = Splash<GameSplash>();
    RemoteDefaults defaults = splash->RemoteDefaults();
    EXPECT_EQ(defaults.size(), 15u);
    FetchAndReadBack(defaults, kAllKeysChanged, [splash] { splash->ReadBackRemote(); });
    // Non-fatal checks let one run report every row that differs. An exact comparison is fine
    // because the expected numbers, 30.5 included, have exact binary forms.
    for (const Landing& l : kLandings) EXPECT_DOUBLE_EQ(l.read(configs()), l.afterGameSplash) << l.what;
}

TEST_F(RemoteReadBackTest, PackageTwinReadsBackOnlyTheSixAdTunablesUnderItsOwnKeys) {
    auto* splash = Splash<PackageSplash>();
    RemoteDefaults defaults = splash->RemoteDefaults();
    std::vector<std::string> keys;
    for (auto& [k, v] : defaults) keys.push_back(k);
    // The whole key list is compared in order, so an extra key fails as surely as a missing one.
    // The expected names stand in sorted order, the order in which the map is walked.
    EXPECT_EQ(keys, (std::vector<std::string>{"adInterOnComplete", "adInterOnStart", "adLoadTimeOut",
                                              "adNativeBannerHeight", "adNativeTimeReload", "timePlayToShowAds"}));
    FetchAndReadBack(defaults, kAllKeysChanged, [splash] { splash->ReadBackRemote(); });
    // The eight gameplay values are present in the server document too, so -1 in their rows shows
    // that the twin passed them over, not that they were absent.
    for (const Landing& l : kLandings) EXPECT_DOUBLE_EQ(l.read(configs()), l.afterPackageSplash) << l.what;
}

// No analytics and no fetch are needed here: the map is inspected as soon as it is built. Some
// values are changed first and others left alone, to cover both cases.
TEST_F(RemoteReadBackTest, DefaultsAreTheValuesInForce) {
    configs().adLoadTimeOut = 7.5f;
    configs().adInterOnStart = false;
    engine::Prefs().SetInt("TimeShowInterCity", 95);
    engine::Prefs().SetInt("SHOW_INTER_FALL", 1);
    RemoteDefaults game = Splash<GameSplash>()->RemoteDefaults();
    // std::get throws if the variant holds another type, so these lines also pin the type sent:
    // floats go out as double, switches as bool and whole numbers as a 64-bit integer.
    EXPECT_EQ(std::get<double>(game.at("adLoadTimeOut")), 7.5);
    EXPECT_EQ(std::get<bool>(game.at("adInterOnStart")), false);
    EXPECT_EQ(std::get<double>(game.at("timePlayToShowAd")), 20.0);
    EXPECT_EQ(std::get<double>(game.at("adUseNativeTimeReLoad")), 15.0);
    EXPECT_EQ(std::get<std::int64_t>(game.at("timeToShowCommercial")), 95);
    // The preference is stored as the integer 1 but must be sent as a bool.
    EXPECT_EQ(std::get<bool>(game.at("ShowInterFall")), true);
    EXPECT_EQ(std::get<std::int64_t>(game.at("timeToShowCommercialReduce")), 10);
    // Built over the same AdsConfigs, so the 7.5 set above must appear here too, while the reload
    // period goes out under the twin's own key.
    RemoteDefaults twin = Splash<PackageSplash>()->RemoteDefaults();
    EXPECT_EQ(std::get<double>(twin.at("adLoadTimeOut")), 7.5);
    EXPECT_EQ(std::get<double>(twin.at("adNativeTimeReload")), 15.0);
}

// The flag chooses the splash class, and the document must then spell the reload key the way that
// class reads it.
struct NonPositiveCase {
    const char* server;
    bool twin;
};

TEST(RemoteReadBack, ANonPositiveLoadTimeOutOrRefreshPeriodKeepsTheValueInForce) {
    const NonPositiveCase cases[] = {
        {R"({"adLoadTimeOut": 0, "adUseNativeTimeReLoad": -5})", false},
        {R"({"adLoadTimeOut": -1, "adUseNativeTimeReLoad": 0})", false},
        {R"({"adLoadTimeOut": 0, "adNativeTimeReload": -1})", true},
    };
    for (const auto& c : cases) {
        // World and harness live inside the loop, so a case cannot inherit values from the one
        // before it.
        TestWorld world;
        testing_support::AdsHarness harness{world};
        AdsConfigs& cfg = harness.manager().adsConfigs;
        // Both seeds are positive, and 12 differs from the 15 that is in force by default. An
        // accepted 0 or -5 fails the check, and so does a fall back to the default.
        cfg.adLoadTimeOut = 6.0f;
        cfg.adNativeTimeReload = 12.0f;
        auto* go = engine::GameObject::Create("splash");
        go->SetActive(false);
        // A type-erased callback lets the two unrelated wrapper types share the rest of the loop
        // body.
        std::function<void()> readBack;
        RemoteDefaults defaults;
        if (c.twin) {
            auto* s = go->AddComponent<PackageSplash>();
            defaults = s->RemoteDefaults();
            readBack = [s] { s->ReadBackRemote(); };
        } else {
            auto* s = go->AddComponent<GameSplash>();
            defaults = s->RemoteDefaults();
            readBack = [s] { s->ReadBackRemote(); };
        }
        // The same order as in FetchAndReadBack: start with the defaults, write the document,
        // fetch, and wait for the callback.
        auto* host = testing_support::RoutineHost::Create();
        host->Run(FirebaseManager::Instance()->DoInit(defaults));
        ASSERT_TRUE(testing_support::SettledStepUntil(world, [host] { return host->done; }));
        std::ofstream(world.dataDir() / engine::RemoteConfigSdk::kServerFile) << c.server;
        bool done = false;
        FirebaseManager::Instance()->FetchRemoteData([&] { readBack(); done = true; }, 12);
        ASSERT_TRUE(testing_support::SettledStepUntil(world, [&] { return done; }));
        // The document is printed on failure because it identifies the case.
        EXPECT_FLOAT_EQ(cfg.adLoadTimeOut, 6.0f) << c.server;
        EXPECT_FLOAT_EQ(cfg.adNativeTimeReload, 12.0f) << c.server;
    }
}

}  // namespace
