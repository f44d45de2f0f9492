// The HUD's stunt titles and the drift bonus, built by the city's own builder on a small HUD
// and driven through the bike's seam on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/UIAnim.h"
#include "base/UIAnimManager.h"
#include "bike/BikeSeams.h"
#include "city/GameManager.h"
#include "city/MissionCall.h"
#include "city/ScoreTitleChild.h"
#include "city/UIBonus.h"
#include "city/UIGamePlayManager.h"
#include "city/UIScoreTitle.h"
#include "content/CityRideOffer.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/EventSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "screens/UIInstance.h"
#include "support/AdsHarness.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

// Holds a small HUD made of two canvases, one with the ride counters and one with the titles,
// bonus and mission offer. There is no city controller or bike unless a test adds one.
class ScoreTitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seams are static and would outlast the test, so they are emptied before and after
        // each one. Otherwise a later test could reach a hub that is already gone.
        RideSeams::Clear();
        UserDataManager::Instance();
        {
            // The block closes the batch before the first step, so the HUD's references are all
            // wired by the time anything runs.
            Batch batch;
            UiFactory::EventSystemObject();
            GameObject* root = UiFactory::Canvas("UIInstance");
            root->AddComponent<UIAnimManager>();
            ui = root->AddComponent<UIInstance>();
            GameObject* canvas = UiFactory::Canvas("HUD");
            hud = canvas->AddComponent<UIGamePlayManager>();
            GameObject* game = UiFactory::Stretched("gameUi", canvas);
            hud->gameUi = game->AddComponent<CanvasGroup>();
            CityRideOffer::BuildHud(canvas, game, hud);
        }
        tw.Step();
        hub = hud->uIScoreTitle.Get();
        ASSERT_NE(hub, nullptr);
    }
    void TearDown() override { RideSeams::Clear(); }
    int Coins() { return UserDataManager::Instance()->GetUserCoin(); }
    // Coins logged as earned under a source name.
    static std::int64_t EarnedAs(const std::string& source) {
        std::int64_t sum = 0;
        for (const AnalyticsEvent& e : AnalyticsSdk::Get().Events()) {
            if (e.name != AnalyticsSdk::kEventEarnVirtualCurrency) continue;
            // Value and source name are separate parameters whose order is not relied on, so both
            // are gathered first and the amount is added after the inner loop.
            std::int64_t amount = 0;
            bool match = false;
            for (const AnalyticsParameter& p : e.params) {
                if (p.name == AnalyticsSdk::kParameterValue) amount = std::get<std::int64_t>(p.value);
                if (p.name == AnalyticsSdk::kParameterVirtualCurrencyName) match = std::get<std::string>(p.value) == source;
            }
            if (match) sum += amount;
        }
        return sum;
    }
    // A drift whose end lies `units` world units from its start (there is no bike: it stands at 0).
    void Drift(float units) {
        // Ten world units make one metre, so Drift(40) is a drift of 4.0 m. The distance is made
        // by moving the start point once the drift is running. The assert ends only this helper:
        // when a drift is refused, the calling test carries on.
        hub->StartScoreCount(ScoreTitleType::Drift);
        ASSERT_TRUE(hub->isDriftDis());
        hub->startDrift = {units, 0.0f, 0.0f};
        tw.Step();
        hub->EndScoreCount(ScoreTitleType::Drift);
    }
    static std::string Plain(Text* t) { return t ? t->PlainText() : std::string("<none>"); }
    // Looks at the title's own switch, not its parents', so a title inside a hidden HUD still
    // counts as on.
    static bool On(Component* c) { return c && c->gameObject()->activeSelf(); }

    testing_support::DataTestWorld tw;
    UIInstance* ui = nullptr;
    UIGamePlayManager* hud = nullptr;
    UIScoreTitle* hub = nullptr;
};

}  // namespace

