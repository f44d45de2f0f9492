// The mission result screens on the UI root (win and fail), pressed by path as a player would,
// with the ads and analytics stand-ins started: rewards, the tripled video, the daily counters,
// the analytics events, the level raise and the refusals; and the mission pieces of the HUD.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/GameStateManager.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "city/UISpeedDetail.h"
#include "content/Content.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/UIRootBuilder.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "screens/ChildWin.h"
#include "screens/MissionResult.h"
#include "screens/RideOverlays.h"
#include "screens/UIFail.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"
#include "screens/UIRadaMission.h"
#include "screens/UIStartMission.h"
#include "screens/UIWin.h"
#include "support/AdsHarness.h"
#include "support/DataTestWorld.h"

using namespace engine;
using Vantorix::Base::Ads::AdsEvents;
using Vantorix::Base::Ads::AdsType;

namespace {

// Tests the win and fail screens, the reward and row formulas behind them, and the HUD pieces that
// lead into a mission. The usual test sets a mission type and level, opens a screen with Init,
// steps time until its buttons show, presses them by path, and reads back coins, level, counters,
// events and the scene asked for. The ride's time, obstacle count and air time reach the screens
// through fields of the UI root. A screen's Init is refused while either screen is open, so a
// second opening needs the first one taken down.
constexpr const char* kWin = "UIInstance/uiWin2/win/card/";
constexpr const char* kFail = "UIInstance/uiFail/card/";

// Builds the UI root, a bare HUD and started ads with a rewarded video ready. The resource root,
// the resolution and the time scale are global, so the constructor and destructor change and
// restore them around each test.
class ResultTest : public ::testing::Test {
protected:
    ResultTest() {
        RegisterAllContent();
        // Read before SetRoot replaces it, so that the destructor can put it back.
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    ~ResultTest() override {
        // Some tests slow time down; a scale left behind would stretch the waits of the next test.
        Time::SetTimeScale(1.0f);
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    void SetUp() override {
        UserDataManager::Instance();
        GameDataManager::Instance();
        // Marks the first bike as tried. With 0 here, claiming on the fail screen would lead to
        // the garage instead of the city.
        PlayerPreb::SetFirstTimeTryCar(1);
        ads = std::make_unique<testing_support::AdsHarness>(tw);
        ASSERT_TRUE(ads->Start());
        ads->Load(AdsType::Rewarded);
        // The tripled claim needs a loaded video, so the set-up waits until one is available.
        ASSERT_TRUE(ads->StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
        GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
        ui = BuildUIRoot();
        GameObject* canvas = UiFactory::Canvas("HUD");
        hud = canvas->AddComponent<UIGamePlayManager>();
        tw.StepFrames(2);
    }

    UIWin& win() { return *ui->uiWin2.Get(); }
    UIFail& fail() { return *ui->uiFail.Get(); }
    UserDataManager& data() { return *UserDataManager::Instance(); }
    int Coins() { return data().GetUserCoin(); }
    // Sets the mission on the UI root and its level in the player's data; the screens use both, so
    // call it before Init.
    void Mission(MissionType type, int level) {
        ui->currentMission = type;
        data().SetMissionLevel(type, level);
    }
    // The win screen from Init until its claim group shows.
    void OpenWin() {
        win().Init();
        // The result panel appears after about 4.7 s and its three rows count one after another,
        // so the claim group comes late; 12.5 s is past all of it.
        tw.StepSeconds(12.5, 0.05);
        // A failed ASSERT leaves this helper only. The calling test carries on, and its presses
        // then fail as well.
        ASSERT_TRUE(UiDriver::IsActive(std::string(kWin) + "claim"));
    }
    void OpenFail(LoseReason reason) {
        fail().Init(reason);
        // The claim group shows after 3 s; the extra 0.2 s is a margin.
        tw.StepSeconds(3.2, 0.05);
        ASSERT_TRUE(UiDriver::IsActive(std::string(kFail) + "claim"));
    }
    // True means that the button took the press, not that it had an effect: a refused Next also
    // returns true. Tests that look at the state right after an exit call UiDriver::Press
    // directly, to avoid the extra frame.
    bool Press(const std::string& path) {
        const bool ok = UiDriver::Press(path);
        tw.StepFrames(1);
        return ok;
    }
    std::string Text(const std::string& path) { return UiDriver::PlainTextOf(path); }
    // Looks at the latest event of that name. The two placeholder texts make a failed comparison
    // tell a missing event from a missing parameter.
    std::string Param(const std::string& event, const std::string& name) {
        const AnalyticsEvent* e = ads->LastEvent(event);
        if (!e) return "<no event>";
        for (const auto& p : e->params)
            if (p.name == name)
                if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
        return "<no parameter>";
    }
    int Count(const std::string& event) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& name : ads->EventNames()) n += name == event;
        return n;
    }
    // Empty when there is no loading screen, which the tests read as no scene having been asked
    // for.
    std::string Loading() {
        UILoading* l = UILoading::Current();
        return l ? l->loadingScene() : "";
    }
    bool FailOpen() { return fail().gameObject()->activeSelf(); }

    // Declared before ads, which is built on it. Members are destroyed in reverse order, so the
    // harness goes first.
    testing_support::DataTestWorld tw;
    std::unique_ptr<testing_support::AdsHarness> ads;
    UIInstance* ui = nullptr;
    UIGamePlayManager* hud = nullptr;

private:
    std::filesystem::path previousRoot_;
};

// ---- rewards --------------------------------------------------------------------------------

struct WinCase {
    MissionType type;
    // The level before the win. Opening the screen raises it by one, and the win event reports the
    // raised number.
    int level;
    const char* mode;
    int total;
    // Three times the total with its bonus: 3850 gives 11550.
    int tripled;
    const char* event;
};

// GoogleTest finds this overload by argument lookup and uses it to print the case in its messages,
// in place of raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) { *os << game_types::Name(c.type) << " level " << c.level; }

class WinRewardTest : public ResultTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinRewardTest, OpeningShowsTheRewardRaisesTheLevelAndClaimPaysOnce) {
    // Level 7 of ZigZag, traced: reward 2700, bonus 270, total 2970, tripled 8910, and the saved
    // level becomes 8.
    const WinCase& c = GetParam();
    Mission(c.type, c.level);
    const int coins = Coins();
    OpenWin();
    EXPECT_EQ(Text(std::string(kWin) + "txtMode"), c.mode);
    EXPECT_EQ(Text(std::string(kWin) + "txtTotalReward"), std::to_string(c.total));
    EXPECT_EQ(Text(std::string(kWin) + "claim/btnClaimX3/label"), std::to_string(c.tripled));
    // Raised when the screen opened; the event carries the raised level.
    EXPECT_EQ(data().GetMissionLevel(c.type), c.level + 1);
    EXPECT_EQ(Param(c.event, "level"), std::to_string(c.level + 1));
    EXPECT_EQ(Count(c.event), 1);
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaim"));
    // The claim leaves the screen open and the button pressable, so the second press does arrive.
    // The coins and the single currency event below show that it pays nothing.
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaim"));
    EXPECT_EQ(Coins(), coins + c.total);
    EXPECT_EQ(Count("earn_virtual_currency"), 1);
    EXPECT_EQ(Param("earn_virtual_currency", "virtual_currency_name"), "win_coin");
    EXPECT_TRUE(win().isClaimed);
    // The screen stays until the player leaves it.
    EXPECT_TRUE(win().CheckOn());
}

// The mode texts are those of the win screen. The fail screen words some of them differently, such
// as Rope Bank for Robber, so its cases keep their own texts.
INSTANTIATE_TEST_SUITE_P(
    Types, WinRewardTest,
    ::testing::Values(WinCase{MissionType::RopeBank, 0, "Robber", 3850, 11550, "x_level_ropebank_win"},
                      WinCase{MissionType::ZigZag, 7, "ZigZag", 2970, 8910, "x_level_zigzac_win"},
                      WinCase{MissionType::Shipper, 2, "Delivery", 3520, 10560, "x_level_ship_win"},
                      WinCase{MissionType::Rada, 9, "Time trial", 5390, 16170, "x_level_rada_win"},
                      WinCase{MissionType::MegaRamp, 29, "MegaRamp", 8140, 24420, "x_level_megaramp_win"}));

TEST(MissionRewardTable, RewardsOfTypeAndLevelForEveryScreenThatPays) {
    EXPECT_EQ(MissionResult::WinReward(MissionType::RopeBank, 0).Total(), 3850);
    EXPECT_EQ(MissionResult::WinReward(MissionType::RopeBank, 0).Tripled(), 11550);
    // 2700 holds 27 whole hundreds, each worth a bonus of 10, which gives 270. In the same way
    // 3550 counts as 35 hundreds and gives 350, not 355.
    EXPECT_EQ(MissionResult::WinReward(MissionType::ZigZag, 7).reward, 2700);
    EXPECT_EQ(MissionResult::WinReward(MissionType::ZigZag, 7).bonus, 270);
    // The bonus counts whole hundreds only.
    EXPECT_EQ(MissionResult::Bonus(3550), 350);
    EXPECT_EQ(MissionResult::FailReward().Total(), 1430);
    EXPECT_EQ(MissionResult::WinReward(MissionType::None, 3).reward, 300);
    // Wrapping the expected text in std::string compares the characters, not pointers. The
    // spelling is the one the fail event carries, so it must match to the letter.
    EXPECT_EQ(MissionResult::ReasonValue(LoseReason::CarBroke), std::string("car_broke_misson"));
    EXPECT_EQ(MissionResult::ReasonValue(LoseReason::None), std::string(""));
}

TEST_F(ResultTest, TheVideoPaysThreeTimesOnceAndCountsTheVideo) {
    Mission(MissionType::RopeBank, 0);
    const int coins = Coins();
    OpenWin();
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaimX3"));
    // Long enough for the video to play and answer; the coins arrive only with that answer.
    tw.StepSeconds(8.0, 0.05);
    // The tripled amount replaces the plain reward: 11550, not 11550 + 3850.
    EXPECT_EQ(Coins(), coins + 11550);
    EXPECT_EQ(Param("earn_virtual_currency", "virtual_currency_name"), "x3_coins");
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)), 1.0f);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::WatchAds)), 1.0f);
    // Claim after the video, and a second video: nothing more.
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaim"));
    // The button still takes the press, but neither the coins nor the video counter may move
    // again.
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaimX3"));
    tw.StepSeconds(8.0, 0.05);
    EXPECT_EQ(Coins(), coins + 11550);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)), 1.0f);
}

