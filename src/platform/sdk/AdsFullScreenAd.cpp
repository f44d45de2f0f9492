/*
 * Plays a full-screen ad's life from load to close on the SDK's timeline. Load builds the object
 * when a fill arrives, Show admits it once and before its expiry, and Run turns the scripted steps
 * into scheduled events. In a window the close comes from the overlay's button instead of the
 * script, and a ShowState shared by the callbacks tells those still pending that the ad has gone.
 * The callbacks hold the ad by shared pointer, so it must be owned by a shared_ptr.
 */
#include "platform/sdk/AdsFullScreenAd.h"

#include <algorithm>
#include <atomic>

#include "platform/core/World.h"
#include "platform/sdk/AdsFullScreenOverlay.h"
#include "platform/sdk/AdsSdk.h"

namespace engine {
namespace {
std::string NextResponseId() {
    static std::atomic<int> n{0};
    return "stand-in-response-" + std::to_string(++n);
}

// Offset from the start of the show: with a duration of 4 a click falls at 2, the reward and the
// close at 4, and the remaining steps at 0.
double StepTime(AdShowStep step, double duration) {
    switch (step) {
        case AdShowStep::Clicked: return duration * 0.5;
        case AdShowStep::Reward:
        case AdShowStep::Closed: return duration;
        default: return 0.0;
    }
}
}  // namespace

void FullScreenAd::Load(AdFormat format, const std::string& unitId, const AdRequest&, LoadCallback onLoaded) {
    AdsSdk& sdk = AdsSdk::Get();
    sdk.StartLoad(format, unitId, [format, unitId, onLoaded](const AdLoadOutcome& outcome) {
        if (!onLoaded) return;
        if (!outcome.fill) {
            onLoaded(nullptr, AdError{outcome.errorCode, outcome.error});
            return;
        }
        // The expiry runs from the moment the answer arrives, not from the request.
        double expires = AdsSdk::Get().Now() + outcome.expiry;
        onLoaded(std::make_shared<FullScreenAd>(format, unitId, expires, NextResponseId()), std::nullopt);
    });
}

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, double expiresAt, std::string responseId)
    : format_(format), unitId_(std::move(unitId)), expiresAt_(expiresAt), responseId_(std::move(responseId)) {}

bool FullScreenAd::CanShowAd() const {
    return !destroyed_ && !shown_ && AdsSdk::Get().Now() < expiresAt_;
}

void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(std::function<void(Reward)> onReward) {
    AdsSdk& sdk = AdsSdk::Get();
    sdk.journal().Record(std::string("Show") + ToString(format_), "call", unitId_);
    auto self = shared_from_this();
    if (!CanShowAd()) {
        sdk.Schedule(0.0, [self] {
            self->OnAdFullScreenContentFailed.Raise(AdError{1, "The ad has already been shown, expired or was destroyed."});
        });
        return;
    }
    // Set before Run, so an ad whose show then fails cannot be shown again either.
    shown_ = true;
    Run(sdk.behaviour().NextShow(unitId_), std::move(onReward));
}

void FullScreenAd::Run(const AdShowOutcome& outcome, std::function<void(Reward)> onReward) {
    AdsSdk& sdk = AdsSdk::Get();
    auto self = shared_from_this();
    // One Failed step anywhere in the script replaces the whole show: no opening, no pause, no
    // overlay and no other event.
    if (std::find(outcome.steps.begin(), outcome.steps.end(), AdShowStep::Failed) != outcome.steps.end()) {
        std::string message = outcome.failMessage;
        sdk.Schedule(0.0, [self, message] { self->OnAdFullScreenContentFailed.Raise(AdError{2, message}); });
        return;
    }
    std::vector<AdShowStep> steps = outcome.steps;
    // Stable, so steps with equal times keep their scripted order. With a duration of 4, the
    // script Opened, Reward, Clicked, Closed becomes Opened at 0, Clicked at 2, then Reward and
    // Closed at 4, the reward still ahead of the close.
    std::stable_sort(steps.begin(), steps.end(), [&](AdShowStep a, AdShowStep b) {
        return StepTime(a, outcome.duration) < StepTime(b, outcome.duration);
    });
    const bool pause = sdk.hostPauseEmulation();
    // In a window the player closes the ad: the scripted close is left out, and what would come
    // after an early close (a click, the reward) never comes.
    const bool windowed = sdk.DrawsFullScreenOverlay();
    auto show = std::make_shared<ShowState>();
    // Wraps an event so that the closed flag is tested when the event fires, not when it is
    // scheduled.
    auto unlessClosed = [show](std::function<void()> f) -> std::function<void()> {
        return [show, f] {
            if (!show->closed) f();
        };
    };
    // Scheduled ahead of the steps with an empty event; the overlay is built in the same callback
    // slot that pauses and resumes the host.
    if (windowed) sdk.Schedule(0.0, [] {}, [self, show, pause] { self->OpenOverlay(show, pause); });
    for (AdShowStep step : steps) {
        double at = StepTime(step, outcome.duration);
        switch (step) {
            case AdShowStep::Opened:
                sdk.Schedule(at, unlessClosed([self] { self->OnAdFullScreenContentOpened.Raise(); }), [pause, show] {
                    // The player may close the overlay before this runs; pausing then would leave
                    // the host paused with nothing left to resume it.
                    if (show->closed) return;
                    show->hostTaken = true;
                    AdsSdk::Get().NoteFullScreen(true);
                    if (pause) World::Get().SetApplicationPaused(true);
                });
                break;
            case AdShowStep::Impression:
                sdk.Schedule(at, unlessClosed([self] { self->OnAdImpressionRecorded.Raise(); }));
                break;
            case AdShowStep::Paid: {
                AdValue value = outcome.paid;
                sdk.Schedule(at, unlessClosed([self, value] { self->OnAdPaid.Raise(value); }));
                break;
            }
            case AdShowStep::Clicked:
                sdk.Schedule(at, unlessClosed([self] { self->OnAdClicked.Raise(); }));
                break;
            case AdShowStep::Reward:
                if (format_ == AdFormat::Rewarded && onReward)
                    sdk.Schedule(at, unlessClosed([onReward] { onReward(Reward{}); }));
                break;
            case AdShowStep::Closed:
                if (windowed) break;
                // The host comes back before the SDK reports the close, as on a device.
                sdk.Schedule(at, [self] { self->OnAdFullScreenContentClosed.Raise(); }, [pause] {
                    AdsSdk::Get().NoteFullScreen(false);
                    if (pause) World::Get().SetApplicationPaused(false);
                });
                break;
            case AdShowStep::Failed:
                break;
        }
    }
}

void FullScreenAd::OpenOverlay(std::shared_ptr<ShowState> show, bool pause) {
    auto self = shared_from_this();
    AdsFullScreenOverlay::Build(unitId_, [self, show, pause] {
        show->closed = true;
        AdsSdk& sdk = AdsSdk::Get();
        sdk.journal().Record("CloseFullScreenOverlay", "call", self->unitId_);
        // Gives back only what was taken: when the close comes before the opened step, the host
        // was never paused for this show.
        if (show->hostTaken) {
            sdk.NoteFullScreen(false);
            if (pause) World::Get().SetApplicationPaused(false);
        }
        sdk.Schedule(0.0, [self] { self->OnAdFullScreenContentClosed.Raise(); });
    });
}

// Blocks later shows only; events of a show already running are still raised.
void FullScreenAd::Destroy() {
    AdsSdk::Get().journal().Record(std::string("Destroy") + ToString(format_), "call", unitId_);
    destroyed_ = true;
}

}  // namespace engine
