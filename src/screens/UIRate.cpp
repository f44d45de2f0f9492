/*
 * Handles the rate popup. SubmitRate starts a routine that asks the review service for review
 * information and then launches the dialog with it; a failure at either stage reports false, and
 * that opens the store page. The answers arrive later on the main thread, so a flag holds back a
 * second request and a generation number ties each answer to the opening that asked for it.
 */
#include "screens/UIRate.h"

#include <memory>
#include <string>

#include "analytics/FirebaseManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/sdk/ReviewSdk.h"
#include "platform/time/Time.h"
#include "screens/Panels.h"

using Vantorix::Base::Firebase::EventParameters;
using Vantorix::Base::Firebase::FirebaseManager;

namespace {
const char* Word(bool b) { return b ? "True" : "False"; }

void LoadingFailed(const std::string& why) {
    engine::Debug::LogWarning("UIRate: " + why);
    engine::Debug::LogError("Handle error when loading review prompt");
}
}  // namespace

void UIRate::SubmitRate() {
    // Logged before the check below, so repeated presses are counted even when they start no
    // request.
    FirebaseManager::Instance()->LogEvent("x_popup_crash_x", EventParameters{{"rate", std::string("5")}});
    // One review at a time: a second press while the service answers asks nothing more.
    if (requesting_) return;
    requesting_ = true;
    engine::Ref<UIRate> self(this);
    // OnDisable raises the member. A request begun at generation 3 finds 4 after the popup has
    // closed, and its answer then opens no store page.
    const int generation = generation_;
    StartRoutine(RequestReview([self, generation](bool shown) {
        UIRate* r = self.Get();
        if (!r || r->generation_ != generation) return;
        r->requesting_ = false;
        if (!shown) engine::ReviewSdk::Get().OpenStorePage(engine::Application::identifier());
    }));
}

engine::Routine UIRate::RequestReview(std::function<void(bool)> completion) {
    // Waiting a frame first means that even an immediate failure is reported after SubmitRate has
    // returned.
    co_await engine::NextFrame{};
    // The copies of finish in the nested callbacks share this one completion. It is emptied after
    // use, so it runs at most once.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(completion));
    auto finish = [done](bool shown) {
        if (*done) (*done)(shown);
        *done = nullptr;
    };
    engine::ReviewSdk& review = engine::ReviewSdk::Get();
    engine::SdkTask<engine::ReviewRequestAnswer> request;
    try {
        request = review.RequestReviewFlow();
    } catch (const std::exception& e) {
        LoadingFailed(std::string("the review request threw: ") + e.what());
        finish(false);
        co_return;
    }
    request.ContinueWithOnMainThread([finish](engine::SdkTask<engine::ReviewRequestAnswer> task) {
        // Whatever the service answered that is not usable review information opens the store page.
        std::string problem;
        // Declared outside the checks because one of them fills it and the launch below needs its
        // info.
        engine::ReviewRequestAnswer answer;
        if (!task) problem = "the review service answered no task";
        else if (!task.IsCompletedSuccessfully()) problem = "the review request ended " + task.ToString() + ": " + task.Error();
        else if ((answer = task.Result()).error != engine::ReviewErrorCode::NoError)
            problem = std::string("the review request answered ") + engine::ToString(answer.error);
        else if (answer.info.id.empty()) problem = "the review request answered no review information";
        if (!problem.empty()) {
            LoadingFailed(problem);
            finish(false);
            return;
        }
        engine::SdkTask<engine::ReviewLaunchAnswer> launch;
        try {
            launch = engine::ReviewSdk::Get().LaunchReviewFlow(answer.info);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("LaunchReviewFlow: ") + e.what());
            finish(false);
            return;
        }
        launch.ContinueWithOnMainThread([finish](engine::SdkTask<engine::ReviewLaunchAnswer> t) {
            const bool done = t && t.IsCompleted();
            const bool ok = t && t.IsCompletedSuccessfully();
            // A launch that gave no result has no code to read, so the launching error stands in
            // for it in the log.
            const engine::ReviewErrorCode code = ok ? t.Result().error : engine::ReviewErrorCode::ErrorLaunchingFlow;
            const bool success = ok && code == engine::ReviewErrorCode::NoError;
            engine::Debug::Log(std::string("LaunchReviewFlow: ") + Word(success) + " " + Word(done) + " " +
                               engine::ToString(code));
            finish(success);
        });
    });
}

void UIRate::OnDisable() {
    // The dropped answer will no longer clear this flag, so it is cleared here or the reopened
    // popup could never ask again.
    requesting_ = false;
    ++generation_;
}

void UIRate::CloseRateButton() {
    FirebaseManager::Instance()->LogEvent("x_popup_crash_x", EventParameters{{"rate", std::string("1.4")}});
    Panels::Hide(this);
    engine::Time::SetTimeScale(1.0f);
    if (UIGamePlayManager* hud = UIGamePlayManager::Instance()) hud->OnGameUI();
}