TEST_F(ResultTest, AClaimWhileTheVideoPlaysLeavesTheVideoUnpaid) {
    Mission(MissionType::RopeBank, 0);
    const int coins = Coins();
    OpenWin();
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaimX3"));
    // The plain claim arrives between the request for the video and its answer. It settles the
    // reward, so the late answer must neither pay nor count as a watched video.
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaim"));
    tw.StepSeconds(8.0, 0.05);
    EXPECT_EQ(Coins(), coins + 3850);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)), 0.0f);
}

TEST_F(ResultTest, TheWinScreenShowsTheMrecWithItsTagAndAClaimPutsItAway) {
    ads->Load(AdsType::Mrec);
    ASSERT_TRUE(ads->StepUntilStatus(AdsType::Mrec, AdsEvents::LoadAvailable));
    Mission(MissionType::Shipper, 0);
    OpenWin();
    // The tag tells which screen showed the banner: the win screen uses Default and the fail
    // screen UIFail.
    EXPECT_EQ(Param("Mrec_ShowSuccess", "position"), "Default");
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnClaim"));
    EXPECT_EQ(Count("Mrec_Close"), 1);
}

TEST_F(ResultTest, TheFailScreenShowsTheMrecWithItsTag) {
    ads->Load(AdsType::Mrec);
    ASSERT_TRUE(ads->StepUntilStatus(AdsType::Mrec, AdsEvents::LoadAvailable));
    Mission(MissionType::Shipper, 0);
    OpenFail(LoseReason::TimeOut);
    EXPECT_EQ(Param("Mrec_ShowSuccess", "position"), "UIFail");
}

