// The mission offer in "BigCity" with the game's content: the countdown, the markers, the
// popup's auto-accept and its buttons, stepped headless on the manual clock.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "base/UIAnim.h"
#include "bike/BikeHP.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/MissionCall.h"
#include "city/MissionManager.h"
#include "city/MissionPoint.h"
#include "city/UIGamePlayManager.h"
#include "content/BigCityScene.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "analytics/FirebaseManager.h"
#include "platform/assets/Resources.h"
#include "platform/city/PathDrawer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDriver.h"
#include "screens/UIInstance.h"
#include "support/AdsHarness.h"
#include "support/DataTestWorld.h"

using namespace engine;

namespace {

// Loads "BigCity" with the analytics manager running and drives the mission offer from both of its
// sources, the HUD's countdown and the markers on the map, to its ends: accepted, given up, timed
// out, refused or cut off by a reload. EnterCity comes first in each case and finds the objects
// that the other helpers use. Two clocks matter: the delay before an offer runs in game seconds,
// while the count inside an open offer runs in real seconds under a slowed time scale. Results are
// read from the popup, the time scale, the current mission, the log and the analytics journal.
constexpr const char* kPopup = "BigCity/Canvas/HUD/missionCall/main";

// The raw pointers gm, hud, call and bike belong to the city that EnterCity last loaded. Once a
// test makes the city load again they are stale, so such a test must fetch the new objects through
// the Instance calls or run EnterCity again.
class MissionOfferTest : public ::testing::Test {
protected:
    MissionOfferTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
        // levelsPlayable is static and one test replaces it, so the value found here is kept for
        // the destructor to put back.
        playable_ = MissionCall::levelsPlayable;
    }
    ~MissionOfferTest() override {
        MissionCall::levelsPlayable = playable_;
        // A test can end, or stop at a failed ASSERT, with an offer still slowing the world; the
        // scale is process-wide and would carry over into the next test.
        Time::SetTimeScale(1.0f);
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    // Some tests call this several times, so analytics is started only if it is not yet
    // initialized. Stored preferences such as the offer delay are set by the callers beforehand. A
    // failed ASSERT in here leaves only this helper, not the test that called it.
    void EnterCity() {
        using Vantorix::Base::Firebase::FirebaseManager;
        auto* fm = FirebaseManager::Instance();
        if (fm->Status() != Vantorix::Base::Firebase::FirebaseStatus::Initialized) {
            fm->StartRoutine(fm->DoInit());
            ASSERT_TRUE(tw.StepUntil(
                [fm] { return fm->Status() == Vantorix::Base::Firebase::FirebaseStatus::Initialized; }, 600));
        }
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        ASSERT_TRUE(tw.LoadScene("BigCity"));
        gm = GameManager::Instance();
        hud = UIGamePlayManager::Instance();
        ASSERT_TRUE(gm && hud);
        ASSERT_TRUE(tw.StepUntil([&] { return gm->player.Get() != nullptr; }, 30));
        bike = gm->player.Get();
        call = hud->missionCall.Get();
        ASSERT_NE(call, nullptr);
    }
    // Clock seconds: real time, of which the world sees the time scale's share.
    void Seconds(double s) { tw.StepSeconds(s, 0.05); }
    // Reads the popup's animation, so a popup still coming in counts as open. The tests also use
    // call->isOpen(), which is the offer's own answer; a refused offer has to be closed by both.
    bool Open() {
        UIAnim* a = call->main.Get();
        return a && (a->status() == UIAnimStatus::IsShow || a->status() == UIAnimStatus::IsShowing);
    }
    // Analytics events of a name, and the "mission" value of the last one.
    int Events(const std::string& name) {
        // The journal is counted from its start, across reloads of the city, so an expected 1
        // means once in the whole test so far.
        int n = 0;
        for (const AnalyticsEvent& e : AnalyticsSdk::Get().Events()) n += e.name == name;
        return n;
    }
    std::string MissionOf(const std::string& name) {
        std::string value = "<none>";
        for (const AnalyticsEvent& e : AnalyticsSdk::Get().Events())
            if (e.name == name)
                for (const AnalyticsParameter& p : e.params)
                    if (p.name == "mission") value = std::get<std::string>(p.value);
        return value;
    }
    // Finds the marker by its scene path, which ends in the type's name. The result is null if the
    // object or its component is missing, and RideInto dereferences it unchecked.
    MissionPoint* Marker(MissionType type) {
        GameObject* g = GameObject::Find("BigCity/collectItems/Mission/Mission_" + game_types::Name(type));
        return g ? g->GetComponent<MissionPoint>() : nullptr;
    }
    // Rides into a marker: the body jumps onto it.
    void RideInto(MissionPoint* marker) {
        const Vector3 at = marker->transform().position() + Vector3(0.0f, 0.6f, 0.0f);
        // Both the physics body and the transform are moved, so the two agree on where the bike is
        // before the three frames let the marker notice it.
        bike->bikeReferences.BikeRb->MovePosition(at);
        bike->transform().SetPosition(at);
        tw.StepFrames(3);
    }
    void BreakBike() {
        BikeHP* hp = bike->GetComponent<BikeHP>();
        // With one point left, a single hit is enough to break the bike.
        hp->hp = 1;
        hp->TakeHit("Obstacle", 0.5f);
        ASSERT_TRUE(gm->isCarBreak);
    }

    testing_support::DataTestWorld tw;
    GameManager* gm = nullptr;
    UIGamePlayManager* hud = nullptr;
    MissionCall* call = nullptr;
    TorquixBP_Pro::TorquixBikeControllerPro* bike = nullptr;

private:
    std::filesystem::path previousRoot_;
    std::function<bool(MissionType)> playable_;
};

}  // namespace

