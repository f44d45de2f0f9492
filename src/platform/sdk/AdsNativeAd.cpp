/*
 * Serves native ads whose assets the game draws itself. A loader answers LoadAd with a NativeAd
 * carrying scripted or standard assets and generated pictures; Register puts a tracker on each
 * scene object, and its updates and clicks come back as NoteVisible and NoteClick. The resulting
 * events go through the SDK's timeline, the paid event raised on the ad and the others on the
 * loader. Ads hold their loader weakly, so the game must keep it alive to hear them.
 */
#include "platform/sdk/AdsNativeAd.h"

#include <atomic>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/sdk/AdsSdk.h"

namespace engine {
namespace {

std::mutex& ScriptMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, NativeAdAssets>& Scripted() {
    static std::map<std::string, NativeAdAssets> m;
    return m;
}

// A picture for each asset, so the template shows something like an ad: a two-colour banner
// with a stripe, a round badge for the icon, a small "i" mark for the ad choices.
std::shared_ptr<Texture> Banner(int n, int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    // The number picks one of six tints, so banner 7 has the colours of banner 1.
    const float hue = static_cast<float>(n % 6) / 6.0f;
    const Color a{0.15f + 0.5f * hue, 0.35f, 0.75f - 0.4f * hue, 1.0f};
    const Color b{1.0f, 0.55f, 0.12f, 1.0f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(w), v = static_cast<float>(y) / static_cast<float>(h);
            // A slanted band: its centre runs from v = 0.3 at the left edge towards 0.7 at the
            // right, and it reaches 0.06 to either side.
            const bool stripe = std::fabs(v - 0.3f - 0.4f * u) < 0.06f;
            t->SetPixel(x, y, stripe ? b : Color{a.r * (0.6f + 0.4f * v), a.g * (0.6f + 0.4f * v), a.b, 1.0f});
        }
    t->name = "native-image-" + std::to_string(n);
    t->Apply();
    return t;
}

std::shared_ptr<Texture> Badge(int n, int size, const Color& fill, bool mark) {
    auto t = std::make_shared<Texture>(size, size);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            const bool inside = dx * dx + dy * dy <= r * r;
            // The stem spans dy from -0.55r to 0.35r and the dot sits at 0.6r with a radius of
            // about 0.17r, so a gap stays between them and the mark reads as an "i".
            const bool stem = mark && std::fabs(dx) < r * 0.15f && dy < r * 0.35f && dy > -r * 0.55f;
            const bool dot = mark && dx * dx + (dy - r * 0.6f) * (dy - r * 0.6f) < r * r * 0.03f;
            t->SetPixel(x, y, !inside ? Color{0, 0, 0, 0} : (stem || dot) ? Color::white() : fill);
        }
    t->name = (mark ? "native-adchoices-" : "native-icon-") + std::to_string(n);
    t->Apply();
    return t;
}

}  // namespace

const char* ToString(NativeAd::Role role) {
    // Indexed by the enum's value, so the order here must match the order of Role.
    static const char* names[] = {"image", "callToAction", "adChoicesLogo", "icon", "advertiser",
                                  "headline", "body", "store", "price"};
    return names[static_cast<int>(role)];
}

void NativeAd::ScriptAssets(const std::string& unitId, std::optional<NativeAdAssets> assets) {
    std::lock_guard lock(ScriptMutex());
    if (assets) Scripted()[unitId] = *assets;
    else Scripted().erase(unitId);
}

NativeAdAssets NativeAd::AssetsFor(const std::string& unitId) {
    std::lock_guard lock(ScriptMutex());
    auto it = Scripted().find(unitId);
    return it != Scripted().end() ? it->second : NativeAdAssets{};
}

NativeAd::NativeAd(std::string unitId, std::string responseId, NativeAdAssets assets, std::weak_ptr<AdLoader> loader)
    : unitId_(std::move(unitId)), responseId_(std::move(responseId)), assets_(std::move(assets)), loader_(std::move(loader)) {
    static std::atomic<int> count{0};
    // One number per ad, with images counting on from it: the third ad, given two images, names
    // them native-image-3 and native-image-4 and its icon native-icon-3.
    const int n = ++count;
    for (int i = 0; i < assets_.imageCount; ++i) images_.push_back(Banner(n + i, 240, 126));
    if (assets_.icon) icon_ = Badge(n, 64, Color{0.2f, 0.7f, 0.35f, 1.0f}, false);
    if (assets_.adChoicesLogo) adChoices_ = Badge(n, 24, Color{0.1f, 0.55f, 0.9f, 1.0f}, true);
}