// The cases sit around the two limits. 27.9 units are 2.79 m and pay 2, because metres are cut and
// not rounded. 30 units are exactly 3 m and pay 3 without sparkles, and 31 units are 3.1 m, which
// pay the same 3 but sparkle.
TEST_F(ScoreTitleTest, ADriftPaysItsWholeMetresAsCoinsAndSparklesOnlyAboveThree) {
    struct Case {
        float units;
        int coins;
        bool sparkle;
    };
    // The distance carries over from case to case, as the title shows: 2.79 + 3.0 + 3.1 = 8.89 m
    // reads as 8.9/50M at the third. The sum stays far below 50, so the bonus does not open in
    // between.
    float gathered = 0.0f;
    for (const Case c : {Case{27.9f, 2, false}, Case{30.0f, 3, false}, Case{31.0f, 3, true}, Case{0.0f, 0, false}}) {
        SCOPED_TRACE(c.units);
        // Stopped first, so that the sparkles of the case before cannot be taken for this one's.
        hub->parCoin->Stop();
        const int coins = Coins();
        // The event log keeps growing through the loop, so earnings are compared as a difference.
        const std::int64_t earned = EarnedAs("drift");
        ScoreTitleChild* title = hub->scoreDriftDis.Get();
        hub->StartScoreCount(ScoreTitleType::Drift);
        hub->startDrift = {c.units, 0.0f, 0.0f};
        tw.Step();
        EXPECT_EQ(Plain(title->txtReward.Get()), "+" + std::to_string(c.coins));
        char expect[64];
        std::snprintf(expect, sizeof expect, "DRIFTY: %.1f/50M", static_cast<double>(gathered + c.units / 10.0f));
        EXPECT_EQ(Plain(title->txtTitle.Get()), expect);
        hub->EndScoreCount(ScoreTitleType::Drift);
        gathered += c.units / 10.0f;
        EXPECT_EQ(Coins(), coins + c.coins);
        EXPECT_EQ(EarnedAs("drift") - earned, c.coins);
        EXPECT_NEAR(PlayerPreb::DriftDis(), gathered, 1e-4f);
        EXPECT_EQ(hub->parCoin->isPlaying(), c.sparkle);
        tw.StepSeconds(0.3);  // the title fades out before the next drift may start
        EXPECT_FALSE(On(title));
    }
}

// While the old title fades, a new start is turned down, not queued: it takes a second call after
// 0.3 s to begin the drift. Neither call adds to the 4 m already gathered.
TEST_F(ScoreTitleTest, TheNextDriftWaitsForTheLastTitleToFadeOut) {
    Drift(40.0f);
    const float gathered = PlayerPreb::DriftDis();
    hub->StartScoreCount(ScoreTitleType::Drift);
    EXPECT_FALSE(hub->isDriftDis()) << "still fading out";
    tw.StepSeconds(0.3);
    hub->StartScoreCount(ScoreTitleType::Drift);
    EXPECT_TRUE(hub->isDriftDis());
    EXPECT_FLOAT_EQ(PlayerPreb::DriftDis(), gathered);
}

TEST_F(ScoreTitleTest, FiftyGatheredMetresOpenTheBonusAndDecliningPaysExactlyAThousand) {
    // 48.5 m and a drift of 1.5 m make exactly 50, which is already enough to open the bonus.
    // Opening it uses up the gathered distance.
    PlayerPreb::SetDriftDis(48.5f);
    UIBonus* bonus = hud->uiBonus.Get();
    Drift(15.0f);  // 1.5 m
    EXPECT_FLOAT_EQ(PlayerPreb::DriftDis(), 0.0f);
    EXPECT_TRUE(bonus->isOpen());
    tw.StepSeconds(0.5);
    EXPECT_TRUE(On(bonus));
    EXPECT_EQ(UiDriver::PlainTextOf("HUD/uiBonus/txtDes"), "VIDEO STARTING IN 5  SECONDS FOR X3 REWARD");
    // Read after the drift has paid its single coin, so the difference below is the declined bonus
    // alone.
    const int coins = Coins();
    ASSERT_TRUE(UiDriver::Press("HUD/uiBonus/btnGiveUp")) << UiDriver::lastRefusal();
    bonus->Click_GiveUp();  // a second press of the closing popup
    EXPECT_EQ(Coins(), coins + UIBonus::kGiveUpCoins);
    EXPECT_EQ(EarnedAs("drift"), 1) << "the declined bonus logs no earn; the 1.5 m drift paid 1";
    // Longer than the popup's six-second count, so a count that went on after declining would show
    // up in the coins.
    tw.StepSeconds(8.0);
    EXPECT_FALSE(On(bonus));
    EXPECT_EQ(Coins(), coins + UIBonus::kGiveUpCoins);
}

