#pragma once
// The ads SDK stand-in's native-ads add-on: an ad loader for native ads whose loaded ad hands
// out its assets (image, icon and ad-choices textures, texts, a star rating) for the game's own
// UI to draw. The game registers the scene objects that show each asset: the first frame one of
// them is active counts the impression (and the paid event), and a click on one of them is the
// ad's click, followed by the advertiser's page, which closes after the unit's show duration.
// Load outcomes and show steps come from the same behaviour as every other format.
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Texture.h"
#include "platform/sdk/AdsSdkTypes.h"
#include "platform/ui/PointerEvents.h"

namespace engine {

class GameObject;
class AdLoader;

// What a loaded native ad carries. Empty texts and a missing rating are as real ads have them.
struct NativeAdAssets {
    std::string headline = "Moto Metro Test Ad";
    std::string body = "A native test ad from the local ads stand-in.";
    std::string advertiser = "Stand-in Ads";
    std::string callToAction = "INSTALL";
    std::string store = "Google Play";
    std::string price = "FREE";
    std::optional<double> starRating = 4.5;
    int imageCount = 1;
    bool icon = true;
    bool adChoicesLogo = true;
};

class NativeAd : public std::enable_shared_from_this<NativeAd> {
public:
    enum class Role { Image, CallToAction, AdChoicesLogo, Icon, Advertiser, Headline, Body, Store, Price };

    NativeAd(std::string unitId, std::string responseId, NativeAdAssets assets, std::weak_ptr<AdLoader> loader);

    // Assets for the given unit's next loads (tests); nullopt goes back to the standard ones.
    static void ScriptAssets(const std::string& unitId, std::optional<NativeAdAssets> assets);
    static NativeAdAssets AssetsFor(const std::string& unitId);

    std::vector<std::shared_ptr<Texture>> GetImageTextures() const { return images_; }
    std::shared_ptr<Texture> GetIconTexture() const { return icon_; }
    std::shared_ptr<Texture> GetAdChoicesLogoTexture() const { return adChoices_; }
    std::string GetHeadlineText() const { return assets_.headline; }
    std::string GetBodyText() const { return assets_.body; }
    std::string GetAdvertiserText() const { return assets_.advertiser; }
    std::string GetCallToActionText() const { return assets_.callToAction; }
    std::string GetStore() const { return assets_.store; }
    std::string GetPrice() const { return assets_.price; }
    // NaN when the ad has no rating.
    double GetStarRating() const { return assets_.starRating.value_or(std::nan("")); }
    ResponseInfo GetResponseInfo() const { return {responseId_}; }

    bool RegisterImageGameObject(GameObject* go) { return Register(Role::Image, go); }
    bool RegisterCallToActionGameObject(GameObject* go) { return Register(Role::CallToAction, go); }
    bool RegisterAdChoicesLogoGameObject(GameObject* go) { return Register(Role::AdChoicesLogo, go); }
    bool RegisterIconImageGameObject(GameObject* go) { return Register(Role::Icon, go); }
    bool RegisterAdvertiserTextGameObject(GameObject* go) { return Register(Role::Advertiser, go); }
    bool RegisterHeadlineTextGameObject(GameObject* go) { return Register(Role::Headline, go); }
    bool RegisterBodyTextGameObject(GameObject* go) { return Register(Role::Body, go); }
    bool RegisterStoreGameObject(GameObject* go) { return Register(Role::Store, go); }
    bool RegisterPriceGameObject(GameObject* go) { return Register(Role::Price, go); }

    void Destroy();
    bool destroyed() const { return destroyed_; }
    const std::string& unitId() const { return unitId_; }
    // The objects registered per role, for tests.
    std::vector<std::pair<Role, Ref<GameObject>>> Registered() const;
    bool impressionRecorded() const { return impressionDone_; }

    AdEvent<AdValue> OnPaidEvent;

    // From the tracking component on a registered object.
    void NoteVisible();
    void NoteClick();

private:
    bool Register(Role role, GameObject* go);
    void OpenAdvertiserPage(double after);

    std::string unitId_;
    std::string responseId_;
    NativeAdAssets assets_;
    std::weak_ptr<AdLoader> loader_;
    std::vector<std::shared_ptr<Texture>> images_;
    std::shared_ptr<Texture> icon_, adChoices_;
    std::vector<std::pair<Role, Ref<GameObject>>> registered_;
    std::atomic<bool> destroyed_{false};  // read by SDK callbacks off the main thread
    bool impressionDone_ = false;
    double duration_ = 2.0;
};

const char* ToString(NativeAd::Role role);

class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    class Builder {
    public:
        explicit Builder(std::string unitId) : unitId_(std::move(unitId)) {}
        Builder& ForNativeAd() {
            native_ = true;
            return *this;
        }
        std::shared_ptr<AdLoader> Build() const;

    private:
        std::string unitId_;
        bool native_ = false;
    };

    explicit AdLoader(std::string unitId, bool native) : unitId_(std::move(unitId)), native_(native) {}
    void LoadAd(const AdRequest& request);
    const std::string& unitId() const { return unitId_; }

    AdEvent<std::shared_ptr<NativeAd>> OnNativeAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnNativeAdImpression;
    AdEvent<> OnNativeAdClicked;
    AdEvent<> OnNativeAdOpening;
    AdEvent<> OnNativeAdClosed;

private:
    std::string unitId_;
    bool native_;
};

// Put on each registered object: reports it on screen and clicked.
class NativeAdTracker : public Component, public IPointerClickHandler {
public:
    std::weak_ptr<NativeAd> ad;
    void Update() override;
    void OnPointerClick(PointerEventData&) override;
};

}  // namespace engine
