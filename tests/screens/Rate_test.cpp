// The city's rate popup: offered once to a rider coming from the garage, frozen until closed;
// its rate button asks the review service and falls back to the store page.
#include <gtest/gtest.h>

#include <string>

#include "analytics/FirebaseManager.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "content/Content.h"
#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/app/Application.h"
#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/ReviewSdk.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiDriver.h"
#include "screens/Panels.h"
#include "screens/UIGirl.h"
#include "screens/UIInstance.h"
#include "screens/UIRate.h"
#include "support/DataTestWorld.h"
#include "support/SdkTestSupport.h"

using namespace engine;

namespace {

constexpr const char* kRate = "UIInstance/uIRate";
const std::string kStorePage = "https://play.google.com/store/apps/details?id=com.vantorix.motometro";

// Like the pause fixture, it saves the static resource root and puts it back together with
// resolution and time scale, so a test that ends with the popup open doesn't freeze the next one.
class RateTest : public ::testing::Test {
protected:
    RateTest() {
        RegisterAllContent();
        previousRoot_ = Resources::Root();
        Resources::SetRoot(MOTOMETRO_SOURCE_DATA_DIR);
        Screen::SetResolution(1280, 720);
    }
    ~RateTest() override {
        Time::SetTimeScale(1.0f);
        Resources::SetRoot(previousRoot_);
        Screen::SetResolution(1080, 1920);
    }
    // Both tests call this before loading a scene, so the managers exist and the three flags are
    // set by the time the scenes start.
    void StartData() {
        UserDataManager::Instance();
        GameDataManager::Instance();
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetShowDaily(1);
    }
    // Settled frames, so the review service's answers are in before each frame.
    void Frames(int n) { testing_support::SettledSteps(tw, n); }
    // Steps three settled frames after the tap, enough for the review service to answer. A test
    // that needs two taps with no answer between them calls UiDriver::Press directly.
    bool Press(const std::string& path) {
        const bool ok = UiDriver::Press(path);
        Frames(3);
        return ok;
    }
    // Lists the store pages opened since the journal was last cleared, in order. Comparing the
    // whole list checks the address and the number of openings at once.
    std::vector<std::string> StorePages() {
        std::vector<std::string> out;
        for (const auto& e : ReviewSdk::Get().journal().Find("OpenStorePage")) out.push_back(e.detail);
        return out;
    }
    bool Shown() { return Panels::IsShown(UIInstance::Instance()->uIRate.Get()); }

    testing_support::DataTestWorld tw;

private:
    std::filesystem::path previousRoot_;
};

}  // namespace