// The bonus cannot open while another popup comes in (the mission offer): the gathered metres
// are kept, and the next drift opens it.
TEST_F(ScoreTitleTest, FiftyMetresGatheredWhileAnotherPopupComesInAreKeptForTheNextDrift) {
    PlayerPreb::SetDriftDis(48.5f);
    UIBonus* bonus = hud->uiBonus.Get();
    UIAnim* offer = hud->missionCall->main.Get();
    ASSERT_TRUE(bonus && offer);
    offer->Show();
    // The bonus is refused while the other popup is still coming in, so the test makes sure it is
    // in that state before drifting.
    ASSERT_EQ(offer->status(), UIAnimStatus::IsShowing);
    Drift(15.0f);  // 1.5 m
    EXPECT_FALSE(bonus->isOpen());
    EXPECT_NEAR(PlayerPreb::DriftDis(), 50.0f, 1e-3f);
    tw.StepSeconds(1.0);
    offer->Hide();
    tw.StepSeconds(1.0);
    // Another 1 m brings the kept 50 to 51. The bonus opens and the distance goes to 0; the metre
    // over the limit is not carried on.
    Drift(10.0f);
    EXPECT_TRUE(bonus->isOpen());
    EXPECT_FLOAT_EQ(PlayerPreb::DriftDis(), 0.0f);
}

// Each hit restarts the title's one second. The hits come 0.5 s apart, so the title outlives a
// second counted from the first. After the third it is still on at 0.9 s and gone at 1.3 s, once
// the fade is over.
TEST_F(ScoreTitleTest, ThreeObstacleHitsCountUpAndTheTitleEndsASecondAfterTheLast) {
    ScoreTitleChild* title = hub->scoreObstacleCount.Get();
    for (const char* shown : {"DESTROY OBSTACLE X1", "DESTROY OBSTACLE X2", "DESTROY OBSTACLE X3"}) {
        hub->StartScoreCount(ScoreTitleType::DestroyObstacle);
        EXPECT_EQ(Plain(title->txtTitle.Get()), shown);
        tw.StepSeconds(0.5);
        EXPECT_TRUE(On(title));
    }
    EXPECT_FLOAT_EQ(ui->obtacle, 3.0f);
    tw.StepSeconds(0.4);
    EXPECT_TRUE(On(title));
    tw.StepSeconds(0.4);  // 1 s after the third hit, then the fade
    EXPECT_FALSE(On(title));
    // The number belongs to one showing of the title, so a hit after it has ended counts from 1
    // again, while the ride's own counter had reached 3.
    hub->StartScoreCount(ScoreTitleType::DestroyObstacle);
    EXPECT_EQ(Plain(title->txtTitle.Get()), "DESTROY OBSTACLE X1");
    // The count's tag sizes the number, it is not shown as text.
    const auto runs = title->txtTitle->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].text, " X1");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].size, 32);
}

// Four steps of 0.3085 s make 1.234 s. The title shows 1.23, but the daily goal, the achievement
// and the ride counter each receive the full 1.234.
TEST_F(ScoreTitleTest, AirTimeShowsTwoDecimalsAndFeedsTheDailyCountersAndTheRideCounter) {
    const int goal = static_cast<int>(GoalType::AirTime), achievement = static_cast<int>(AchievementType::AirTime);
    const float goal0 = PlayerPreb::GetDailyGoal(goal), achievement0 = PlayerPreb::GetDailyAchievement(achievement);
    hub->StartScoreCount(ScoreTitleType::AirTime);
    EXPECT_TRUE(hub->isAirTime());
    for (int i = 0; i < 4; ++i) tw.Step(0.3085);
    ScoreTitleChild* title = hub->scoreAirTime.Get();
    EXPECT_EQ(Plain(title->txtTitle.Get()), "AIR TIME: 1.23 s");
    hub->EndScoreCount(ScoreTitleType::AirTime);
    EXPECT_NEAR(PlayerPreb::GetDailyGoal(goal), goal0 + 1.234f, 1e-4f);
    EXPECT_NEAR(PlayerPreb::GetDailyAchievement(achievement), achievement0 + 1.234f, 1e-4f);
    EXPECT_NEAR(ui->airTime, 1.234f, 1e-4f);
    // Ending the count clears the title's value, so the next jump does not start from this one's
    // time.
    EXPECT_FLOAT_EQ(title->value, 0.0f);
}