TEST_F(ResultTest, EveryWayOutOfAResultScreenPutsTheMrecAway) {
    // The part before the colon picks the screen, the rest is the button's path below that
    // screen's card.
    const char* exits[] = {"win:claim/btnNext", "win:claim/btnHome", "fail:claim/btnNext", "fail:btnRestart",
                           "fail:claim/btnClaim"};
    for (const char* exit : exits) {
        SCOPED_TRACE(exit);
        // The previous round closed its banner, so each round loads a new one and counts closings
        // from the number reached so far.
        ads->Load(AdsType::Mrec);
        ASSERT_TRUE(ads->StepUntilStatus(AdsType::Mrec, AdsEvents::LoadAvailable));
        const int closed = Count("Mrec_Close");
        const std::string e(exit);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        const bool isWin = e.rfind("win:", 0) == 0;
        Mission(MissionType::ZigZag, 0);
        if (isWin) OpenWin();
        else OpenFail(LoseReason::DeadZone);
        // For win:claim/btnNext the part after the colon is claim/btnNext, pressed under the win
        // card's path.
        ASSERT_TRUE(UiDriver::Press((isWin ? std::string(kWin) : std::string(kFail)) + e.substr(e.find(':') + 1)));
        tw.StepFrames(2);
        EXPECT_EQ(Count("Mrec_Close"), closed + 1);
        // The scene the exit asked for, in place before the next exit.
        ASSERT_TRUE(tw.StepUntil([&] { return !UILoading::Current()->isLoading(); }, 600));
        // The loaded scene may leave no HUD, and without one the fail screen refuses to open, so a
        // new one is made for the next round.
        if (!UIGamePlayManager::Instance())
            hud = UiFactory::Canvas("HUD")->AddComponent<UIGamePlayManager>();
        // Gives the screen time to finish fading; one that is still open would refuse the next
        // Init.
        tw.StepFrames(20);
    }
}

// ---- fail screen ----------------------------------------------------------------------------

struct FailCase {
    MissionType type;
    // The same number is expected in the event and in the saved data afterwards, since failing
    // does not raise the level.
    int level;
    LoseReason reason;
    const char* mode;
    const char* event;
    // The text of the reason as the fail event sends it, not a text shown to the player.
    const char* reasonText;
};

// Names the case in test output, as for the win cases.
void PrintTo(const FailCase& c, std::ostream* os) { *os << game_types::Name(c.type) << " level " << c.level; }

