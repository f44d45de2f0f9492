/*
 * Answers the ads SDK's calls from scripted behaviour, on a timeline driven by the frame. A load
 * or an initialisation takes its outcome from behaviour_ at once and posts its completion to
 * scheduler_; Input then runs what has come due, so answers arrive from there and not inside the
 * call. Held loads wait in held_ until CompleteHeld posts them. mutex_ guards the request records,
 * held loads and launch flags, while the scheduler and the behaviour have locks of their own.
 */
#include "platform/sdk/AdsSdk.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/Screen.h"

namespace engine {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen: return "AppOpen";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::Rewarded: return "Rewarded";
        case AdFormat::Banner: return "Banner";
        case AdFormat::NativeOverlay: return "NativeOverlay";
        case AdFormat::Native: return "Native";
    }
    return "?";
}

const char* ToString(AdValue::PrecisionType precision) {
    static const char* names[] = {"Unknown", "Estimated", "PublisherProvided", "Precise"};
    int i = static_cast<int>(precision);
    return i >= 0 && i < 4 ? names[i] : "Unknown";
}

AdsSdk::AdsSdk() {
    // Without a world or a data folder the built-in behaviour stays in place.
    if (World* w = World::Current(); w && !w->dataDir().empty())
        behaviour_.LoadFile(w->dataDir() / AdsSdkBehaviour::kFileName);
}

AdsSdk::~AdsSdk() {
    // The worker goes first because a callback running on it can call Schedule, which would refill
    // a queue that had already been cleared.
    worker().Shutdown();
    scheduler_.Clear();
}

// Without a world time stands at 0, so a job posted with a delay of 0.5 does not come due, while
// one with no delay runs at the next Input.
double AdsSdk::Now() const { return World::Current() ? Time::realtimeSinceStartup() : 0.0; }

void AdsSdk::Schedule(double delay, std::function<void()> callback, std::function<void()> host) {
    // A negative delay counts as zero, so a job is never dated before the present.
    scheduler_.Post(Now() + std::max(0.0, delay), std::move(callback), std::move(host));
}

void AdsSdk::Input() {
    scheduler_.RunDue(Now(), raiseOnMainThread(), worker());
}

void AdsSdk::Initialize(InitCallback onComplete) {
    Call("Initialize", "");
    AdsInitOutcome outcome = behaviour_.Init();
    if (!outcome.answer) return;
    Schedule(outcome.latency, [this, outcome, onComplete] {
        if (!outcome.succeed) {
            journal().Record("Initialize", "answer", "no status");
            if (onComplete) onComplete(nullptr);
            return;
        }
        {
            // The lock ends before onComplete runs: the callback may call initialized(), which
            // takes this same non-recursive mutex.
            std::lock_guard lock(mutex_);
            initialized_ = true;
        }
        InitializationStatus status;
        for (auto& [name, state] : outcome.adapters) status.adapterStatusMap[name] = AdapterStatus{state, "", 0};
        journal().Record("Initialize", "answer", "ok");
        // The status is a local of this job, so the pointer is valid only during the callback.
        if (onComplete) onComplete(&status);
    });
}

void AdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    Call("SetRequestConfiguration", std::to_string(configuration.TestDeviceIds.size()) + " test devices");
    std::lock_guard lock(mutex_);
    requestConfiguration_ = configuration;
}

void AdsSdk::SetRaiseAdEventsOnUnityMainThread(bool raise) {
    Call("SetRaiseAdEventsOnUnityMainThread", raise ? "true" : "false");
    std::lock_guard lock(mutex_);
    raiseOnMain_ = raise;
}

void AdsSdk::SetiOSAppPauseOnBackground(bool pause) { Call("SetiOSAppPauseOnBackground", pause ? "true" : "false"); }

void AdsSdk::OpenAdInspector(std::function<void(std::optional<AdError>)> onClosed) {
    Call("OpenAdInspector", "");
    Schedule(0.0, [onClosed] {
        if (onClosed) onClosed(std::nullopt);
    });
}