bool NativeAd::Register(Role role, GameObject* go) {
    AdsSdk::Get().journal().Record("RegisterNativeAsset", "call", std::string(ToString(role)) + " " + unitId_);
    if (destroyed_ || !go) return false;
    // An object keeps a single tracker even when it shows several assets; registering it for
    // another ad points that tracker at the newer one.
    auto* tracker = go->GetComponent<NativeAdTracker>();
    if (!tracker) tracker = go->AddComponent<NativeAdTracker>();
    tracker->ad = weak_from_this();
    registered_.emplace_back(role, Ref<GameObject>(go));
    return true;
}

std::vector<std::pair<NativeAd::Role, Ref<GameObject>>> NativeAd::Registered() const { return registered_; }

void NativeAd::Destroy() {
    AdsSdk::Get().journal().Record("DestroyNativeAd", "call", unitId_);
    // The trackers stay on their objects; this flag makes NoteVisible and NoteClick ignore them
    // from now on.
    destroyed_ = true;
    registered_.clear();
}

void NativeAd::NoteVisible() {
    // Every tracker calls this on each update, so the flag keeps the ad to one scripted show.
    if (destroyed_ || impressionDone_) return;
    impressionDone_ = true;
    AdsSdk& sdk = AdsSdk::Get();
    AdShowOutcome outcome = sdk.behaviour().NextShow(unitId_);
    // Stored before the loop, because a scripted click goes through OpenAdvertiserPage, which
    // reads it for the page's closing time.
    duration_ = outcome.duration;
    auto self = shared_from_this();
    std::weak_ptr<AdLoader> loader = loader_;
    for (AdShowStep step : outcome.steps) {
        if (step == AdShowStep::Impression) {
            sdk.journal().Record("NativeAdImpression", "answer", unitId_);
            sdk.Schedule(0.0, [loader] {
                if (auto l = loader.lock()) l->OnNativeAdImpression.Raise();
            });
        } else if (step == AdShowStep::Paid) {
            AdValue v = outcome.paid;
            sdk.Schedule(0.0, [self, v] {
                if (!self->destroyed_) self->OnPaidEvent.Raise(v);
            });
        } else if (step == AdShowStep::Clicked) {
            // With a duration of 4 the click and the opening come at 2, and the page closes at 2 +
            // 4 = 6.
            OpenAdvertiserPage(outcome.duration * 0.5);
        }
    }
}

void NativeAd::NoteClick() {
    if (destroyed_) return;
    AdsSdk::Get().journal().Record("NativeAdClick", "call", unitId_);
    OpenAdvertiserPage(0.0);
}

// duration_ is 2.0 until NoteVisible takes one from the script, so a click before the first
// impression closes the page 2.0 after it opens.
void NativeAd::OpenAdvertiserPage(double after) {
    AdsSdk& sdk = AdsSdk::Get();
    std::weak_ptr<AdLoader> loader = loader_;
    sdk.Schedule(after, [loader] {
        if (auto l = loader.lock()) {
            l->OnNativeAdClicked.Raise();
            l->OnNativeAdOpening.Raise();
        }
    });
    sdk.Schedule(after + duration_, [loader] {
        if (auto l = loader.lock()) l->OnNativeAdClosed.Raise();
    });
}

std::shared_ptr<AdLoader> AdLoader::Builder::Build() const { return std::make_shared<AdLoader>(unitId_, native_); }

void AdLoader::LoadAd(const AdRequest&) {
    AdsSdk& sdk = AdsSdk::Get();
    if (!native_) {
        // Only native ads are served through a loader.
        sdk.journal().Record("LoadNative", "call", unitId_);
        sdk.Schedule(0.0, [self = shared_from_this()] {
            self->OnAdFailedToLoad.Raise(AdError{0, "The loader was not built for native ads."});
        });
        return;
    }
    // Weak, so a pending load does not keep the loader alive; if it is gone when the answer comes,
    // no ad is made.
    std::weak_ptr<AdLoader> weak = weak_from_this();
    const std::string unitId = unitId_;
    // Fixed at request time, so assets scripted while the load is pending affect only later loads.
    const NativeAdAssets assets = NativeAd::AssetsFor(unitId);
    sdk.StartLoad(AdFormat::Native, unitId, [weak, unitId, assets](const AdLoadOutcome& outcome) {
        static std::atomic<int> n{0};
        auto self = weak.lock();
        if (!self) return;
        if (!outcome.fill) return self->OnAdFailedToLoad.Raise(AdError{outcome.errorCode, outcome.error});
        auto ad = std::make_shared<NativeAd>(unitId, "stand-in-native-ad-" + std::to_string(++n), assets, weak);
        self->OnNativeAdLoaded.Raise(ad);
    });
}

// The ad is held weakly, so a tracker left on its object does nothing once the ad is gone.
void NativeAdTracker::Update() {
    if (auto a = ad.lock()) a->NoteVisible();
}

void NativeAdTracker::OnPointerClick(PointerEventData&) {
    if (auto a = ad.lock()) a->NoteClick();
}

}  // namespace engine