class FailRewardTest : public ResultTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailRewardTest, Pays1430OnceLeavesTheLevelAndGoesBackToFreeRide) {
    const FailCase& c = GetParam();
    Mission(c.type, c.level);
    const int coins = Coins();
    // Opens the screen directly instead of through OpenFail, whose wait would skip the first
    // seconds that are checked here.
    fail().Init(c.reason);
    tw.StepFrames(1);
    // Restart at once, the claim group after 3 s.
    EXPECT_TRUE(UiDriver::IsActive(std::string(kFail) + "btnRestart"));
    EXPECT_FALSE(UiDriver::IsActive(std::string(kFail) + "claim"));
    tw.StepSeconds(3.2, 0.05);
    EXPECT_TRUE(UiDriver::IsActive(std::string(kFail) + "claim"));
    EXPECT_EQ(Text(std::string(kFail) + "txtMode"), c.mode);
    EXPECT_EQ(Text(std::string(kFail) + "txtTotalReward"), "1430");
    EXPECT_EQ(Param(c.event, "level"), std::to_string(c.level));
    EXPECT_EQ(Param(c.event, "reason"), c.reasonText);
    EXPECT_EQ(data().GetMissionLevel(c.type), c.level);
    // Pressed without stepping a frame, so the second press lands while the screen is still there.
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "claim/btnClaim"));
    // A second press while the screen fades pays nothing more.
    UiDriver::Press(std::string(kFail) + "claim/btnClaim");
    EXPECT_EQ(Coins(), coins + 1430);
    EXPECT_EQ(Count("earn_virtual_currency"), 1);
    EXPECT_EQ(Param("earn_virtual_currency", "virtual_currency_name"), "fail_coins");
    // Claiming ends the mission, unlike Next and Restart, which keep the type for the next ride.
    EXPECT_EQ(ui->currentMission, MissionType::None);
    EXPECT_EQ(Loading(), "BigCity");
    // The screen fades out before it is switched off, so it needs some frames to be gone.
    tw.StepFrames(20);
    EXPECT_FALSE(FailOpen());
    EXPECT_EQ(data().GetMissionLevel(c.type), c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FailRewardTest,
    ::testing::Values(FailCase{MissionType::Shipper, 3, LoseReason::TimeOut, "Shipper", "x_level_ship_fail", "time_out"},
                      FailCase{MissionType::RopeBank, 0, LoseReason::CarBroke, "Rope Bank", "x_level_ropebank_fail",
                               "car_broke_misson"},
                      FailCase{MissionType::MegaRamp, 29, LoseReason::DeadZone, "Mega Ramp",
                               "x_level_megaramp_fail", "dead_zone"},
                      FailCase{MissionType::ZigZag, 5, LoseReason::TimeOut, "Zig Zag", "x_level_zigzac_fail",
                               "time_out"},
                      FailCase{MissionType::Rada, 1, LoseReason::DeadZone, "Time Trial", "x_level_rada_fail",
                               "dead_zone"}));

TEST_F(ResultTest, FailClaimGoesToTheGarageWhileTheFirstBikeIsNotTried) {
    // Replaces the 1 from SetUp, so this claim must choose the garage over the city.
    PlayerPreb::SetFirstTimeTryCar(0);
    Mission(MissionType::Shipper, 0);
    OpenFail(LoseReason::TimeOut);
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "claim/btnClaim"));
    EXPECT_EQ(Loading(), "Garage");
}

TEST_F(ResultTest, FailNextSkipsTheLevelOnceAndRestartReplaysIt) {
    Mission(MissionType::Rada, 4);
    OpenFail(LoseReason::TimeOut);
    // Leaves the game in slow motion, as a ride might; the exit must bring the scale back to 1 or
    // the next scene would run slow.
    Time::SetTimeScale(0.3f);
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "claim/btnNext"));
    // The result is ignored, since the fading screen may or may not take the press. What counts is
    // that level 4 becomes 5 and not 6.
    UiDriver::Press(std::string(kFail) + "claim/btnNext");
    EXPECT_EQ(data().GetMissionLevel(MissionType::Rada), 5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Loading(), "BigCity");
    EXPECT_EQ(ui->currentMission, MissionType::Rada);
    tw.StepFrames(20);
    EXPECT_FALSE(FailOpen());
}

TEST_F(ResultTest, AfterABrokenBikeNextDoesNothingWhileRestartAndClaimWork) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // While this flag is set, Next is refused on either screen; the other exits still work.
    gm->isCarBreak = true;
    Mission(MissionType::RopeBank, 2);
    OpenFail(LoseReason::CarBroke);
    ASSERT_TRUE(Press(std::string(kFail) + "claim/btnNext"));
    EXPECT_EQ(data().GetMissionLevel(MissionType::RopeBank), 2);
    // The press was taken but nothing followed: no scene asked for, the level unchanged and the
    // screen still open.
    EXPECT_EQ(Loading(), "");
    EXPECT_TRUE(FailOpen());
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "btnRestart"));
    EXPECT_EQ(Loading(), "BigCity");
    EXPECT_EQ(ui->currentMission, MissionType::RopeBank);
    // Restart replays the same level, so neither the level nor the mission type may change.
    EXPECT_EQ(data().GetMissionLevel(MissionType::RopeBank), 2);
    tw.StepFrames(20);
    // Restart took the screen down with it.
    EXPECT_FALSE(FailOpen());
}