TEST_F(MissionOfferTest, TheOfferComesAfterSixtyGameSecondsOfVisibleHudAndAHiddenHudHoldsItBack) {
    EnterCity();
    ASSERT_TRUE(hud->missionShowCall.IsRunning());
    Seconds(30.0);
    hud->OffGameUI();
    Seconds(20.0);
    EXPECT_FALSE(Open());
    hud->OnGameUI();
    // Visible time is now 30 + 28.5 = 58.5 s, just short of 60. Had the hidden 20 s counted, the
    // total would be 78.5 s and the offer would already be up. The next 2 s bring it to 60.5 s.
    Seconds(28.5);
    EXPECT_FALSE(Open()) << "the 20 hidden seconds do not count";
    Seconds(2.0);
    ASSERT_TRUE(Open());
    EXPECT_FLOAT_EQ(Time::timeScale(), MissionCall::kOfferTimeScale);
    EXPECT_TRUE(call->bg->activeSelf());
    EXPECT_FALSE(hud->missionShowCall.IsRunning());
    // The type is drawn at random, so the check is for membership of the set and not for one
    // value.
    const std::set<MissionType> countdownTypes{MissionType::RopeBank, MissionType::Shipper, MissionType::Rada,
                                               MissionType::MegaRamp};
    EXPECT_TRUE(countdownTypes.count(call->missionType));
    const std::string question = UiDriver::PlainTextOf(std::string(kPopup) + "/txtChallenge");
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(question.rfind("Do you want to take ", 0), 0u) << question;
    EXPECT_NE(question.find(" CHALLENGE"), std::string::npos) << question;
    EXPECT_EQ(Events("x_popup_mission_show"), 1);
}

TEST_F(MissionOfferTest, ADelayOutsideItsRangeKeepsTheDefaultAndAShortOneOffersSooner) {
    struct Case {
        int stored;
        double offeredAfter;
    };
    // A stored 3 is used as it is, while 0 and -5 are rejected and fall back to 60 s.
    for (const Case c : {Case{3, 3.0}, Case{0, 60.0}, Case{-5, 60.0}}) {
        SCOPED_TRACE(c.stored);
        PlayerPreb::SetTimeToShowPopUpMission(c.stored);
        // The log keeps its lines from one case to the next, so the count before loading is
        // subtracted and only this case's rejection is measured.
        const size_t rejected = tw.log().Count("TIME_TO_SHOW_POPUP_MISSON " + std::to_string(c.stored) + " rejected");
        EnterCity();
        // The offer must fall in a window of 0.6 s either side of the delay: for 3 s, closed at
        // 2.4 s and open at 3.6 s; for 60 s, closed at 59.4 s and open at 60.6 s.
        Seconds(c.offeredAfter - 0.6);
        EXPECT_FALSE(call->isOpen());
        Seconds(1.2);
        EXPECT_TRUE(call->isOpen());
        EXPECT_EQ(tw.log().Count("TIME_TO_SHOW_POPUP_MISSON " + std::to_string(c.stored) + " rejected") - rejected,
                  c.stored <= 0 ? 1u : 0u);
        call->ClickGiveUp();
        // Giving up starts the delay again, so the stop has to come after it; otherwise the count
        // would still be running when the next case begins.
        hud->StopCountDownShowCall();
    }
}

