#include "analytics/FirebaseEvent.h"

#include <map>

#include "analytics/AnalyticsFixture.h"
#include "analytics/FirebaseEventGolden.h"
#include "analytics/FirebaseLog.h"
#include "data/PlayerPreb.h"

namespace {

using engine::AnalyticsParameter;
using engine::SdkOutcome;

// The back end matches these texts byte for byte, misspellings included.
TEST(FirebaseEvent, EveryTextMatchesTheBackEnd) {
    // Sorted maps make the order of declaration irrelevant. A failed insert reveals a name listed
    // twice, which the map would otherwise hide.
    std::map<std::string, std::string> actual;
    for (const auto& [name, text] : FirebaseEvent::All()) {
        EXPECT_TRUE(actual.emplace(std::string(name), std::string(text)).second) << "duplicate " << name;
    }
    std::map<std::string, std::string> golden;
    for (const auto& [name, text] : kFirebaseEventGolden) golden.emplace(name, text);
    // The count is checked apart from the table, so removing an event from both lists still fails.
    EXPECT_EQ(actual.size(), 131u);
    EXPECT_EQ(actual, golden);
    EXPECT_STREQ(FirebaseEvent::LEVEL_ZIGZAG_WIN, "x_level_zigzac_win");
    // This text is a prefix that ends in an underscore; the caller appends the level number, 3 in
    // this case.
    EXPECT_EQ(std::string(FirebaseEvent::UNLOCK_GIRL_LEVEL) + std::to_string(3), "x_unlock_girl_level_3");
}

class FirebaseLogTest : public AnalyticsFixture {};

TEST_F(FirebaseLogTest, SessionEventDuringTheFirstTenSessions) {
    struct Case {
        int session;
        bool earn;
        std::vector<std::string> names;
    };
    // The limit lies between 9 and 10: sessions 0 to 9 add an event with the number in its name,
    // while from 10 on only the standard event goes out.
    const Case cases[] = {
        {0, true, {"x_play_start_count_0", "earn_virtual_currency"}},
        {9, true, {"x_play_start_count_9", "earn_virtual_currency"}},
        {10, true, {"earn_virtual_currency"}},
        {3, false, {"x_play_start_count_3", "spend_virtual_currency"}},
        {12, false, {"spend_virtual_currency"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.session);
        // The whole event list is compared, so each row needs a launch without the events of the
        // row before.
        testing_support::NewSdkLaunch();
        PlayerPreb::SetPlayerSession(c.session);
        if (c.earn) FirebaseLog::LogEarnVirtualCurrency(500, FirebaseEvent::VALUE_MAIN_CITY);
        else FirebaseLog::LogSpendVirtualCurrency(300, FirebaseEvent::VALUE_FIX_CAR);
        std::vector<std::string> names;
        for (const auto& e : analytics().Events()) names.push_back(e.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(PlayerPreb::PlayerSession(), c.session) << "logging never changes the session number";
    }
}

TEST_F(FirebaseLogTest, CityCoinPickupInTheFirstSessionBeforeTheManagerStarted) {
    PlayerPreb::SetPlayerSession(0);
    // Makes sure the manager has not started. The payout must be sent all the same, and without
    // the manager's warning, which is checked at the end.
    ASSERT_EQ(fm().Status(), FirebaseStatus::None);
    FirebaseLog::LogEarnVirtualCurrency(500, FirebaseEvent::VALUE_MAIN_CITY);
    auto events = analytics().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "x_play_start_count_0");
    // Both events carry the same amount and place under different keys. The amount must be a
    // 64-bit integer, and the misspelt key is the one sent.
    EXPECT_EQ(events[0].params, (std::vector<AnalyticsParameter>{{"earn_money", std::int64_t{500}},
                                                                  {"earn_money_possition", "main_city"}}));
    EXPECT_EQ(events[1].name, "earn_virtual_currency");
    EXPECT_EQ(events[1].params, (std::vector<AnalyticsParameter>{{"value", std::int64_t{500}},
                                                                  {"virtual_currency_name", "main_city"}}));
    EXPECT_FALSE(tw_.log().Contains("Firebase not initialized"));
}

TEST_F(FirebaseLogTest, AnSdkFailureIsLoggedAndThePayoutGoesOn) {
    PlayerPreb::SetPlayerSession(0);
    // The fault is used up by the first LogEvent call, the session event, so the second call goes
    // through and one event remains.
    analytics().script().Once("LogEvent", SdkOutcome::Throw("sdk down"));
    EXPECT_NO_THROW(FirebaseLog::LogEarnVirtualCurrency(50, FirebaseEvent::VALUE_GIFT_COIN));
    EXPECT_TRUE(tw_.log().Contains(engine::LogLevel::Error, "FirebaseLog LogEarnVirtualCurrencyInSession Exception: sdk down"));
    ASSERT_EQ(analytics().Events().size(), 1u) << "the standard event still goes";
    EXPECT_EQ(analytics().Events()[0].name, "earn_virtual_currency");
}

}  // namespace