// ---- refusals and counters ------------------------------------------------------------------

TEST_F(ResultTest, EachOpeningCountsOnceAndASecondReportIsIgnored) {
    Mission(MissionType::ZigZag, 1);
    // The daily mission goals are indexed by the mission type's number.
    const int goal = static_cast<int>(MissionType::ZigZag);
    const int finish = static_cast<int>(AchievementType::FinishMission);
    win().Init();
    tw.StepFrames(2);
    // A second finish, and a failure after the win.
    win().Init();
    fail().Init(LoseReason::TimeOut);
    tw.StepSeconds(6.0, 0.05);
    // Reports once more, 6 s into the screen's run, to show that the refusal lasts as long as the
    // screen is open and not just for its first frames.
    win().Init();
    EXPECT_EQ(PlayerPreb::GetGoalMission(goal), 1);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(finish), 1.0f);
    // One raise from level 1. Each repeated Init that got through would add another.
    EXPECT_EQ(data().GetMissionLevel(MissionType::ZigZag), 2);
    EXPECT_EQ(Count("x_level_zigzac_win"), 1);
    EXPECT_EQ(Count("x_level_zigzac_fail"), 0);
    EXPECT_FALSE(FailOpen());
}

TEST_F(ResultTest, TheFailScreenRefusesASecondFailureAndTheWinScreenRefusesToOpenOverIt) {
    Mission(MissionType::Shipper, 0);
    const int goal = static_cast<int>(MissionType::Shipper);
    fail().Init(LoseReason::TimeOut);
    tw.StepFrames(2);
    // A different reason on purpose: the single logged event must keep the first one, time_out.
    fail().Init(LoseReason::DeadZone);
    win().Init();
    tw.StepSeconds(5.0, 0.05);
    EXPECT_FALSE(win().CheckOn());
    EXPECT_FALSE(win().gameObject()->activeSelf());
    // A failed mission counts towards the daily goal and the finish achievement just as a won one
    // does. Only the level stays where it was.
    EXPECT_EQ(PlayerPreb::GetGoalMission(goal), 1);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::FinishMission)), 1.0f);
    EXPECT_EQ(Count("x_level_ship_fail"), 1);
    EXPECT_EQ(Param("x_level_ship_fail", "reason"), "time_out");
    EXPECT_EQ(data().GetMissionLevel(MissionType::Shipper), 0);
}

TEST_F(ResultTest, WithoutACityHudTheFailScreenStaysShut) {
    // Destroyed at once and not at the end of the frame, so the HUD is already gone when Init
    // looks for it. The hud pointer must not be used after this.
    engine::DestroyImmediate(hud->gameObject());
    Mission(MissionType::Shipper, 0);
    fail().Init(LoseReason::TimeOut);
    tw.StepFrames(2);
    EXPECT_FALSE(FailOpen());
    // The refusal comes before the counting, so a screen that never opened leaves the daily goal
    // alone.
    EXPECT_EQ(PlayerPreb::GetGoalMission(static_cast<int>(MissionType::Shipper)), 0);
}

TEST_F(ResultTest, AClaimedDailyGoalStaysClaimed) {
    const int goal = static_cast<int>(MissionType::Rada);
    // -1 marks a goal whose reward was taken. Adding one for this win would make it 0, and the
    // goal could then be earned again.
    PlayerPreb::SetGoalMission(goal, -1);
    Mission(MissionType::Rada, 0);
    win().Init();
    EXPECT_EQ(PlayerPreb::GetGoalMission(goal), -1);
}

TEST_F(ResultTest, WinNextTakesThePanelsDownSoTheNextWinOpensAgain) {
    Mission(MissionType::ZigZag, 0);
    OpenWin();
    ASSERT_TRUE(UiDriver::Press(std::string(kWin) + "claim/btnNext"));
    // Next switches the screen off within the press, without waiting for a frame.
    EXPECT_FALSE(win().gameObject()->activeSelf());
    EXPECT_FALSE(win().CheckOn());
    EXPECT_EQ(Loading(), "BigCity");
    EXPECT_EQ(ui->currentMission, MissionType::ZigZag);
    // The next level's finish.
    win().Init();
    EXPECT_TRUE(win().CheckOn());
    // Two openings from level 0, each raising it by one.
    EXPECT_EQ(data().GetMissionLevel(MissionType::ZigZag), 2);
}

TEST_F(ResultTest, AWinScreenSwitchedOffFromOutsideOpensAgain) {
    Mission(MissionType::Rada, 0);
    OpenWin();
    // Switches the object off without any of the screen's own exits. CheckOn must follow the
    // object's real state, or the screen would count as open for good and refuse later wins.
    win().gameObject()->SetActive(false);
    EXPECT_FALSE(win().CheckOn());
    win().Init();
    EXPECT_TRUE(win().CheckOn());
    EXPECT_EQ(data().GetMissionLevel(MissionType::Rada), 2);
}

