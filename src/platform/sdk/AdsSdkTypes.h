/*
 * Plain value types passed between the game and the ads SDK, plus a small thread-aware event. The
 * structs carry their own defaults, so a default-constructed AdValue, Reward or AdSize is already
 * usable, and the ToString members build short log texts from the current fields. AdEvent is the
 * one type here with locking: its handler list is guarded by a mutex, and raising works on a copy
 * of that list.
 */
#pragma once
// Value types of the mobile ads SDK stand-in, as the game sees them.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// An SDK event: handlers are added on the main thread and raised from wherever the SDK
// delivers its callbacks.
template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    void Add(Handler fn) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(fn));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    // Copies the handlers under the lock and calls them after it is released. The mutex is not
    // recursive, so a handler that called Add, Clear or Count would otherwise lock up. A handler
    // added during a raise is first called by the next one, and one cleared during a raise still
    // runs in this one.
    void Raise(Args... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        // The arguments are passed on without being moved, so a later handler sees the same values
        // as the first.
        for (auto& h : snapshot) h(args...);
    }

private:
    // Mutable so that the const methods Count and Raise can lock it.
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner, NativeOverlay, Native };
const char* ToString(AdFormat format);

struct AdError {
    int code = 0;
    std::string message;
    std::string GetMessage() const { return message; }
    std::string ToString() const { return "Code: " + std::to_string(code) + " Message: " + message; }
};

struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    // For example, 2500000 with CurrencyCode "USD" is 2.50 dollars.
    std::int64_t Value = 0;  // micros of the currency
    std::string CurrencyCode = "USD";
    PrecisionType Precision = PrecisionType::Precise;
};
const char* ToString(AdValue::PrecisionType precision);

struct Reward {
    std::string Type = "coins";
    double Amount = 1.0;
};

struct AdRequest {};

struct ResponseInfo {
    std::string responseId;
    std::string adapterClassName = "GADMAdapterGoogleAdMobAds";
    std::string ToString() const {
        return "{ \"ResponseId\": \"" + responseId + "\", \"Adapter\": \"" + adapterClassName + "\" }";
    }
};

struct AdapterStatus {
    enum class State { NotReady = 0, Ready = 1 };
    State InitializationState = State::Ready;
    std::string Description;
    int Latency = 0;
};

struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
    std::string ToString() const { return "Adapters: " + std::to_string(adapterStatusMap.size()); }
};

struct RequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};

// Sizes in density-independent pixels.
struct AdSize {
    enum class Type { Standard, AnchoredAdaptive };
    int Width = 320;
    int Height = 50;
    Type type = Type::Standard;
    static AdSize Banner() { return {320, 50, Type::Standard}; }
    static AdSize MediumRectangle() { return {300, 250, Type::Standard}; }
    // Compares the type as well as the sides: a 320x50 Standard size differs from a 320x50
    // AnchoredAdaptive one.
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

struct NativeTemplateFontStyle {
    float r = 0, g = 0, b = 0, a = 1;
};
struct NativeTemplateTextStyle {
    NativeTemplateFontStyle BackgroundColor;
    NativeTemplateFontStyle TextColor;
    int FontSize = 12;
    bool Bold = false;
};
struct NativeTemplateStyle {
    std::string TemplateId = "small";
    NativeTemplateFontStyle MainBackgroundColor;
    NativeTemplateTextStyle CallToActionText;
};

struct NativeAdOptions {
    enum class MediaAspectRatio { Unknown, Any, Landscape, Portrait, Square };
    enum class AdChoicesPlacement { TopLeft, TopRight, BottomRight, BottomLeft };
    MediaAspectRatio mediaAspectRatio = MediaAspectRatio::Unknown;
    AdChoicesPlacement adChoicesPlacement = AdChoicesPlacement::TopRight;
};

}  // namespace engine
