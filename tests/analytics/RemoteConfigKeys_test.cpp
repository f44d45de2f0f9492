/*
 * Checks both directions of the remote keys: preferences and ad tunables go out as typed defaults,
 * and fetched values come back into them. The second test starts the manager with those defaults,
 * writes a server file, fetches, and lets the callback read the values back. Its server values mix
 * JSON types and include unusable ones, so it covers conversion as well as the cases where the
 * value in force must survive.
 */
#include "analytics/RemoteConfigKeys.h"

#include "analytics/AnalyticsFixture.h"
#include "data/Constant.h"
#include "platform/storage/Storage.h"

namespace {

class RemoteConfigKeysTest : public AnalyticsFixture {};

TEST_F(RemoteConfigKeysTest, DefaultsAreTheValuesInForce) {
    // Set before Defaults is called, so that 95 in the result proves the entry follows the stored
    // preference.
    PlayerPreb::SetTimeShowInterCity(95);
    RemoteAdTunables ads;
    ads.adLoadTimeOut = 7.5f;
    auto d = RemoteConfigKeys::Defaults(ads);
    EXPECT_EQ(d.size(), 15u);
    EXPECT_EQ(std::get<std::int64_t>(d.at("timeToShowCommercial")), 95);
    // An exact comparison works here because 7.5 has an exact binary form, so widening the float
    // to double changes nothing.
    EXPECT_EQ(std::get<double>(d.at("adLoadTimeOut")), 7.5);
    EXPECT_EQ(std::get<double>(d.at("timePlayToShowAd")), 20.0);
    EXPECT_EQ(std::get<bool>(d.at("showInterUiWin")), false);
    EXPECT_EQ(std::get<std::int64_t>(d.at("timeToShowCommercialReduce")), 10);
}

// The whole path: defaults at start-up, remote_config.json on the "server", fetch, read-back.
TEST_F(RemoteConfigKeysTest, FetchedValuesReachThePreferencesAndTheAdTunables) {
    RemoteAdTunables ads;
    ASSERT_TRUE(Start(RemoteConfigKeys::Defaults(ads)));
    WriteServer(R"({"timeToShowCommercial": 90, "showInterUiWin": "true", "ShowInterFall": "1",
                   "timePlayToShowAd": "30.5", "adLoadTimeOut": "-1", "adUseNativeTimeReLoad": "0",
                   "adInterOnStart": false, "timeToShowCommercialReduce": 3, "timeBreakUiOff": "NaN"})");
    // The callback holds ads by reference and reads back only once the fetch reports, so the
    // results are checked after Settle.
    fm().FetchRemoteData([&] { RemoteConfigKeys::ReadBack(fm(), ads); }, 12);
    Settle(3);

    EXPECT_EQ(fm().RemoteGetValueInt("timeToShowCommercial", 0), 90) << "a remote value in the typed read";
    EXPECT_EQ(PlayerPreb::TimeShowInterCity(), 90);
    EXPECT_EQ(engine::Prefs().GetInt(Constant::SHOW_INTER_UI_WIN, -1), 1);
    EXPECT_EQ(engine::Prefs().GetInt(Constant::SHOW_INTER_FALL, -1), 1);
    EXPECT_EQ(PlayerPreb::TimeShowInterCityNext(), 60) << "a key the server lacks keeps its value";
    EXPECT_EQ(PlayerPreb::TimeBreakUiOff(), 10) << "an unreadable value keeps its value";
    EXPECT_EQ(PlayerPreb::TimeToShowCommercialReduce(), 10) << "not read back";
    EXPECT_FLOAT_EQ(ads.timePlayToShowAds, 30.5f);
    EXPECT_FALSE(ads.adInterOnStart);
    EXPECT_FLOAT_EQ(ads.adLoadTimeOut, 5.0f) << "a non-positive time-out keeps the value in force";
    // The server sent "0" for this reload time, which is refused just as the -1 above is, so 15
    // stays.
    EXPECT_FLOAT_EQ(ads.adNativeTimeReload, 15.0f);
}

}  // namespace