TEST_F(MissionOfferTest, TheCountdownOffersTheFourRideTypesButNeverZigZagWhichOnlyItsMarkerOffers) {
    PlayerPreb::SetTimeToShowPopUpMission(1);
    EnterCity();
    std::map<MissionType, int> offered;
    // Thirty draws make a missing type unlikely: if the four came up evenly, one would be absent
    // about 7 times in 10,000 runs.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(tw.StepUntil([&] { return call->isOpen(); }, 100)) << "draw " << i;
        ++offered[call->missionType];
        call->ClickGiveUp();
        tw.StepFrames(2);
    }
    // count looks the type up without inserting it; the operator[] used for the other four yields
    // 0 for a type never drawn, which then fails the check.
    EXPECT_EQ(offered.count(MissionType::ZigZag), 0u);
    for (MissionType t : {MissionType::RopeBank, MissionType::Shipper, MissionType::Rada, MissionType::MegaRamp})
        EXPECT_GT(offered[t], 0) << game_types::Name(t);
    // With the countdown stopped, the offer that follows can only have come from the marker.
    hud->StopCountDownShowCall();
    MissionPoint* zigzag = Marker(MissionType::ZigZag);
    ASSERT_NE(zigzag, nullptr);
    ASSERT_TRUE(zigzag->available());
    RideInto(zigzag);
    EXPECT_TRUE(call->isOpen());
    EXPECT_EQ(call->missionType, MissionType::ZigZag);
    EXPECT_FALSE(zigzag->available());
    // The marker that made the offer is now cooling down, and missionCollected counts it.
    EXPECT_EQ(gm->missionCollected, 1);
}

TEST_F(MissionOfferTest, TheOfferAcceptsByItselfFiveAndAHalfRealSecondsLaterWithTheWorldSlowed) {
    EnterCity();
    RideInto(Marker(MissionType::Shipper));
    ASSERT_TRUE(call->isOpen());
    std::string counted;
    // 54 steps of 0.1 s make 5.4 s, just before the accept at 5.5 s; the 0.2 s further down
    // crosses it. The seconds are real ones, so the slowed world does not stretch the count.
    for (int i = 0; i < 54; ++i) {
        Seconds(0.1);
        EXPECT_FLOAT_EQ(Time::timeScale(), MissionCall::kOfferTimeScale);
        const std::string shown = UiDriver::PlainTextOf(std::string(kPopup) + "/txtTime");
        // The text is added only when its last character changes, so each number is recorded once
        // however many steps it stays up.
        if (counted.empty() || counted.back() != shown.back()) counted += shown;
    }
    EXPECT_EQ(counted, "54321");
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::None);
    EXPECT_EQ(Events("x_popup_mission_autoaccept"), 0);
    // A Ref turns false when its object is destroyed, which the raw gm cannot show. Waiting for
    // that and for a new instance proves a reload, not just the old city still standing.
    Ref<GameManager> old(gm);
    Seconds(0.2);
    EXPECT_EQ(Events("x_popup_mission_autoaccept"), 1);
    EXPECT_EQ(MissionOf("x_popup_mission_autoaccept"), "ship_mission");
    EXPECT_EQ(MissionOf("x_popup_mission_show"), "ship_mission");
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::Shipper);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    ASSERT_TRUE(tw.StepUntil([&] { return !old && GameManager::Instance(); }, 600)) << "BigCity loads again";
    // ... in the delivery mission, its manager on and the bike at the level's start.
    GameManager* city = GameManager::Instance();
    MissionManager* delivery = city->MissionManagerOf(MissionType::Shipper);
    ASSERT_NE(delivery, nullptr);
    EXPECT_TRUE(delivery->gameObject()->activeInHierarchy());
    EXPECT_TRUE(tw.StepUntil([&] { return city->player.Get() != nullptr; }, 60));
    EXPECT_FALSE(UIGamePlayManager::Instance()->missionShowCall.IsRunning()) << "no offers inside a mission";
    // The mission is held by UIInstance and outlives the city's reload, so it is cleared by hand.
    UIInstance::Instance()->currentMission = MissionType::None;
}

