// The dialogue win (talk, chest, coins) and the dialogue fail screen on the UI root, with the
// ads and analytics stand-ins started: the timing of the talk, the chest's half and full wins,
// the coin reward and its video, the fail reward, the refusals, and the mends (one coin phase
// per win, no fail over a win, the MREC put away, one claim).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/GameStateManager.h"
#include "base/UIAnim.h"
#include "bike/CarComponent.h"
#include "city/GameManager.h"
#include "city/MissionManager.h"
#include "city/UIGamePlayManager.h"
#include "content/CarTemplates.h"
#include "content/Content.h"
#include "content/ui/UIRootBuilder.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/Resources.h"
#include "platform/city/CarController.h"
#include "platform/city/VehicleSceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "ads/AdsManager.h"
#include "screens/UILoading.h"
#include "screens/UILose.h"
#include "screens/UIInstance.h"
#include "screens/UIWin.h"
#include "screens/UIWinTalk.h"
#include "support/AdsHarness.h"
#include "support/DataTestWorld.h"

using namespace engine;
using Vantorix::Base::Ads::AdsEvents;
using Vantorix::Base::Ads::AdsType;

namespace {

// The prefixes end in a slash so that a test can append the name of a child node, as in kChest +
// "btnAds".
constexpr const char* kChest = "UIInstance/uiWinTalk/uIWinPhaseOne/card/";
constexpr const char* kCoins = "UIInstance/uiWinTalk/uIWinPhaseTwo/card/";
constexpr const char* kLose = "UIInstance/uiLose/middle/card/";

// Fixture for the win and fail screens. It builds the real UI root, a HUD and a parked player car,
// then moves simulated time forward in small steps. Tests start a screen by calling its Init,
// press buttons by path, and read the outcome from the stored player data, the recorded analytics
// events and the state of the UI nodes.
class DialogueTest : public ::testing::Test {
protected:
    // Resources have to point at the source data before SetUp builds the UI from it. The old root
    // is kept because it is process-wide and later tests may rely on it.
    DialogueTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    // The time scale and resolution are global too, so they are put back here. A test that ended
    // with time slowed or paused would otherwise affect the next one.
    ~DialogueTest() override {
        Time::SetTimeScale(1.0f);
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    // The order matters: the data singletons and the ads come first, then the game state and the
    // UI root, then the car. A fatal failure here keeps the test body from running.
    void SetUp() override {
        UserDataManager::Instance();
        GameDataManager::Instance();
        // Tests start with the first bike already tried. The free ride test sets this to 0 to get
        // the Garage instead.
        PlayerPreb::SetFirstTimeTryCar(1);
        ads = std::make_unique<testing_support::AdsHarness>(tw);
        ASSERT_TRUE(ads->Start());
        ads->Load(AdsType::Rewarded);
        // A rewarded video is ready before every test, so a test can press a video button without
        // loading one itself.
        ASSERT_TRUE(ads->StepUntilStatus(AdsType::Rewarded, AdsEvents::LoadAvailable));
        GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
        GameStateManager::Play();
        ui = BuildUIRoot();
        hud = UiFactory::Canvas("HUD")->AddComponent<UIGamePlayManager>();
        // The player car, parked on a floor, as the package's active player vehicle.
        auto* floor = GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height at which the
        // car is spawned.
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        GameObject* carGo = SpawnCar(0, {0, 0, 0});
        car = carGo->GetComponent<CarController>();
        scene = GameObject::Create("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
        scene->activePlayerVehicle = car;
        // Gives the new components their first frames before the test body touches them.
        tw.StepFrames(2);
    }

    UIWinTalk& talk() { return *ui->uiWinTalk.Get(); }
    UIWinPhaseOne& chest() { return *talk().uIWinPhaseOne.Get(); }
    UIWinPhaseTwo& coins() { return *talk().uIWinPhaseTwo.Get(); }
    UILose& lose() { return *ui->uiLose.Get(); }
    UserDataManager& data() { return *UserDataManager::Instance(); }
    int Coins() { return data().GetUserCoin(); }
    // Levels are stored per mission type, so the type and its level are set together. The screens
    // under test then log, pay and raise the level of this same type.
    void Mission(MissionType type, int level) {
        ui->currentMission = type;
        data().SetMissionLevel(type, level);
    }
    // Steps are 0.05 s long, so waits are chosen to pass a mark by a step or two: 5.1 s is about
    // 102 steps and clears a 5 s mark.
    void Seconds(double s) { tw.StepSeconds(s, 0.05); }
    // From the talk to the chest phase's close button.
    void ToChest() {
        // Ends about 9.6 s after Init: 5.1 s for the talk and 4.5 s for the chest to fill and show
        // its buttons. At least one part must still be unowned, because otherwise the chest closes
        // at once and the assertion fails. A failed ASSERT leaves only this helper, not the
        // calling test.
        talk().Init();
        Seconds(5.1);
        ASSERT_TRUE(chest().gameObject()->activeSelf());
        Seconds(4.5);
    }
    // The result says whether the driver could make the press, not whether the game acted on it.
    // Several tests expect true for a press that the screen then ignores. The extra frame lets the
    // effects of the press show.
    bool Press(const std::string& path) {
        const bool ok = UiDriver::Press(path);
        tw.StepFrames(1);
        return ok;
    }
    std::string Text(const std::string& path) { return UiDriver::PlainTextOf(path); }
    bool Active(const std::string& path) { return UiDriver::IsActive(path); }
    // Looks only at the latest event of that name and only at string parameters, so a number under
    // the same name also ends as "<no parameter>". The two placeholder texts tell a missing event
    // from a missing parameter when an expectation fails.
    std::string Param(const std::string& event, const std::string& name) {
        const AnalyticsEvent* e = ads->LastEvent(event);
        if (!e) return "<no event>";
        for (const auto& p : e->params)
            if (p.name == name)
                if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
        return "<no parameter>";
    }
    // Each comparison adds 0 or 1. The count covers the whole test so far, which is why tests that
    // repeat an action compare against a value taken beforehand.
    int Count(const std::string& event) {
        int n = 0;
        for (const auto& name : ads->EventNames()) n += name == event;
        return n;
    }
    float Goal(MissionType t) { return PlayerPreb::GetGoalMission(static_cast<int>(t)); }
    float WatchAds() { return PlayerPreb::GetDailyGoal(static_cast<int>(GoalType::WatchAds)); }
    // An empty result means that no loading screen is up, so comparing with "" checks that a
    // button did not start a load.
    std::string Loading() {
        UILoading* l = UILoading::Current();
        return l ? l->loadingScene() : "";
    }
    // Every tyre, colour, skin and smoke of the catalogue, owned.
    void OwnEveryPart() {
        // Candidates() is called once for the whole loop. Once every part in it is unlocked, a new
        // call returns an empty list.
        for (const BaseItemData& item : UIWinPhaseOne::Candidates()) data().UnlockItem(item.itemType, item.id);
    }

    // Declared before ads because the harness is built on this world. Members are destroyed in
    // reverse order, so the harness goes first and never outlives the world.
    testing_support::DataTestWorld tw;
    std::unique_ptr<testing_support::AdsHarness> ads;
    UIInstance* ui = nullptr;
    UIGamePlayManager* hud = nullptr;
    CarController* car = nullptr;
    VehicleSceneManager* scene = nullptr;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(DialogueTest, TheTalkStopsTheCarLogsTheLevelNotYetRaisedAndHandsOverAtFiveSeconds) {
    Mission(MissionType::ZigZag, 3);
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* zigzag = GameObject::Create("zigzag")->AddComponent<MissionZigZagManager>();
    // 90 s cannot run out in the single frame before the check, so a stopped countdown can only
    // come from the talk.
    zigzag->time = 90;
    gm->missionZigZagManager = zigzag;
    tw.StepFrames(2);  // the city controller has started
    // The state is set to Play again after those frames, so the Complete seen below comes from the
    // talk itself.
    GameStateManager::Play();
    zigzag->StartCountTime();
    ASSERT_TRUE(zigzag->counting());
    talk().Init();
    tw.StepFrames(1);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Complete);
    EXPECT_TRUE(ui->stopBreakCar);
    EXPECT_FALSE(car->canControl) << "the player car loses control";
    EXPECT_TRUE(car->GetComponent<CarComponent>()->camWin->gameObject()->activeSelf()) << "the car's win camera";
    EXPECT_FALSE(zigzag->counting()) << "the ZigZag countdown stops";
    EXPECT_EQ(Count("x_level_zigzac_win"), 1);
    EXPECT_EQ(Param("x_level_zigzac_win", "level"), "3");
    EXPECT_EQ(data().GetMissionLevel(MissionType::ZigZag), 3) << "the coin phase raises it";
    // Counts cannot be negative, so a sum of 0 means the MREC was neither shown nor requested.
    EXPECT_EQ(Count("Mrec_ShowSuccess") + Count("Mrec_LoadRequest"), 0) << "no MREC";
    Seconds(3.6);
    // Which sponsor line is spoken is not fixed, so the finished text only has to be one of the
    // four.
    const std::string line = talk().txtMess->PlainText();
    const auto& lines = talk().sponsorLines;
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(lines.size(), 4u);
    // Together with the frame and the 3.6 s above, this stops just short of the 5 s handover. The
    // next 0.3 s crosses it, which pins the moment from both sides.
    Seconds(1.2);  // 4.85 s
    EXPECT_FALSE(chest().gameObject()->activeSelf());
    EXPECT_TRUE(talk().uIWinPhaseZero->activeSelf());
    Seconds(0.3);
    EXPECT_TRUE(chest().gameObject()->activeSelf()) << "the chest at 5 s";
    EXPECT_FALSE(talk().uIWinPhaseZero->activeSelf());
    // Init is refused while the talk is running, so the win is not logged twice.
    talk().Init();  // a second finish while the sequence runs
    EXPECT_EQ(Count("x_level_zigzac_win"), 1);
}

TEST_F(DialogueTest, TheTalkShowsTheInterstitialOnlyWhenTheSettingAllowsIt) {
    Mission(MissionType::Shipper, 0);
    // With this at 0 the second pass does show an ad, so the setting under test is all that
    // separates the two passes.
    Vantorix::Base::Ads::AdsManager::Instance()->adsConfigs.timePlayToShowAds = 0;
    ads->Load(AdsType::Interstitial);
    ASSERT_TRUE(ads->StepUntilStatus(AdsType::Interstitial, AdsEvents::LoadAvailable));
    // The refused pass runs first and leaves the loaded interstitial unused, so the second pass
    // can show it without another load.
    for (bool allowed : {false, true}) {
        PlayerPreb::SetShowInterUiWin(allowed);
        const int before = Count("Interstitial_ShowSuccess");
        // A running sequence refuses Init. Switching the object off ends it and makes the next
        // Init count as a new win.
        talk().gameObject()->SetActive(false);
        tw.StepFrames(1);
        talk().Init();
        Seconds(6.0);
        EXPECT_EQ(Count("Interstitial_ShowSuccess"), before + (allowed ? 1 : 0)) << allowed;
        if (allowed) {
            EXPECT_EQ(Param("Interstitial_ShowSuccess", "position"), "WIN");
        }
        Seconds(10.0);  // the ad closes itself in the stand-in
    }
}

TEST_F(DialogueTest, WinsAlternateBetweenAHalfAndAFullChest) {
    Mission(MissionType::Rada, 0);
    // The stored value counts halves of a chest. From 0 the first win gives 1 (fill 0.5, "50%"),
    // the second gives 2 ("100%"), and the third starts over at 1.
    PlayerPreb::SetUnlockItemPercent(0.0f);
    // First win: half.
    ToChest();
    EXPECT_FLOAT_EQ(PlayerPreb::UnlockItemPercent(), 1.0f);
    EXPECT_FLOAT_EQ(chest().fill->fillAmount(), 0.5f);
    EXPECT_EQ(Text(std::string(kChest) + "txtPercent"), "50%");
    EXPECT_TRUE(Active(std::string(kChest) + "btnAds/getmore"));
    EXPECT_FALSE(Active(std::string(kChest) + "btnAds/claim"));
    EXPECT_FALSE(Active(std::string(kChest) + "item"));
    EXPECT_TRUE(Active(std::string(kChest) + "btnNoThanks"));
    // Copied by value, so the check still refers to this win's item whatever the chest holds
    // later.
    const BaseItemData halfItem = chest().currentItem;
    EXPECT_FALSE(data().IsItemUnlocked(halfItem.itemType, halfItem.id)) << "nothing given at half";
    ASSERT_TRUE(Press(std::string(kChest) + "btnNoThanks"));
    EXPECT_TRUE(coins().gameObject()->activeSelf());
    // Second win: full, the chest opens on its item.
    talk().gameObject()->SetActive(false);
    ToChest();
    EXPECT_FLOAT_EQ(PlayerPreb::UnlockItemPercent(), 2.0f);
    EXPECT_EQ(Text(std::string(kChest) + "txtPercent"), "100%");
    EXPECT_TRUE(Active(std::string(kChest) + "btnAds/claim"));
    EXPECT_TRUE(Active(std::string(kChest) + "item"));
    EXPECT_TRUE(chest().shiny->isPlaying());
    // The chest picture has faded out by now and the item stands in its place. The small tolerance
    // allows for the end of the fade.
    EXPECT_NEAR(chest().chest->gameObject()->GetComponent<CanvasGroup>()->alpha, 0.0f, 1e-3f);
    // The video gives the item.
    const BaseItemData item = chest().currentItem;
    ASSERT_TRUE(Press(std::string(kChest) + "btnAds"));
    // Long enough for the video to play, close and pay. At a full chest the payment also closes
    // the chest phase and starts the coins, with no further press.
    Seconds(8.0);
    EXPECT_TRUE(data().IsItemUnlocked(item.itemType, item.id));
    EXPECT_EQ(data().GetCurrentItemUserUse(item.itemType), item.id) << "and equips it";
    EXPECT_FLOAT_EQ(WatchAds(), 1.0f);
    EXPECT_FALSE(chest().gameObject()->activeSelf());
    EXPECT_TRUE(coins().gameObject()->activeSelf());
    // Third win: half again.
    talk().gameObject()->SetActive(false);
    ToChest();
    EXPECT_FLOAT_EQ(PlayerPreb::UnlockItemPercent(), 1.0f);
}

TEST_F(DialogueTest, AVideoAtHalfOpensTheChestAtOnceAndTheNextWinStartsAtHalf) {
    Mission(MissionType::Rada, 0);
    // 2 is the value a full chest leaves behind, so this win starts over at 1, a half chest.
    PlayerPreb::SetUnlockItemPercent(2.0f);
    ToChest();
    ASSERT_FLOAT_EQ(PlayerPreb::UnlockItemPercent(), 1.0f);
    const BaseItemData item = chest().currentItem;
    ASSERT_TRUE(Press(std::string(kChest) + "btnAds"));
    Seconds(5.0);  // the video and its 1 s
    EXPECT_TRUE(data().IsItemUnlocked(item.itemType, item.id)) << "given at once";
    // The video supplies the missing half, 1 + 1 = 2. The value is stored as a full chest, so the
    // next win begins again at 1.
    EXPECT_FLOAT_EQ(PlayerPreb::UnlockItemPercent(), 2.0f);
    EXPECT_FALSE(Active(std::string(kChest) + "btnAds"));
    // The item is already owned at this point. This wait is for the fill to run from half to full
    // and for the item to appear.
    Seconds(3.5);
    EXPECT_FLOAT_EQ(chest().fill->fillAmount(), 1.0f);
    EXPECT_EQ(Text(std::string(kChest) + "txtPercent"), "100%");
    EXPECT_TRUE(Active(std::string(kChest) + "item"));
    // Unlike the video at a full chest, this one leaves the chest phase open, and the coins start
    // only after btnNoThanks.
    EXPECT_TRUE(chest().gameObject()->activeSelf()) << "the player closes it";
    EXPECT_TRUE(Active(std::string(kChest) + "btnNoThanks"));
    EXPECT_FLOAT_EQ(WatchAds(), 1.0f);
    ASSERT_TRUE(Press(std::string(kChest) + "btnNoThanks"));
    talk().gameObject()->SetActive(false);
    ToChest();
    EXPECT_FLOAT_EQ(PlayerPreb::UnlockItemPercent(), 1.0f);
}

TEST_F(DialogueTest, WithEveryPartOwnedTheChestClosesAtOnceAndTheCoinsFollow) {
    Mission(MissionType::Shipper, 0);
    OwnEveryPart();
    ASSERT_TRUE(UIWinPhaseOne::Candidates().empty());
    talk().Init();
    // ToChest cannot be used here because it asserts that the chest is showing at this moment.
    Seconds(5.1);
    EXPECT_FALSE(chest().gameObject()->activeSelf());
    EXPECT_TRUE(coins().gameObject()->activeSelf());
}

// Mend: however often the chest phase ends, the coin phase starts once per win.
TEST_F(DialogueTest, TheCoinPhaseStartsOncePerWinHoweverOftenTheChestEnds) {
    Mission(MissionType::MegaRamp, 4);
    // 1 + 1 = 2, so the video pays an item and closes the chest by itself, which adds one more way
    // for the phase to end.
    PlayerPreb::SetUnlockItemPercent(1.0f);  // this win is a full chest
    const float goal = Goal(MissionType::MegaRamp);
    const float finished = PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::FinishMission));
    ToChest();
    ASSERT_TRUE(Press(std::string(kChest) + "btnAds"));
    // This press ends the chest phase and starts the coins. The video's payment, the direct call
    // and the stray Init that follow must not start them again, or the level would pass 5 and the
    // goal would rise by more than 1.
    ASSERT_TRUE(Press(std::string(kChest) + "btnNoThanks"));  // closed while the video plays
    Seconds(8.0);                                              // and then the video pays
    chest().Click_Nothank();
    coins().Init();  // a stray second start
    EXPECT_EQ(data().GetMissionLevel(MissionType::MegaRamp), 5) << "raised once";
    EXPECT_FLOAT_EQ(Goal(MissionType::MegaRamp), goal + 1.0f);
    EXPECT_FLOAT_EQ(PlayerPreb::GetDailyAchievement(static_cast<int>(AchievementType::FinishMission)), finished + 1.0f);
    EXPECT_FLOAT_EQ(WatchAds(), 1.0f) << "the video that paid still gave its item";
    // The next win starts a coin phase of its own.
    talk().gameObject()->SetActive(false);
    ToChest();
    ASSERT_TRUE(Press(std::string(kChest) + "btnNoThanks"));
    EXPECT_EQ(data().GetMissionLevel(MissionType::MegaRamp), 6);
}

// The amounts expected for one mission type at one level. tripled is three times total, for
// example 3 x 3850 = 11550.
struct CoinCase {
    MissionType type;
    int level;
    int total, tripled;
};

// Adds the parameter to the shared fixture, so every case gets its own fresh world, UI and ads.
class DialogueCoinTest : public DialogueTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(DialogueCoinTest, TheCoinPhasePaysTheWinRewardOnceAndRaisesTheLevel) {
    const CoinCase& c = GetParam();
    Mission(c.type, c.level);
    const int before = Coins();
    ToChest();
    ASSERT_TRUE(Press(std::string(kChest) + "btnNoThanks"));
    EXPECT_EQ(Text(std::string(kCoins) + "txtTotalReward"), std::to_string(c.total));
    EXPECT_EQ(Text(std::string(kCoins) + "btnClaimX3/label"), std::to_string(c.tripled));
    // The level goes up as soon as the coin phase starts, before any claim is pressed.
    EXPECT_EQ(data().GetMissionLevel(c.type), c.level + 1);
    EXPECT_FALSE(Active(std::string(kCoins) + "claim"));
    // 2.9 s stays under the 3 s mark and the following 0.2 s passes it, so a claim that appears
    // too early or too late fails.
    Seconds(2.9);
    EXPECT_FALSE(Active(std::string(kCoins) + "claim"));
    Seconds(0.2);
    EXPECT_TRUE(Active(std::string(kCoins) + "claim")) << "3 s after the coin phase starts";
    EXPECT_FLOAT_EQ(coins().btnClaimX3->fillAmount(), 1.0f);
    // Three presses, one payment. The first claim pays the plain total, and both the second claim
    // and the triple button are then ignored. The wait below gives a wrongly started video time to
    // pay, and WatchAds staying at 0 shows that none did.
    ASSERT_TRUE(Press(std::string(kCoins) + "claim/btnClaim"));
    ASSERT_TRUE(Press(std::string(kCoins) + "claim/btnClaim"));
    ASSERT_TRUE(Press(std::string(kCoins) + "btnClaimX3"));
    Seconds(8.0);
    EXPECT_EQ(Coins(), before + c.total);
    EXPECT_EQ(Param("earn_virtual_currency", "virtual_currency_name"), "win_coin");
    EXPECT_FLOAT_EQ(WatchAds(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Types, DialogueCoinTest,
                         ::testing::Values(CoinCase{MissionType::RopeBank, 0, 3850, 11550},
                                           CoinCase{MissionType::ZigZag, 7, 2970, 8910},
                                           CoinCase{MissionType::Shipper, 2, 3520, 10560}));

TEST_F(DialogueTest, TheTripledVideoPaysOnceAndTheWayOutLeavesTheSequence) {
    Mission(MissionType::RopeBank, 0);
    const int before = Coins();
    ToChest();
    ASSERT_TRUE(Press(std::string(kChest) + "btnNoThanks"));
    // Past the 3 s at which the claim group appears, since its buttons are pressed further down.
    Seconds(3.2);
    ASSERT_TRUE(Press(std::string(kCoins) + "btnClaimX3"));
    Seconds(8.0);
    // RopeBank at level 0 pays 3850, and the video pays 3 x 3850 = 11550 in place of that amount,
    // not on top of it.
    EXPECT_EQ(Coins(), before + 11550);
    EXPECT_EQ(Param("earn_virtual_currency", "virtual_currency_name"), "x3_coins");
    EXPECT_FLOAT_EQ(WatchAds(), 1.0f);
    // The plain claim remains on screen after the video, but the reward has been paid and the
    // press adds nothing.
    ASSERT_TRUE(Press(std::string(kCoins) + "claim/btnClaim"));
    EXPECT_EQ(Coins(), before + 11550);
    // Next is refused while the car is broken; then it loads the next level, once.
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->isCarBreak = true;
    // The driver makes the press, yet the button does nothing: no load starts and the sequence
    // stays up.
    ASSERT_TRUE(Press(std::string(kCoins) + "claim/btnNext"));
    EXPECT_EQ(Loading(), "");
    EXPECT_TRUE(talk().CheckOn());
    gm->isCarBreak = false;
    ASSERT_TRUE(Press(std::string(kCoins) + "claim/btnNext"));
    EXPECT_EQ(Loading(), "BigCity");
    EXPECT_EQ(ui->currentMission, MissionType::RopeBank) << "the same mission, next level";
    Seconds(0.5);
    EXPECT_FALSE(talk().CheckOn()) << "the sequence does not stay over the next scene";
}

TEST_F(DialogueTest, FreeRideLeavesTheMissionForTheGarageBeforeTheFirstBikeWasTried) {
    Mission(MissionType::Shipper, 0);
    // Overrides the 1 set in SetUp. It has to be set before the home button is pressed, as that is
    // where the destination is decided.
    PlayerPreb::SetFirstTimeTryCar(0);
    ToChest();
    ASSERT_TRUE(Press(std::string(kChest) + "btnNoThanks"));
    Seconds(3.2);
    ASSERT_TRUE(Press(std::string(kCoins) + "claim/btnHome"));
    EXPECT_EQ(Loading(), "Garage");
    EXPECT_EQ(ui->currentMission, MissionType::None);
}

// ---- lose -----------------------------------------------------------------------------------

struct LoseCase {
    MissionType type;
    int level;
    LoseReason reason;
    const char* event;
    const char* reasonText;
};

class DialogueLoseTest : public DialogueTest, public ::testing::WithParamInterface<LoseCase> {};

TEST_P(DialogueLoseTest, Pays1430OnceWithTheLevelNotRaised) {
    const LoseCase& c = GetParam();
    Mission(c.type, c.level);
    const int before = Coins();
    const float goal = Goal(c.type);
    lose().Init(c.reason);
    tw.StepFrames(1);
    EXPECT_FALSE(Active(std::string(kLose) + "btnRestart"));
    // One frame of the fade-in may already have run, so the alpha is allowed up to 0.1.
    EXPECT_NEAR(lose().middle->alpha, 0.0f, 0.1f);
    Seconds(1.1);
    EXPECT_TRUE(Active(std::string(kLose) + "btnRestart")) << "after 1 s";
    EXPECT_FALSE(Active(std::string(kLose) + "claim"));
    // With the frame and the 1.1 s above this makes about 3.1 s, just past the moment the claim
    // group appears.
    Seconds(2.0);
    EXPECT_TRUE(Active(std::string(kLose) + "claim")) << "after 3 s";
    EXPECT_EQ(Text(std::string(kLose) + "txtTotalReward"), "1430");
    EXPECT_EQ(Param(c.event, "level"), std::to_string(c.level));
    EXPECT_EQ(Param(c.event, "reason"), c.reasonText);
    // The goal counts finished attempts, so a failed one adds 1 just as a win does, while the
    // mission level stays where it was.
    EXPECT_FLOAT_EQ(Goal(c.type), goal + 1.0f);
    EXPECT_TRUE(ui->stopBreakCar);
    // Mend: one claim pays once.
    ASSERT_TRUE(Press(std::string(kLose) + "claim/btnClaim"));
    // Calls the handler directly because the first claim has already started the loading screen.
    // The second claim must not pay another 1430.
    lose().ClickClaim();
    EXPECT_EQ(Coins(), before + 1430);
    EXPECT_EQ(Param("earn_virtual_currency", "virtual_currency_name"), "fail_coins");
    EXPECT_EQ(data().GetMissionLevel(c.type), c.level);
    // Claiming leaves the mission, so the city loads with none selected.
    EXPECT_EQ(ui->currentMission, MissionType::None);
    EXPECT_EQ(Loading(), "BigCity");
}

INSTANTIATE_TEST_SUITE_P(
    Types, DialogueLoseTest,
    ::testing::Values(LoseCase{MissionType::RopeBank, 2, LoseReason::CarBroke, "x_level_ropebank_fail", "car_broke_misson"},
                      LoseCase{MissionType::ZigZag, 0, LoseReason::TimeOut, "x_level_zigzac_fail", "time_out"},
                      LoseCase{MissionType::MegaRamp, 5, LoseReason::DeadZone, "x_level_megaramp_fail", "dead_zone"}));

// Mend: a failure reported after either win is too late.
TEST_F(DialogueTest, TheLoseScreenRefusesToOpenOverAWinOverItselfOrWithoutTheHud) {
    Mission(MissionType::Shipper, 0);
    talk().Init();
    tw.StepFrames(1);
    lose().Init(LoseReason::TimeOut);
    tw.StepFrames(1);
    EXPECT_FALSE(lose().gameObject()->activeSelf()) << "over the dialogue win";
    talk().gameObject()->SetActive(false);
    ui->uiWin2->Init();
    tw.StepFrames(1);
    lose().Init(LoseReason::TimeOut);
    tw.StepFrames(1);
    EXPECT_FALSE(lose().gameObject()->activeSelf()) << "over the win screen";
    // The second win screen has its own intro and win objects, so all three are switched off
    // before the lose screen is expected to open.
    ui->uiWin2->gameObject()->SetActive(false);
    ui->uiWin2->intro->gameObject()->SetActive(false);
    ui->uiWin2->win->gameObject()->SetActive(false);
    lose().Init(LoseReason::TimeOut);
    tw.StepFrames(1);
    ASSERT_TRUE(lose().gameObject()->activeSelf());
    // The count is taken after the successful open, so a second Init that got through would show
    // as one more fail event.
    const int events = Count("x_level_ship_fail");
    lose().Init(LoseReason::TimeOut);
    EXPECT_EQ(Count("x_level_ship_fail"), events) << "not over itself";
    lose().gameObject()->SetActive(false);
    hud->gameObject()->SetActive(false);
    // Destroyed at once, so the HUD is already gone when Init runs on the next line. hud must not
    // be used after this.
    engine::DestroyImmediate(hud->gameObject());
    lose().Init(LoseReason::TimeOut);
    EXPECT_FALSE(lose().gameObject()->activeSelf()) << "without the HUD";
}

// Mend: every way out of the lose screen puts its MREC away.
TEST_F(DialogueTest, EveryWayOutOfTheLoseScreenHidesTheMrec) {
    ads->Load(AdsType::Mrec);
    ASSERT_TRUE(ads->StepUntilStatus(AdsType::Mrec, AdsEvents::LoadAvailable));
    // The loop covers the restart, next and claim buttons. An MREC is loaded before the loop and
    // again at the end of each pass, so every pass has one to show.
    for (const char* button : {"btnRestart", "claim/btnNext", "claim/btnClaim"}) {
        SCOPED_TRACE(button);
        // Set again in each pass, because Next raises the level and Claim clears the current
        // mission.
        Mission(MissionType::ZigZag, 1);
        // Events add up over the passes, so each pass checks for exactly one more shown and one
        // more closed.
        const int shown = Count("Mrec_ShowSuccess"), closed = Count("Mrec_Close");
        lose().Init(LoseReason::TimeOut);
        Seconds(3.2);
        EXPECT_EQ(Count("Mrec_ShowSuccess"), shown + 1);
        EXPECT_EQ(Param("Mrec_ShowSuccess", "position"), "UIFail");
        ASSERT_TRUE(Press(std::string(kLose) + button));
        EXPECT_EQ(Count("Mrec_Close"), closed + 1);
        // Lets the load finish and the lose screen go away, so that the next Init is not refused
        // for opening over itself.
        Seconds(6.0);
        ASSERT_FALSE(lose().gameObject()->activeSelf());
        ads->Load(AdsType::Mrec);
        ASSERT_TRUE(ads->StepUntilStatus(AdsType::Mrec, AdsEvents::LoadAvailable));
    }
}

TEST_F(DialogueTest, LoseNextSkipsTheLevelUnlessTheCarIsBrokenAndRestartKeepsIt) {
    Mission(MissionType::Rada, 4);
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // While the car is broken Next is ignored: nothing loads and the level stays at 4. Once the
    // flag is cleared the same button moves on to level 5.
    gm->isCarBreak = true;
    lose().Init(LoseReason::CarBroke);
    Seconds(3.2);
    ASSERT_TRUE(Press(std::string(kLose) + "claim/btnNext"));
    EXPECT_EQ(Loading(), "");
    EXPECT_EQ(data().GetMissionLevel(MissionType::Rada), 4);
    gm->isCarBreak = false;
    ASSERT_TRUE(Press(std::string(kLose) + "claim/btnNext"));
    lose().ClickNext();  // a second press, under the loading screen
    EXPECT_EQ(data().GetMissionLevel(MissionType::Rada), 5) << "once";
    EXPECT_EQ(Loading(), "BigCity");
    // Next keeps the mission type, unlike Claim, which clears it.
    EXPECT_EQ(ui->currentMission, MissionType::Rada);
}