TEST_F(ScoreTitleTest, TitlesTakeTheFreeSlotsInTheOrderTheyStartAndNothingStartsWithTheBikeBroken) {
    hub->StartScoreCount(ScoreTitleType::Drift);
    hub->StartScoreCount(ScoreTitleType::AirTime);
    hub->StartScoreCount(ScoreTitleType::NitroTime);
    hub->StartScoreCount(ScoreTitleType::DestroyObstacle);
    EXPECT_EQ(hub->scoreDriftDis->index, 0);
    EXPECT_EQ(hub->scoreAirTime->index, 1);
    EXPECT_EQ(hub->scoreNitroTime->index, 2);
    EXPECT_EQ(hub->scoreObstacleCount->index, 3);
    hub->EndScoreCount(ScoreTitleType::AirTime);
    // The slot is given back as soon as the count ends, without waiting for the title to fade out.
    EXPECT_FALSE(hub->scoreChildPos[1]->isUse);
    // Nobody ends the obstacle title here: it runs out by itself within this wait, which the check
    // on all the slots relies on.
    tw.StepSeconds(1.5);
    hub->EndScoreCount(ScoreTitleType::Drift);
    hub->EndScoreCount(ScoreTitleType::NitroTime);
    tw.StepSeconds(0.5);
    for (auto& slot : hub->scoreChildPos) EXPECT_FALSE(slot->isUse);

    // Until now the titles ran without any controller. This one is added only to report the bike
    // as broken, after which no kind of title may start.
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->isCarBreak = true;
    // Taken after the first part, whose jump has already added to the counter. Equality later
    // shows that the refused start added nothing.
    const float air = ui->airTime;
    for (ScoreTitleType t : {ScoreTitleType::AirTime, ScoreTitleType::NitroTime, ScoreTitleType::Drift,
                             ScoreTitleType::DestroyObstacle})
        hub->StartScoreCount(t);
    tw.StepSeconds(0.5);
    EXPECT_FALSE(hub->isAirTime());
    EXPECT_FALSE(hub->isDriftDis());
    EXPECT_FALSE(hub->isNitroTime);
    for (ScoreTitleChild* t : {hub->scoreAirTime.Get(), hub->scoreNitroTime.Get(), hub->scoreDriftDis.Get(),
                               hub->scoreObstacleCount.Get()})
        EXPECT_FALSE(On(t));
    EXPECT_FLOAT_EQ(ui->airTime, air);
}

// The second start comes 0.05 s into the fade. That fade must not finish and switch the title off,
// so half a second later it has to be on, fully opaque and back in slot 0.
TEST_F(ScoreTitleTest, ATitleShownAgainWhileFadingOutStaysOn) {
    ScoreTitleChild* title = hub->scoreAirTime.Get();
    hub->StartScoreCount(ScoreTitleType::AirTime);
    tw.StepSeconds(0.5);
    hub->EndScoreCount(ScoreTitleType::AirTime);
    tw.StepSeconds(0.05);
    hub->StartScoreCount(ScoreTitleType::AirTime);  // a hop straight after landing
    tw.StepSeconds(0.5);
    EXPECT_TRUE(On(title));
    EXPECT_NEAR(title->canvasGroup->alpha, 1.0f, 1e-3f);
    EXPECT_EQ(title->index, 0);
}

// The HUD is hidden for 2 s, longer than both the fade and the obstacle title's second. The fading
// title must end up off, while the counting one stays on and starts its last second when the HUD
// returns.
TEST_F(ScoreTitleTest, AHudHiddenWhileATitleFadesOrCountsLeavesNoTitleStuck) {
    ScoreTitleChild* drift = hub->scoreDriftDis.Get();
    ScoreTitleChild* obstacle = hub->scoreObstacleCount.Get();
    hub->StartScoreCount(ScoreTitleType::DestroyObstacle);
    Drift(20.0f);
    tw.StepSeconds(0.05);
    hud->gameUi->gameObject()->SetActive(false);  // a screen opens mid-fade
    tw.StepSeconds(2.0);
    hud->gameUi->gameObject()->SetActive(true);
    EXPECT_FALSE(On(drift));
    // A drift title left switched on would make this start be refused, so a running drift proves
    // that the fade was brought to an end.
    hub->StartScoreCount(ScoreTitleType::Drift);
    EXPECT_TRUE(hub->isDriftDis()) << "the next drift shows";
    EXPECT_TRUE(On(obstacle));
    // One second for the count and 0.3 s for the fade.
    tw.StepSeconds(1.3);
    EXPECT_FALSE(On(obstacle)) << "the obstacle title still ends a second after the HUD is back";
}

// SetUp has emptied the seams, so the hub can be reached only through what InstallSeams puts in.
TEST_F(ScoreTitleTest, TheBikeReachesTheTitlesThroughItsSeam) {
    CityRideOffer::InstallSeams();
    ASSERT_TRUE(RideSeams::scoreTitles);
    EXPECT_EQ(RideSeams::scoreTitles(), static_cast<IScoreTitles*>(hub));
}

