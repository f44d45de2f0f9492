// The remote-mirrored timings as the city interstitial and the mission offer read them: stored
// as the remote sent them, but a value out of its sane range is rejected (logged) for its default.
#include <gtest/gtest.h>

#include "data/Constant.h"
#include "data/PlayerPreb.h"
#include "support/DataTestWorld.h"

TEST(RemoteTimings, OutOfRangeValuesAreRejectedForTheirDefaults) {
    struct Case {
        int countdown, reduction, next, offer;    // stored values
        int first, nextDelay, offerDelay;         // what the game uses
        int rejected;                             // lines saying so
    };
    const Case cases[] = {
        {120, 10, 60, 60, 110, 60, 60, 0},       // a fresh install
        {90, 30, 45, 20, 60, 45, 20, 0},         // sane remote values are used
        {1, 0, 1, 1, 1, 1, 1, 0},                // the smallest sane values
        {86400, 86399, 86400, 86400, 1, 86400, 86400, 0},
        {0, 10, 0, 0, 110, 60, 60, 3},           // countdowns below 1 s
        {86401, 10, -5, 100000, 110, 60, 60, 3}, // above a day, negative
        {120, -1, 60, 60, 110, 60, 60, 1},       // a negative reduction
        {120, 120, 60, 60, 110, 60, 60, 1},      // a reduction not smaller than the countdown
        {5, 10, 60, 60, 5, 60, 60, 1},           // the default reduction would not fit either: none
    };
    for (const auto& c : cases) {
        testing_support::DataTestWorld tw;
        PlayerPreb::SetTimeShowInterCity(c.countdown);
        PlayerPreb::SetTimeToShowCommercialReduce(c.reduction);
        PlayerPreb::SetTimeShowInterCityNext(c.next);
        PlayerPreb::SetTimeToShowPopUpMission(c.offer);
        const std::string what = std::to_string(c.countdown) + "/" + std::to_string(c.reduction) + "/" +
                                 std::to_string(c.next) + "/" + std::to_string(c.offer);
        EXPECT_EQ(PlayerPreb::CityInterstitialFirstDelay(), c.first) << what;
        EXPECT_EQ(PlayerPreb::CityInterstitialNextDelay(), c.nextDelay) << what;
        EXPECT_EQ(PlayerPreb::MissionOfferDelay(), c.offerDelay) << what;
        EXPECT_EQ(tw.log().Count("rejected"), static_cast<size_t>(c.rejected)) << what;
        EXPECT_EQ(PlayerPreb::TimeShowInterCity(), c.countdown) << "stored as sent";
    }
}
