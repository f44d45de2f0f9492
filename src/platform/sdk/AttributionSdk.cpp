/*
 * Keeps attribution state, writes events and ad revenue as JSON lines, and passes callbacks to one
 * registered receiver. InitSDK registers the receiver, and StartSDK then requests the conversion
 * data, so a receiver must be registered before the start for that request to be made. Every
 * callback ends in Deliver, which looks up the receiver at that moment. State shared between
 * threads is guarded by one mutex, which is not held while a receiver runs.
 */
#include "platform/sdk/AttributionSdk.h"

#include "platform/assets/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

namespace engine {

AttributionSdk::AttributionSdk() {
    const auto& dir = World::Get().dataDir();
    if (!dir.empty()) file_.SetPath(dir / kFileName);
}

// Members are destroyed after this body, so the worker stops while they still exist.
AttributionSdk::~AttributionSdk() { worker().Shutdown(); }

void AttributionSdk::WaitForATTUserAuthorization(int timeoutSeconds) {
    Call("WaitForATTUserAuthorization", std::to_string(timeoutSeconds));
}

void AttributionSdk::SetIsDebug(bool debug) {
    Call("SetIsDebug", debug ? "true" : "false");
    std::lock_guard lock(mutex_);
    debug_ = debug;
}

void AttributionSdk::InitSDK(std::string_view devKey, std::string_view appId, AttributionConversionReceiver* receiver) {
    // Only "set" or "empty" is passed on for the key and the app id, so their values stay out of
    // the call's text.
    Call("InitSDK", std::string("devKey ") + (devKey.empty() ? "empty" : "set") + ", appId " +
                        (appId.empty() ? "empty" : "set") + ", receiver " + (receiver ? "yes" : "no"));
    if (devKey.empty()) Debug::LogWarning("AttributionSdk: no developer key; attribution stays local");
    std::lock_guard lock(mutex_);
    // Set even with an empty key; hasDevKey_ tells the two cases apart.
    initialized_ = true;
    hasDevKey_ = !devKey.empty();
    receiver_ = receiver;
    // A cross-cast: the receiver interface is unrelated to Object, but a concrete receiver may
    // derive from both. The result is null for a plain receiver and for a null one.
    auto* obj = dynamic_cast<Object*>(receiver);
    // Needed beside the token because an empty weak_ptr also reports itself expired. Without this
    // flag Deliver would take a plain receiver for a destroyed one and never call it.
    receiverIsObject_ = obj != nullptr;
    receiverToken_ = obj ? obj->Token() : std::weak_ptr<void>{};
}

void AttributionSdk::StartSDK() {
    bool withReceiver = false;
    std::string data;
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        withReceiver = receiver_ != nullptr;
        data = conversionData_;
    }
    if (!withReceiver) {
        Call("StartSDK", "no receiver");
        return;
    }
    Call("StartSDK", "receiver");
    // The data was copied under the lock, so a SetConversionData made after StartSDK affects only
    // a later start.
    auto task = Answer<std::string>("ConversionData", {}, [data](bool) { return data; });
    // Success or failure is chosen here, but the receiver is looked up only in Deliver. If
    // NewLaunch has cleared it by then, nothing is called.
    task.ContinueWithOnMainThread([this](SdkTask<std::string> t) {
        if (!t) return;
        if (t.IsCompletedSuccessfully()) {
            auto value = t.Result();
            Deliver([value](AttributionConversionReceiver& r) { r.onConversionDataSuccess(value); });
        } else {
            auto error = t.Error();
            Deliver([error](AttributionConversionReceiver& r) { r.onConversionDataFail(error); });
        }
    });
}

// Picks the receiver under the lock and calls it after release, so the callback may call SendEvent
// or other locking methods. A destroyed engine object is detected through its token. A plain
// receiver has no such check and must stay alive while it is registered.
void AttributionSdk::Deliver(std::function<void(AttributionConversionReceiver&)> fn) {
    AttributionConversionReceiver* receiver = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (receiverIsObject_ && receiverToken_.expired()) return;
        receiver = receiver_;
    }
    if (receiver) fn(*receiver);
}

void AttributionSdk::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
    Call("SendEvent", name);
    // The revenue part keeps its defaults; Write ignores it for the kind "event".
    AttributionRecord r{"event", std::string(name), values, {}};
    Write(r);
}

void AttributionSdk::LogAdRevenue(const AdRevenueData& data, const std::map<std::string, std::string>& extra) {
    Call("LogAdRevenue", data.monetizationNetwork);
    AttributionRecord r{"ad_revenue", data.monetizationNetwork, extra, data};
    Write(r);
}

// Adds the record to the in-memory list, then builds the file line with the fields its kind uses.
// Any kind other than "event" is written as revenue.
void AttributionSdk::Write(const AttributionRecord& r) {
    {
        std::lock_guard lock(mutex_);
        records_.push_back(r);
    }
    nlohmann::json line{{"t", JsonLinesFile::WallTime()}, {"kind", r.kind}};
    if (r.kind == "event") {
        line["name"] = r.name;
        line["values"] = r.values;
    } else {
        line["monetizationNetwork"] = r.revenue.monetizationNetwork;
        // Written as the number of the enumerator: 1 for GoogleAdMob, 13 for Custom.
        line["mediationNetwork"] = static_cast<int>(r.revenue.mediationNetwork);
        line["currency"] = r.revenue.currencyIso4217Code;
        line["revenue"] = r.revenue.eventRevenue;
        line["params"] = r.values;
    }
    file_.Append(line);
}

void AttributionSdk::Log(std::string_view method, std::string_view text) {
    // The method name is journaled whether or not debug is on; the text goes only to the debug
    // log.
    journal().Record("Log", "call", method);
    if (isDebug()) Debug::Log("AppsFlyer: " + std::string(method) + ": " + std::string(text));
}

nlohmann::json AttributionSdk::CallbackStringToDictionary(std::string_view text) {
    auto j = JsonText::Parse(text);
    // Valid JSON that is not an object is treated like a parse failure: "[1,2]" gives {}.
    if (!j || !j->is_object()) return nlohmann::json::object();
    return *j;
}

void AttributionSdk::SetConversionData(std::string json) {
    std::lock_guard lock(mutex_);
    conversionData_ = std::move(json);
}

void AttributionSdk::RaiseAppOpenAttribution(std::string data) {
    // Posted so that the receiver is called on the main thread whichever thread raises it. The
    // receiver is chosen when the posted function runs.
    MainThreadDispatcher::Post([this, data] {
        Deliver([data](AttributionConversionReceiver& r) { r.onAppOpenAttribution(data); });
    });
}

void AttributionSdk::RaiseAppOpenAttributionFailure(std::string error) {
    MainThreadDispatcher::Post([this, error] {
        Deliver([error](AttributionConversionReceiver& r) { r.onAppOpenAttributionFailure(error); });
    });
}

bool AttributionSdk::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}
bool AttributionSdk::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}
bool AttributionSdk::isDebug() const {
    std::lock_guard lock(mutex_);
    return debug_;
}
bool AttributionSdk::hasDevKey() const {
    std::lock_guard lock(mutex_);
    return hasDevKey_;
}
std::vector<AttributionRecord> AttributionSdk::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

// Clears the flags, the receiver and the records. The scripted conversion data stays for the next
// launch.
void AttributionSdk::NewLaunch() {
    SdkService::NewLaunch();
    std::lock_guard lock(mutex_);
    debug_ = initialized_ = started_ = hasDevKey_ = false;
    receiver_ = nullptr;
    receiverToken_.reset();
    receiverIsObject_ = false;
    records_.clear();
}

}  // namespace engine