float AdsSdk::GetDeviceScale() const {
    std::lock_guard lock(mutex_);
    return scale_;
}

int AdsSdk::GetDeviceSafeWidth() const {
    std::lock_guard lock(mutex_);
    if (safeWidth_ > 0) return safeWidth_;
    // The safe area is in pixels and is divided by the scale, dropping the fraction: 1080 pixels
    // at scale 3 give 360.
    return static_cast<int>(Screen::safeArea().width / scale_);
}

bool AdsSdk::DrawsFullScreenOverlay() const {
    std::lock_guard lock(mutex_);
    return overlay_ ? *overlay_ : RenderSystem::Current() != nullptr;
}

void AdsSdk::SetFullScreenOverlay(std::optional<bool> on) {
    std::lock_guard lock(mutex_);
    overlay_ = on;
}

void AdsSdk::SetDevice(float scale, int safeWidthDp) {
    std::lock_guard lock(mutex_);
    // Ignoring a scale of zero or less keeps the division in GetDeviceSafeWidth valid. A width of
    // zero or less is stored and selects the screen's safe area again.
    if (scale > 0) scale_ = scale;
    safeWidth_ = safeWidthDp;
}

void AdsSdk::StartLoad(AdFormat format, const std::string& unitId, LoadCompletion complete) {
    Call(std::string("Load") + ToString(format), unitId);
    // This uses up one queued outcome if the unit has any, so each call to StartLoad moves the
    // script on by one.
    AdLoadOutcome outcome = behaviour_.NextLoad(unitId);
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({format, unitId, Now()});
        // A held load is counted as a request but gets no job, and its latency is not used.
        if (outcome.hold) {
            held_.push_back({{nextHeld_++, format, unitId}, std::move(complete)});
            return;
        }
    }
    Schedule(outcome.latency, [complete, outcome] { complete(outcome); });
}

bool AdsSdk::CompleteHeld(std::uint64_t id, const AdLoadOutcome& outcome) {
    LoadCompletion complete;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.info.id == id; });
        if (it == held_.end()) return false;
        // Moved out and erased under one lock, so an id can be answered once; a second call with
        // it returns false.
        complete = std::move(it->complete);
        held_.erase(it);
    }
    // The outcome given here replaces the scripted one, and its latency and hold fields have no
    // effect.
    Schedule(0.0, [complete, outcome] { complete(outcome); });
    return true;
}

std::vector<HeldAdLoad> AdsSdk::HeldLoads() const {
    std::lock_guard lock(mutex_);
    std::vector<HeldAdLoad> out;
    for (auto& h : held_) out.push_back(h.info);
    return out;
}

std::vector<AdRequestRecord> AdsSdk::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::size_t AdsSdk::RequestCount(const std::string& unitId) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [&](const AdRequestRecord& r) { return r.unitId == unitId; }));
}

void AdsSdk::NoteFullScreen(bool opened) {
    std::lock_guard lock(mutex_);
    // The floor at zero means a close without a matching open leaves the count at 0 and cannot
    // cancel out a later open.
    fullScreen_ = std::max(0, fullScreen_ + (opened ? 1 : -1));
}

int AdsSdk::fullScreenOnScreen() const {
    std::lock_guard lock(mutex_);
    return fullScreen_;
}

bool AdsSdk::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool AdsSdk::raiseOnMainThread() const {
    std::lock_guard lock(mutex_);
    return raiseOnMain_;
}

void AdsSdk::NewLaunch() {
    SdkService::NewLaunch();
    scheduler_.Clear();
    std::lock_guard lock(mutex_);
    // Parked completions are dropped without being called. nextHeld_ keeps counting, so an id from
    // before the launch cannot match a later load.
    held_.clear();
    requests_.clear();
    initialized_ = false;
    raiseOnMain_ = false;
    fullScreen_ = 0;
}

}  // namespace engine