TEST_F(RateTest, OfferedOnceFromTheGarageFrozenUntilClosedAndThenNeverAgain) {
    StartData();
    // The garage has to come first, because the popup is offered on the way from there to the
    // city.
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(0.5);
    ASSERT_TRUE(tw.LoadScene("BigCity"));
    // The flag turns true when the offer is made, so it serves as the signal to wait for.
    ASSERT_TRUE(tw.StepUntil([] { return PlayerPreb::ShowUIRate(); }, 200));
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(UIGamePlayManager::Instance()->IsShown());

    // No store on this machine: the store page instead, and the game stays frozen.
    ASSERT_TRUE(Press(std::string(kRate) + "/card/btnRate"));
    ASSERT_EQ(StorePages(), std::vector<std::string>{kStorePage});
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Handle error when loading review prompt"));
    // Falling back to the store page must not close the popup; only its close button gives the
    // ride back.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    ASSERT_TRUE(Press(std::string(kRate) + "/card/btnClose"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    tw.StepSeconds(1.0);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(UIGamePlayManager::Instance()->IsShown());

    // Back to the garage and out again: not offered a second time.
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(0.5);
    ASSERT_TRUE(tw.LoadScene("BigCity"));
    // The flag is still true from the first offer and can't signal anything here, so a fixed 3
    // seconds is stepped to give a second offer time to appear.
    tw.StepSeconds(3.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The rate popup cannot open while another popup is on its way in (the girl list opened just
// before): the ride is neither frozen nor left without its HUD, and the rate asks another visit.
TEST_F(RateTest, ARefusedRatePopupLeavesTheRideRunningAndAsksAtTheNextVisit) {
    StartData();
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(0.5);
    ASSERT_TRUE(tw.LoadScene("BigCity"));
    UIInstance* ui = UIInstance::Instance();
    tw.StepSeconds(0.9);
    ui->uIGirl->Init();  // still coming in when the rate comes, 1 s after the start
    tw.StepSeconds(1.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(UIGamePlayManager::Instance()->IsShown());
    EXPECT_FALSE(PlayerPreb::ShowUIRate());
    ui->uIGirl->Click_Back();

    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(0.5);
    ASSERT_TRUE(tw.LoadScene("BigCity"));
    ASSERT_TRUE(tw.StepUntil([] { return PlayerPreb::ShowUIRate(); }, 200));
    tw.StepSeconds(0.5);
    EXPECT_TRUE(Shown());
}

TEST_F(RateTest, EveryReviewAnswerThatIsNotTheDialogOpensTheStorePageOnce) {
    StartData();
    ASSERT_TRUE(tw.LoadScene("Garage"));
    tw.StepSeconds(0.5);
    // The events reach the analytics service once it has started.
    auto* host = testing_support::RoutineHost::Create();
    // DoInit() is a routine and needs a host to run it frame by frame; the test goes on only when
    // the host reports it done.
    host->Run(Vantorix::Base::Firebase::FirebaseManager::Instance()->DoInit());
    ASSERT_TRUE(testing_support::SettledStepUntil(tw, [host] { return host->done; }, 600));
    // The popup is shown directly from the garage, which goes round the once-only offer and lets a
    // single test open it for each case.
    UIRate* rate = UIInstance::Instance()->uIRate.Get();
    ReviewSdk& review = ReviewSdk::Get();
    using R = ReviewBehaviour::Request;
    using L = ReviewBehaviour::Launch;
    // The request and launch fields set how the service normally behaves. A script, when present,
    // replaces the answer to one RequestReviewFlow call. A null log means that no message is
    // checked.
    struct Case {
        const char* what;
        R request;
        L launch;
        std::optional<SdkOutcome> script;  // for RequestReviewFlow
        bool storePage;
        const char* log;
    };
    // The store page stays closed in two cases: the dialog was shown, or no answer has come yet. A
    // failed launch differs from the other failures in that its request succeeds and the second
    // step goes wrong.
    const Case cases[] = {
        {"the dialog", R::Ok, L::Shown, {}, false, "LaunchReviewFlow: True True NoError"},
        {"a failed launch", R::Ok, L::Error, {}, true, "LaunchReviewFlow: False True ErrorLaunchingFlow"},
        {"a request error", R::Error, L::Shown, {}, true, "Handle error when loading review prompt"},
        {"no store", R::Unavailable, L::Shown, {}, true, "Handle error when loading review prompt"},
        {"no task at all", R::Ok, L::Shown, SdkOutcome::NullTask(), true, "answered no task"},
        {"a faulted task", R::Ok, L::Shown, SdkOutcome::Failure("play services gone"), true, "play services gone"},
        {"a throw", R::Ok, L::Shown, SdkOutcome::Throw("binder died"), true, "binder died"},
        {"no answer yet", R::Unavailable, L::Shown, SdkOutcome::NeverAnswer(), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world and one service, so journal, script and log are emptied each
        // time; otherwise counts and messages from an earlier case would be read as this one's.
        review.journal().Clear();
        review.script().Clear();
        tw.log().Clear();
        auto rateEvents = [] {
            int n = 0;
            for (const auto& e : AnalyticsSdk::Get().Events()) n += e.name == "x_popup_crash_x" ? 1 : 0;
            return n;
        };
        // The analytics events are not cleared between cases, so the check below compares against
        // this starting count.
        const int eventsBefore = rateEvents();
        review.SetBehaviour({c.request, c.launch});
        if (c.script) review.script().Once("RequestReviewFlow", *c.script);
        Panels::Show(rate);
        Frames(20);
        // A double tap: the second press, while the first is being answered, asks nothing more.
        ASSERT_TRUE(UiDriver::Press(std::string(kRate) + "/card/btnRate"));
        ASSERT_TRUE(UiDriver::Press(std::string(kRate) + "/card/btnRate"));
        Frames(8);
        EXPECT_EQ(StorePages(), c.storePage ? std::vector<std::string>{kStorePage} : std::vector<std::string>{});
        EXPECT_EQ(review.journal().Count("RequestReviewFlow"), 1u);
        if (c.log) {
            EXPECT_TRUE(tw.log().Contains(c.log)) << c.log;
        }
        EXPECT_TRUE(Shown());
        // Both taps are counted as events although they lead to a single request.
        EXPECT_EQ(rateEvents(), eventsBefore + 2);
        ASSERT_TRUE(Press(std::string(kRate) + "/card/btnClose"));
        Frames(30);
        EXPECT_FALSE(Shown());
        // Closing drops a request still waiting: a late answer opens nothing.
        EXPECT_FALSE(rate->requesting());
        // Only the case with no answer yet has a request held back. Its late answer arrives after
        // the popup is closed, so its page count must stay 0; the other cases keep the count they
        // had.
        review.ReleaseHeld("RequestReviewFlow");
        Frames(5);
        EXPECT_EQ(StorePages().size(), c.storePage ? 1u : 0u);
    }
}