TEST_F(MissionOfferTest, AcceptingByTheButtonStartsTheMissionOnce) {
    EnterCity();
    RideInto(Marker(MissionType::Rada));
    Seconds(1.0);
    ASSERT_TRUE(UiDriver::Press(std::string(kPopup) + "/btnAccept"));
    // Called directly and before any step, while the old city and its popup still exist.
    call->ClickAccept();  // a second press while the city reloads
    EXPECT_EQ(Events("x_popup_mission_accept"), 1);
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::Rada);
    // With the second spent before the press, this passes the 5.5 s mark, so a count that survived
    // the button would show up as an auto-accept.
    Seconds(6.0);
    EXPECT_EQ(Events("x_popup_mission_autoaccept"), 0);
    UIInstance::Instance()->currentMission = MissionType::None;
}

TEST_F(MissionOfferTest, GivingUpShowsTheInterstitialOnceAndStartsTheFullDelayAgain) {
    testing_support::AdsHarness ads{tw};
    ASSERT_TRUE(ads.Start());
    ads.manager().adsConfigs.timePlayToShowAds = 0;
    ads.Load(Vantorix::Base::Ads::AdsType::Interstitial);
    // The interstitial has to be loaded before giving up, or there would be nothing to show and
    // the count of one below could not be met.
    ASSERT_TRUE(ads.StepUntilStatus(Vantorix::Base::Ads::AdsType::Interstitial, Vantorix::Base::Ads::AdsEvents::LoadAvailable));
    // This is the switch that lets giving up show an ad; the next test leaves it unset and expects
    // none.
    PlayerPreb::SetShowInterMissionLater(true);
    EnterCity();
    RideInto(Marker(MissionType::MegaRamp));
    ASSERT_TRUE(call->isOpen());
    Seconds(2.0);
    ASSERT_TRUE(UiDriver::Press(std::string(kPopup) + "/btnGiveUp"));
    call->ClickGiveUp();  // a second press of a closing popup
    EXPECT_EQ(Events("x_popup_mission_giveup"), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(call->bg->activeSelf());
    tw.StepFrames(10);
    EXPECT_FALSE(Open());
    const auto shows = ads.EventNamesStartingWith("Interstitial_ShowSuccess");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_TRUE(tw.log().Contains("GIVE_UP_MISSION"));
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::None);
    // The delay starts whole again.
    ASSERT_TRUE(hud->missionShowCall.IsRunning());
    // timeToShow serves whichever count is running: the full 60 here, and kAutoAcceptSeconds while
    // an offer is open.
    EXPECT_EQ(call->timeToShow, 60);
    Seconds(58.5);
    EXPECT_FALSE(call->isOpen());
    Seconds(2.0);
    EXPECT_TRUE(call->isOpen());
}

TEST_F(MissionOfferTest, WithoutTheRemoteSwitchGivingUpShowsNoInterstitial) {
    EnterCity();
    RideInto(Marker(MissionType::RopeBank));
    call->ClickGiveUp();
    // No ads are set up here, so the proof is the log line that giving up leaves when the switch
    // is on.
    EXPECT_FALSE(tw.log().Contains("GIVE_UP_MISSION"));
    EXPECT_TRUE(hud->missionShowCall.IsRunning());
}

TEST_F(MissionOfferTest, AMarkerRiddenIntoWithTheBikeBrokenCoolsDownButOffersNothing) {
    EnterCity();
    Seconds(1.5);
    BreakBike();
    MissionPoint* marker = Marker(MissionType::Rada);
    marker->CollectedAction();  // a broken bike lies where it fell: the marker is brought to it
    EXPECT_FALSE(marker->available());
    // The cooldown starts at its full length even though no offer was made, so riding into a
    // marker with a broken bike still uses it up.
    EXPECT_EQ(marker->currentTime, marker->coutDownTime);
    EXPECT_FALSE(call->isOpen());
    EXPECT_EQ(Events("x_popup_mission_show"), 0);
    EXPECT_EQ(gm->missionCollected, 1);
    // Nor does the countdown offer while it is broken.
    EXPECT_FALSE(Open());
}

TEST_F(MissionOfferTest, ABikeThatBreaksUnderTheOfferClosesItWhenItWouldAcceptAndShowsNoAd) {
    // With the switch on, the missing ad at the end shows that this way of closing is not treated
    // as giving up.
    PlayerPreb::SetShowInterMissionLater(true);
    EnterCity();
    RideInto(Marker(MissionType::Shipper));
    ASSERT_TRUE(call->isOpen());
    BreakBike();
    // Long enough to pass the accept at 5.5 s, which is the moment the broken bike is noticed and
    // the popup closed.
    Seconds(6.0);
    EXPECT_FALSE(call->isOpen());
    EXPECT_FALSE(Open());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(call->bg->activeSelf());
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::None);
    EXPECT_FALSE(tw.log().Contains("GIVE_UP_MISSION"));
    EXPECT_FALSE(hud->missionShowCall.IsRunning()) << "the delay waits for the repair's next start";
}