TEST_F(ResultTest, WinNextWaitsForARepairAndFreeRideLeavesTheMission) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    Mission(MissionType::Shipper, 0);
    OpenWin();
    // Set after the screen has opened, so the refusal has to come from the press itself.
    gm->isCarBreak = true;
    ASSERT_TRUE(Press(std::string(kWin) + "claim/btnNext"));
    EXPECT_TRUE(win().CheckOn());
    EXPECT_EQ(Loading(), "");
    // Home is not held back by the broken bike. It ends the mission and loads the city for free
    // ride.
    ASSERT_TRUE(UiDriver::Press(std::string(kWin) + "claim/btnHome"));
    EXPECT_FALSE(win().gameObject()->activeSelf());
    EXPECT_EQ(ui->currentMission, MissionType::None);
    EXPECT_EQ(Loading(), "BigCity");
}

// ---- rows -----------------------------------------------------------------------------------

TEST(MissionResultRows, FormatsOfTheThreeRows) {
    // The same value goes through three different roundings. 3725 is 1 h, 2 min and 5 s.
    struct Case {
        float value;
        const char* time;
        const char* obstacles;
        const char* air;
    } cases[] = {
        {3725.0f, "TIME: 01:02:05", "Obstacle(s) Break: 3725", "Air Time: 3725.00"},
        {3.0f, "TIME: 00:00:03", "Obstacle(s) Break: 3", "Air Time: 3.00"},
        {2.456f, "TIME: 00:00:02", "Obstacle(s) Break: 2", "Air Time: 2.46"},
        {59.9f, "TIME: 00:00:59", "Obstacle(s) Break: 60", "Air Time: 59.90"},
        {0.0f, "TIME: 00:00:00", "Obstacle(s) Break: 0", "Air Time: 0.00"},
        // The countdown's last tick after a time-out.
        {-1.0f, "TIME: 00:00:00", "Obstacle(s) Break: -1", "Air Time: -1.00"},
    };
    for (const Case& c : cases) {
        // The time drops the fraction, so 59.9 reads 59 s, and it stops at zero for negative
        // values.
        EXPECT_EQ(MissionResult::TimeText(c.value), c.time) << c.value;
        // The count rounds to the nearest whole number, so 59.9 gives 60 while 2.456 gives 2. A
        // negative value is shown as it is.
        EXPECT_EQ(MissionResult::ObstacleText(c.value), c.obstacles) << c.value;
        // Two decimals, rounded: 2.456 becomes 2.46.
        EXPECT_EQ(MissionResult::AirTimeText(c.value), c.air) << c.value;
    }
}

TEST_F(ResultTest, RowsCountUpFromZeroOverOneSecondInTurn) {
    Mission(MissionType::Shipper, 0);
    // The three fields feed rows 0, 1 and 2 in this order.
    ui->coutTime = 3725.0f;
    ui->obtacle = 10.0f;
    ui->airTime = 2.5f;
    win().Init();
    // The result panel shows 4.7 s after the opening; its fade ends a little later.
    tw.StepSeconds(4.6, 0.05);
    // 4.6 s and then 4.9 s bracket the moment when the panel appears, so a shift of the delay in
    // either direction is caught.
    EXPECT_FALSE(UiDriver::IsActive(std::string(kWin) + "childWins/0"));
    tw.StepSeconds(0.3, 0.05);
    ASSERT_TRUE(UiDriver::IsActive(std::string(kWin) + "childWins/0"));
    // The rows run one after another: the second stays hidden while the first is counting.
    EXPECT_FALSE(UiDriver::IsActive(std::string(kWin) + "childWins/1"));
    tw.StepSeconds(1.0, 0.05);
    EXPECT_EQ(Text(std::string(kWin) + "childWins/0/txtDes"), "TIME: 01:02:05");
    tw.StepSeconds(1.0, 0.05);
    ASSERT_TRUE(UiDriver::IsActive(std::string(kWin) + "childWins/1"));
    ChildWin* obstacles = win().childWins[1].Get();
    // Count the obstacle row from its start: halfway at 0.5 s, done at 1 s.
    obstacles->Init(10.0f, false);
    tw.StepSeconds(0.5, 0.05);
    // Half of the one second is gone, so half of 10 is shown.
    EXPECT_EQ(Text(std::string(kWin) + "childWins/1/txtDes"), "Obstacle(s) Break: 5");
    tw.StepSeconds(0.5, 0.05);
    EXPECT_EQ(Text(std::string(kWin) + "childWins/1/txtDes"), "Obstacle(s) Break: 10");
    tw.StepSeconds(2.2, 0.05);
    EXPECT_EQ(Text(std::string(kWin) + "childWins/2/txtDes"), "Air Time: 2.50");
}