// Adds a loaded rewarded video to the HUD, so that the bonus can show one as soon as it asks.
class DriftBonusVideoTest : public ScoreTitleTest {
protected:
    void SetUp() override {
        ScoreTitleTest::SetUp();
        ads = std::make_unique<testing_support::AdsHarness>(tw);
        ASSERT_TRUE(ads->Start());
        ads->Load(Vantorix::Base::Ads::AdsType::Rewarded);
        ASSERT_TRUE(ads->StepUntilStatus(Vantorix::Base::Ads::AdsType::Rewarded,
                                         Vantorix::Base::Ads::AdsEvents::LoadAvailable));
    }
    // Works on the base class's world. As a member of the derived class it is destroyed first,
    // while that world still exists.
    std::unique_ptr<testing_support::AdsHarness> ads;
};

// The text counts from 5 down to 0, a second each, so 0 is still showing at 5.9 s and the video is
// asked for at 6 s. The second Init is refused with a warning and does not restart the count, or
// the request would not be there at 6.1 s.
TEST_F(DriftBonusVideoTest, LettingTheCountRunPlaysTheVideoAfterSixSecondsWhichPaysThreeThousandOnce) {
    UIBonus* bonus = hud->uiBonus.Get();
    const int coins = Coins();
    const float watched = PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds));
    bonus->Init();
    bonus->Init();  // a second opening while it counts
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "already open"));
    tw.StepSeconds(5.9);
    EXPECT_FALSE(tw.log().Contains("BONUS_DRIFT_COUNTDOWN"));
    EXPECT_EQ(UiDriver::PlainTextOf("HUD/uiBonus/txtDes"), "VIDEO STARTING IN 0  SECONDS FOR X3 REWARD");
    tw.StepSeconds(0.2);
    EXPECT_TRUE(tw.log().Contains("BONUS_DRIFT_COUNTDOWN"));
    // Leaves time for the video to play and close, since the reward and the daily goal are checked
    // only after it.
    tw.StepSeconds(10.0);
    EXPECT_EQ(Coins(), coins + 3000);
    EXPECT_EQ(EarnedAs("drift"), 3000);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)), watched + 1.0f);
    EXPECT_EQ(ads->EventNamesStartingWith("Rewarded_ShowSuccess").size(), 1u);
    EXPECT_FALSE(On(bonus));
}

// The wait after the press also runs past the moment when the count would have ended. One video
// and one payment show that the press stopped the count and that the second click was ignored.
TEST_F(DriftBonusVideoTest, TheVideoButtonAsksAtOnce) {
    UIBonus* bonus = hud->uiBonus.Get();
    const int coins = Coins();
    bonus->Init();
    tw.StepSeconds(1.0);
    ASSERT_TRUE(UiDriver::Press("HUD/uiBonus/btnAds")) << UiDriver::lastRefusal();
    bonus->Click_Ads();
    tw.StepSeconds(10.0);
    EXPECT_TRUE(tw.log().Contains("| BONUS_DRIFT"));
    // Needed beside the check above, because the shorter text would also match the countdown's
    // longer name.
    EXPECT_FALSE(tw.log().Contains("BONUS_DRIFT_COUNTDOWN"));
    EXPECT_EQ(Coins(), coins + 3000);
    EXPECT_EQ(ads->EventNamesStartingWith("Rewarded_ShowSuccess").size(), 1u);
}

// The store itself refuses non-finite floats; a negative one gets through to the titles.
TEST_F(ScoreTitleTest, AStoredNegativeDriftDistanceCountsAsNone) {
    // The stored value is read as 0, not added. A drift of 2.5 m therefore leaves 2.5 gathered,
    // where -7 would have given -4.5 and -0.25 would have given 2.25.
    for (const float stored : {-7.0f, -0.25f}) {
        SCOPED_TRACE(stored);
        PlayerPreb::SetDriftDis(stored);
        // The second round finds the first one's warning in the log, so only a rise in the count
        // proves a new one.
        const size_t warned = tw.log().Count("is no distance; read as 0");
        const int coins = Coins();
        Drift(25.0f);
        EXPECT_EQ(Coins(), coins + 2);
        EXPECT_NEAR(PlayerPreb::DriftDis(), 2.5f, 1e-4f);
        EXPECT_GT(tw.log().Count("is no distance; read as 0"), warned);
        // The title has to fade out before the next round, or its drift would be refused.
        tw.StepSeconds(0.3);
    }
}