TEST_F(MissionOfferTest, ATimedOfferThatFellDueWhileTheBikeWasBrokenComesAfterTheRepair) {
    PlayerPreb::SetTimeToShowPopUpMission(3);
    EnterCity();
    BreakBike();
    // The 3 s delay runs out during these 5 s. The countdown then ends without an offer and does
    // not restart by itself, as the next two checks show.
    Seconds(5.0);
    EXPECT_FALSE(call->isOpen()) << "no offer to a broken bike";
    EXPECT_FALSE(hud->missionShowCall.IsRunning());
    // The crash popup's coin repair, as the player pays it.
    ASSERT_TRUE(UiDriver::Press("BigCity/Canvas/HUD/uICrash/btnCoin")) << UiDriver::lastRefusal();
    EXPECT_FALSE(gm->isCarBreak);
    ASSERT_TRUE(hud->missionShowCall.IsRunning()) << "the repair starts the delay again";
    tw.StepFrames(40);
    // Longer than the 3 s delay that the repair started.
    Seconds(3.5);
    EXPECT_TRUE(call->isOpen());
    call->ClickGiveUp();
    hud->StopCountDownShowCall();
}

// The offer's slow motion belongs to its popup: a city that unloads under an open offer (the
// death zone, any other load) comes back at full speed, and the next offer comes on time.
TEST_F(MissionOfferTest, AnOfferOpenWhenItsCityUnloadsLeavesTheWorldAtFullSpeed) {
    struct Case {
        const char* how;
        MissionType marker;  // each marker cools down once ridden into
        std::function<void()> unload;
    };
    // The first lambda captures this and not the bike, which is still null when the table is
    // built. It reads the pointer when called, after EnterCity has set it for that case.
    const Case cases[] = {
        {"the death zone", MissionType::Shipper,
         [this] {
             GameObject* zone = GameObject::Find("BigCity/Zones/DeathZone");
             ASSERT_NE(zone, nullptr);
             bike->bikeReferences.BikeRb->MovePosition(zone->transform().position());
             bike->transform().SetPosition(zone->transform().position());
         }},
        {"a scene load", MissionType::Rada, [] { SceneManager::LoadScene("BigCity"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        EnterCity();
        RideInto(Marker(c.marker));
        ASSERT_TRUE(call->isOpen());
        ASSERT_FLOAT_EQ(Time::timeScale(), MissionCall::kOfferTimeScale);
        // Taken before the unload so that the wait below can tell the old city from the new one.
        Ref<GameManager> old(gm);
        c.unload();
        ASSERT_TRUE(tw.StepUntil([&] { return !old && GameManager::Instance(); }, 600, 0.05)) << "the city loads again";
        tw.StepFrames(3);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::None);
        // hud and call still point into the city that was unloaded, so the new ones are looked up.
        UIGamePlayManager* next = UIGamePlayManager::Instance();
        ASSERT_NE(next, nullptr);
        MissionCall* nextCall = next->missionCall.Get();
        ASSERT_NE(nextCall, nullptr);
        // The delay counts game seconds, so a time scale left slow would keep the offer from
        // arriving within these 62 real seconds.
        Seconds(62.0);
        EXPECT_TRUE(nextCall->isOpen()) << "the next offer comes after its 60 game seconds";
        nextCall->ClickGiveUp();
        next->StopCountDownShowCall();
    }
}

TEST_F(MissionOfferTest, ASecondOfferWhileOneIsOpenReplacesTheFirstCount) {
    EnterCity();
    RideInto(Marker(MissionType::Shipper));
    Seconds(3.0);
    RideInto(Marker(MissionType::ZigZag));
    EXPECT_EQ(call->missionType, MissionType::ZigZag);
    // The second offer starts from the full count and does not inherit the 3 s already spent on
    // the first.
    EXPECT_EQ(call->timeToShow, MissionCall::kAutoAcceptSeconds);
    // This is 8 s after the first offer opened, well past its own 5.5 s, yet nothing has been
    // accepted. Another 0.7 s takes the second offer to 5.7 s and past its limit.
    Seconds(5.0);
    EXPECT_EQ(Events("x_popup_mission_autoaccept"), 0) << "the first count was stopped";
    Seconds(0.7);
    EXPECT_EQ(Events("x_popup_mission_autoaccept"), 1);
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::ZigZag);
    UIInstance::Instance()->currentMission = MissionType::None;
}

TEST_F(MissionOfferTest, TheSuggestedMarkerComesBackWithinASecondOnlyWhenItWasCoolingDown) {
    // Cooldowns are stored by the mission type's integer value, and missionSuggest uses the same
    // number.
    const int rada = static_cast<int>(MissionType::Rada);
    UserDataManager::Instance()->GetCollectItemTime(CollectItemType::Mission, rada, 0);
    // The marker enters the city with 150 s still to wait, so its return after 1.2 s can only come
    // from the suggestion.
    UserDataManager::Instance()->SetCollectItemTime(CollectItemType::Mission, rada, 150);
    UIInstance* ui = nullptr;
    {
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetShowUIRate(true);  // no rate popup (and its frozen world) on the way in
        // The garage is loaded first so that a UIInstance exists to carry the suggestion into the
        // city.
        ASSERT_TRUE(tw.LoadScene("Garage"));
        ui = UIInstance::Instance();
        ASSERT_NE(ui, nullptr);
        ui->missionSuggest = static_cast<int>(MissionType::Rada);
    }
    EnterCity();
    MissionPoint* radaMarker = Marker(MissionType::Rada);
    MissionPoint* ramp = Marker(MissionType::MegaRamp);
    EXPECT_FALSE(radaMarker->available());
    // Only the Rada marker is cooling down; the count drops back to 0 when it returns.
    EXPECT_EQ(gm->missionCollected, 1);
    EXPECT_TRUE(ramp->available());
    EXPECT_EQ(ramp->currentTime, 0) << "an available marker keeps no cooldown";
    auto* path = bike->GetComponent<PathDrawer>();
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->drawing());
    Seconds(1.2);
    EXPECT_TRUE(radaMarker->available());
    EXPECT_EQ(gm->missionCollected, 0);
    // Any offer clears the suggestion and its guide path.
    RideInto(ramp);
    EXPECT_FALSE(ramp->available());
    // -1 stands for no suggestion. The offer that clears it came from the MegaRamp marker, not
    // from the suggested one.
    EXPECT_EQ(ui->missionSuggest, -1);
    EXPECT_FALSE(path->drawing());
}