TEST_F(ResultTest, TheBadgeNeedsTheFlagAValueAboveZeroAndLuck) {
    ChildWin* row = win().childWins[1].Get();
    // The screen is switched on by hand instead of opened with Init, so the row is active without
    // the screen's own sequence driving it.
    win().gameObject()->SetActive(true);
    auto badgeAfter = [&](float value, bool allowed, uint32_t seed) {
        // Seeding right before Init makes the draw repeatable, so a given seed gives the same
        // answer on every run.
        Random::InitState(seed);
        row->Init(value, allowed);
        // Just past the one-second count, after which the badge is decided.
        tw.StepSeconds(1.1, 0.05);
        return row->txtBest->activeSelf();
    };
    int shown = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        EXPECT_FALSE(badgeAfter(5.0f, false, seed));
        EXPECT_FALSE(badgeAfter(0.0f, true, seed));
        // Adds 1 for each seed that shows the badge.
        shown += badgeAfter(5.0f, true, seed);
    }
    // One chance in two.
    EXPECT_GT(shown, 4);
    // About 12 of the 24 draws are expected. The accepted range of 5 to 19 is wide, so it catches
    // a badge that nearly always or hardly ever shows, not a small bias.
    EXPECT_LT(shown, 20);
}

TEST_F(ResultTest, TheFailScreenNeverShowsTheBadge) {
    Mission(MissionType::Shipper, 0);
    // All three values are above zero, so the missing badge cannot be put down to an empty row.
    ui->coutTime = 30.0f;
    ui->obtacle = 4.0f;
    ui->airTime = 3.0f;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Random::InitState(seed);
        // An open screen would refuse Init, so it is called only while the screen is shut.
        if (!FailOpen()) fail().Init(LoseReason::TimeOut);
        tw.StepSeconds(6.0, 0.05);
        for (auto& r : fail().childWins) EXPECT_FALSE(r->txtBest->activeSelf());
        fail().InitDes();
    }
}

TEST_F(ResultTest, HidingAScreenClearsTheRideCountersButNotTheTime) {
    Mission(MissionType::Shipper, 0);
    ui->coutTime = 12.0f;
    ui->obtacle = 4.0f;
    ui->airTime = 3.0f;
    OpenFail(LoseReason::TimeOut);
    ASSERT_TRUE(UiDriver::Press(std::string(kFail) + "btnRestart"));
    // The counters are cleared when the screen goes away, after its fade, and not at the press.
    tw.StepFrames(20);
    EXPECT_FLOAT_EQ(ui->obtacle, 0.0f);
    EXPECT_FLOAT_EQ(ui->airTime, 0.0f);
    // The time is left alone; only the obstacle count and the air time start again from zero.
    EXPECT_FLOAT_EQ(ui->coutTime, 12.0f);
}

TEST_F(ResultTest, ATimedOutRunShowsNoTimeLeft) {
    Mission(MissionType::Rada, 0);
    // The countdown can end one tick below zero, and the row must not show that as a negative
    // time.
    ui->coutTime = -1.0f;
    fail().Init(LoseReason::TimeOut);
    tw.StepSeconds(1.5, 0.05);
    EXPECT_EQ(Text(std::string(kFail) + "childWins/0/txtDes"), "TIME: 00:00:00");
}

// ---- coin burst -----------------------------------------------------------------------------

TEST_F(ResultTest, ASecondCoinBurstPaysThePendingOneFirst) {
    // The fixture's HUD has no coin burst of its own, so one is made and attached here.
    auto* burst = UiFactory::Node("parCoin", hud->gameObject())->AddComponent<UIParticleImage>();
    hud->parCoin = burst;
    tw.StepFrames(1);
    const int coins = Coins();
    hud->SpawnParCoin(ParCoinType::Wanted);
    // The HUD holds one pending type. Starting a second burst would overwrite the first, so the
    // first one's 3000 is paid at this point and the new one stays pending.
    hud->SpawnParCoin(ParCoinType::Comercial);
    EXPECT_EQ(Coins(), coins + 3000);
    EXPECT_EQ(hud->parCoinType, ParCoinType::Comercial);
    hud->BonusCoin();  // the burst's finish
    // The finish adds the 200 of the pending burst: 3000 + 200.
    EXPECT_EQ(Coins(), coins + 3200);
    // A burst still flying when the HUD goes away is paid too.
    hud->SpawnParCoin(ParCoinType::ComercialX2);
    hud->gameObject()->SetActive(false);
    // Switching the HUD off pays the last 1000 at once, without waiting for a finish that would no
    // longer come: 3200 + 1000 = 4200.
    EXPECT_EQ(Coins(), coins + 4200);
}

// ---- mission pieces of the HUD --------------------------------------------------------------

class MissionHudTest : public ResultTest {
protected:
    // Adds the mission pieces to the bare HUD, with traffic and the pause button switched off, so
    // that either one turning on shows that the ride has started.
    void SetUp() override {
        ResultTest::SetUp();
        ScreenBuilders::BuildMissionHud(hud->gameObject(), *hud);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        traffic = GameObject::Create("traffic");
        traffic->SetActive(false);
        gm->trafficComponent = traffic;
        pause = GameObject::Create("btnPause", hud->gameObject());
        pause->SetActive(false);
        hud->btnPause = pause;
        tw.StepFrames(1);
    }
    GameManager* gm = nullptr;
    GameObject* traffic = nullptr;
    GameObject* pause = nullptr;
};