TEST_F(MissionOfferTest, ATypeWithoutPlayableLevelsIsNotOffered) {
    // Replaces the static check for every offer; the fixture's destructor restores it.
    MissionCall::levelsPlayable = [](MissionType t) { return t != MissionType::Shipper; };
    PlayerPreb::SetTimeToShowPopUpMission(1);
    EnterCity();
    // If Shipper were still drawn evenly among the four, twelve draws would miss it only about 3
    // times in 100.
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(tw.StepUntil([&] { return call->isOpen(); }, 100));
        EXPECT_NE(call->missionType, MissionType::Shipper);
        call->ClickGiveUp();
        tw.StepFrames(2);
    }
    hud->StopCountDownShowCall();
    // The marker goes through the same check as the countdown, and its refusal leaves a warning in
    // the log.
    RideInto(Marker(MissionType::Shipper));
    EXPECT_FALSE(call->isOpen());
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, "Shipper has no playable levels; not offered"));
}

// An offer that falls due while another popup is coming in (the girl list, opened from the HUD
// that same moment) cannot show: it neither slows the ride nor starts a mission the player
// never saw, and the delay starts again.
TEST_F(MissionOfferTest, AnOfferRefusedByAnotherPopupSlowsNothingStartsNothingAndComesAgain) {
    EnterCity();
    tw.StepFrames(40);
    // Stopped on purpose: a countdown found running after the refusal must then have been started
    // by it.
    hud->StopCountDownShowCall();
    ASSERT_TRUE(UiDriver::Press("BigCity/Canvas/HUD/gameUi/btnGirl")) << UiDriver::lastRefusal();
    // No frame is stepped after the press, so the other popup is still coming in when the offer
    // asks to show.
    call->ShowMission(MissionType::Shipper);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(call->isOpen());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(hud->missionShowCall.IsRunning()) << "the delay starts again";
    // Longer than the 5.5 s auto-accept, so a count left running behind the refused popup would
    // start a mission here, yet far short of the restarted 60 s delay.
    Seconds(8.0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(UIInstance::Instance()->currentMission, MissionType::None);
    EXPECT_EQ(Events("x_popup_mission_autoaccept"), 0);
    EXPECT_EQ(Events("x_popup_mission_show"), 0);
    hud->StopCountDownShowCall();
}