TEST_F(MissionHudTest, TheStartCountdownTakesFourSecondsThenStartsTheRide) {
    struct Case {
        MissionType type;
        bool traffic;
    } cases[] = {{MissionType::Shipper, true},   {MissionType::Rada, true},      {MissionType::ZigZag, true},
                 {MissionType::RopeBank, false}, {MissionType::MegaRamp, false}};
    for (const Case& c : cases) {
        ui->currentMission = c.type;
        // The previous case left both switched on, so they are reset to make each start visible
        // again.
        traffic->SetActive(false);
        pause->SetActive(false);
        UIStartMission* start = hud->uIStartMission.Get();
        // Activating the object is what starts the countdown; there is no separate call.
        start->gameObject()->SetActive(true);
        // 3.9 s and 4.1 s bracket the end of the countdown.
        tw.StepSeconds(3.9, 0.05);
        EXPECT_TRUE(start->gameObject()->activeSelf()) << game_types::Name(c.type);
        EXPECT_FALSE(pause->activeSelf());
        tw.StepSeconds(0.2, 0.05);
        EXPECT_FALSE(start->gameObject()->activeSelf()) << game_types::Name(c.type);
        // Traffic depends on the mission type: the bank robbery and the mega ramp start without
        // it. The pause button comes on for all five.
        EXPECT_EQ(traffic->activeSelf(), c.traffic) << game_types::Name(c.type);
        EXPECT_TRUE(pause->activeSelf());
    }
}

TEST_F(MissionHudTest, TheScorePanelAddsTheShownSpeedOfEachCheckpoint) {
    auto* speed = GameObject::Create("uISpeedDetail", hud->gameObject())->AddComponent<UISpeedDetail>();
    // The score panel takes the speed from the HUD's speed display, so one has to be attached
    // before the first Plus.
    hud->uISpeedDetail = speed;
    UIRadaMission* rada = hud->uiRadaMission.Get();
    rada->gameObject()->SetActive(true);
    speed->speed = 80.0f;
    rada->Plus();
    tw.StepSeconds(2.2, 0.05);
    EXPECT_EQ(rada->txtScore->PlainText(), "80KM");
    speed->speed = 95.2f;
    rada->Plus();
    // The added amount is set at once, before any time passes; the total follows as the animation
    // runs.
    EXPECT_EQ(rada->txtPlus->PlainText(), "+95KM");
    tw.StepSeconds(2.2, 0.05);
    // Adds the numbers as shown: 95.2 counts as 95, so 80 + 95 = 175.
    EXPECT_EQ(rada->txtScore->PlainText(), "175KM");
    // The small plus label moves during the animation and must be back at its resting height for
    // the next checkpoint.
    EXPECT_NEAR(RectTransform::Of(rada->gbPlus.Get())->anchoredPosition.y, 0.0f, 0.01f);
}

TEST_F(MissionHudTest, TheMiniGameCardLeadsToTheStartCountdown) {
    auto* cardObj = GameObject::Create("uiAfterCutScene", hud->gameObject());
    // Built by hand with its four panels, since the mission HUD of this fixture is not relied on
    // to bring the card.
    auto* card = cardObj->AddComponent<UIAfterCutScene>();
    card->miniGame = GameObject::Create("miniGame", cardObj);
    card->mess = GameObject::Create("mess", cardObj);
    card->story = GameObject::Create("story", cardObj);
    card->newArena = GameObject::Create("newArena", cardObj);
    card->miniGame->SetActive(false);
    // Off before Init, so that the check below proves that Init itself switches the card on.
    cardObj->SetActive(false);
    ui->currentMission = MissionType::Shipper;
    card->Init(CutSceneType::MiniGame);
    EXPECT_TRUE(cardObj->activeSelf());
    EXPECT_TRUE(card->miniGame->activeSelf());
    // The panels start active, apart from the mini game's, so Init has to switch these three off
    // as well as its own on.
    EXPECT_FALSE(card->mess->activeSelf());
    EXPECT_FALSE(card->story->activeSelf());
    EXPECT_FALSE(card->newArena->activeSelf());
    // The card stays for about 7 s; 6.8 s and 7.2 s bracket the change to the countdown.
    tw.StepSeconds(6.8, 0.05);
    EXPECT_TRUE(cardObj->activeSelf());
    EXPECT_FALSE(hud->uIStartMission->gameObject()->activeSelf());
    tw.StepSeconds(0.4, 0.05);
    EXPECT_FALSE(cardObj->activeSelf());
    // The card closes and the countdown opens within the same 0.4 s, so the player is not left
    // without either.
    EXPECT_TRUE(hud->uIStartMission->gameObject()->activeSelf());
}

}  // namespace
