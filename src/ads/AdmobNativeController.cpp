/*
 * Runs one native ad inside a template of the game's own UI, from choosing a unit id to request,
 * display, refresh and removal. SDK events are posted to the main thread, where the request id
 * separates the current load from older ones. A show fills the template and starts a timer named
 * LoadAds; when it fires, LoadAds tears the old ad down and requests another, which appears by
 * itself if isShowOnLoaded is set. The hide flag keeps a late completion from opening the template
 * until the next successful ShowAds.
 */
#include "ads/AdmobNativeController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "ads/AdmobNetworkController.h"
#include "ads/AdsManager.h"
#include "platform/core/Dispatcher.h"
#include "platform/render/CanvasRenderer.h"
#include "platform/ui/RectTransform.h"

namespace Vantorix::Base::Ads {
namespace {

AdsManager* Manager() { return AdsManager::HasInstance() ? AdsManager::Instance() : engine::FindObjectOfType<AdsManager>(); }

// An SDK event, handled on the main thread while the view still exists.
template <class F>
std::function<void()> Posted(engine::Ref<AdmobNativeController> self, F work) {
    // The reference is resolved inside the posted work, not when the event arrives, because the
    // view can be destroyed between the two.
    return [self, work] {
        engine::MainThreadDispatcher::Post([self, work] {
            if (auto* c = self.Get()) work(*c);
        });
    };
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, so the characters pass through
    // unsigned char first.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// A rating of 4.5 gives a fill of 0.9; zero, negative, infinite and NaN ratings count as unusable.
float AdmobNativeController::StarFill(double rating) {
    if (!std::isfinite(rating) || rating <= 0.0) return 0.85f;
    return static_cast<float>(rating * 0.2);
}

void AdmobNativeController::Awake() {
    if (auto* c = container.Get()) c->SetActive(false);
    position = positionNative;
    AdsManager* m = Manager();
    std::vector<Placement> ids;
    try {
        AdsSettings* s = nullptr;
        if (m) s = &m->SettingsAds();
        // The manager's settings come first; the asset is asked for when there is no manager, and
        // this pointer keeps it alive while s points into it.
        std::shared_ptr<AdsSettings> asset;
        if (!s && (asset = AdsSettings::Instance())) s = asset.get();
        // A Linux build uses the Android sets.
        if (s)
            ids = AdmobNetworkController::GetAdUnitIds(false, s->isAdmobTest, s->ADMOB_IOS.nativeIds,
                                                       s->ADMOB_Android.nativeIds, s->ADMOB_IOS_Test.nativeIds,
                                                       s->ADMOB_Android_Test.nativeIds);
    } catch (const std::exception& e) {
        AdsManager::LogException(e);
    }
    if (ids.empty()) return;
    const int n = static_cast<int>(ids.size());
    // The order value counts from 1 and is held inside the list: with two ids, order 3 becomes
    // index 1 and order 0 becomes index 0. The empty list has already returned, since clamp needs
    // a lower bound that is not above the upper one.
    const int index = std::clamp(static_cast<int>(_order) - 1, 0, n - 1);
    timeAutoReload = m ? m->adsConfigs.adNativeTimeReload : AdsConfigs{}.adNativeTimeReload;
    Init(ids[static_cast<std::size_t>(index)]);
}

void AdmobNativeController::OnDestroy() {
    _adLoader.reset();
    NativeDestroy();
}

bool AdmobNativeController::SdkRefusesRequests() {
    AdsManager* m = Manager();
    if (!m) return false;
    for (auto* n : m->gameObject()->GetComponentsInChildren<AdsNetworkBase>(true))
        if (n->GetNetworkType() == AdsNetworks::Admob) return !n->CanRequestAds();
    return false;
}

void AdmobNativeController::LoadAds() {
    if (placement.stringIDs.empty()) {
        AdsManager::LogError(std::string(ToString(GetAdsNetworks())) + "_" + ToString(GetAdsType()) +
                             " UnitId NULL or Empty --> return");
        return;
    }
    if (!IsCanLoadAds()) return;
    // A loaded ad that has not been shown yet is kept. A shown one has another status, so the
    // refresh timer gets past this line and replaces it.
    if (_nativeAd && Status() == AdsEvents::LoadAvailable) return;
    NativeDestroy();
    AdsPlacementBase::LoadAds();
    // The base class has already begun the load here, so a refusal stops the timeout and takes the
    // normal failure path, which can schedule a retry.
    if (SdkRefusesRequests()) {
        StopHandleTimeout();
        OnAdsLoadFailed(std::string("Ads SDK not started"));
        return;
    }
    _adLoader = engine::AdLoader::Builder(adsUnitID).ForNativeAd().Build();
    const std::string requestId = NewRequestId();
    // The id is stored before the request starts, so that a completion can be matched against it;
    // a later load overwrites it and thereby makes this one stale.
    _currentLoadRequestId = requestId;
    _loadRequestId = requestId;
    engine::Ref<AdmobNativeController> self(this);
    auto& loader = *_adLoader;
    // If the component is gone by the time the posted work runs, nobody else would release the new
    // ad, so it is destroyed there.
    loader.OnNativeAdLoaded.Add([self, requestId](std::shared_ptr<engine::NativeAd> ad) {
        engine::MainThreadDispatcher::Post([self, requestId, ad] {
            if (auto* c = self.Get()) c->OnNativeLoaded(requestId, ad);
            else if (ad) ad->Destroy();
        });
    });
    loader.OnAdFailedToLoad.Add([self, requestId](engine::AdError error) {
        engine::MainThreadDispatcher::Post([self, requestId, error] {
            if (auto* c = self.Get()) c->OnNativeLoadFailed(requestId, error);
        });
    });
    loader.OnNativeAdImpression.Add(Posted(self, [](AdmobNativeController& c) { c.OnNativeImpression(); }));
    loader.OnNativeAdClicked.Add(Posted(self, [](AdmobNativeController& c) { c.OnNativeClick(); }));
    loader.OnNativeAdClosed.Add(Posted(self, [](AdmobNativeController& c) { c.OnNativeClose(); }));
    loader.LoadAd(engine::AdRequest{});
}

// Also runs at the start of a new load, so the template closes and a pending reload is dropped
// before the next request. The paid handler is cleared before the ad is destroyed, and the sprites
// registered by SpriteOf are withdrawn before the images go back to their default pictures.
void AdmobNativeController::NativeDestroy() {
    try {
        if (auto* c = container.Get()) c->SetActive(false);
        CancelInvoke("LoadAds");
        if (_nativeAd) {
            _nativeAd->OnPaidEvent.Clear();
            DestroyAdObject(_nativeAd);
        }
        for (const std::string& id : spriteIds_) engine::CanvasRenderer::RegisterSprite(id, nullptr);
        spriteIds_.clear();
        if (auto* i = adImage.Get()) i->SetSprite(defaultAdImageSprite);
        if (auto* i = adIcon.Get()) i->SetSprite(defaultAdIconSprite);
        if (auto* i = adChoice.Get()) i->SetSprite(defaultAdChoiceSprite);
    } catch (const std::exception& e) {
        AdsManager::LogException(e);
    }
}

// An ad from an older request is destroyed unseen. After a hide the current ad is kept but not
// shown, and it waits for an explicit ShowAds.
void AdmobNativeController::OnNativeLoaded(const std::string& requestId, std::shared_ptr<engine::NativeAd> ad) {
    if (requestId != _currentLoadRequestId) {
        if (ad) ad->Destroy();
        return;
    }
    StopHandleTimeout();
    OnAdsLoadAvailable();
    if (_nativeAd && _nativeAd != ad) DestroyAdObject(_nativeAd);
    _nativeAd = std::move(ad);
    if (isCLosedByHide) {
        AdsManager::LogError(Prefix() + "last closed by Hide() --> return");
        return;
    }
    adsUnitIDIndex = 0;
    if (isShowOnLoaded) ShowAds(position);
}

void AdmobNativeController::OnNativeLoadFailed(const std::string& requestId, const engine::AdError& error) {
    if (requestId != _currentLoadRequestId) return;
    StopHandleTimeout();
    // A template its owner hid stays hidden, even to show its default pictures.
    if (auto* c = container.Get()) c->SetActive(isShowOnLoadFailed && !isCLosedByHide);
    AdsManager::LogError(Prefix() + "ad failed to load with error : " + error.ToString());
    OnAdsLoadFailed(error.GetMessage());
}

void AdmobNativeController::OnAdsLoadFailed(const std::optional<std::string>& message) {
    AdsPlacementBase::OnAdsLoadFailed(message);
    // Checked after the base class has handled the failure, because the status it leaves decides
    // whether the 30-second retry is set.
    if (Status() == AdsEvents::LoadNotAvailable) DelayReloadAd(30.0f);
}

void AdmobNativeController::DelayReloadAd(float seconds) {
    // The name is the key that the CancelInvoke calls use, so the retry and the refresh can both
    // be cancelled through it.
    Invoke("LoadAds", seconds, [this] { LoadAds(); });
}

void AdmobNativeController::ShowAds(const std::string& showPosition) {
    position = showPosition;
    if (Status() == AdsEvents::ShowSuccess) {
        AdsManager::LogError(Prefix() + "is showing --> return");
        return;
    }
    if (!_nativeAd || Status() != AdsEvents::LoadAvailable) return ReloadNotReady();
    engine::Ref<AdmobNativeController> self(this);
    _nativeAd->OnPaidEvent.Add([self](engine::AdValue value) {
        engine::MainThreadDispatcher::Post([self, value] {
            if (auto* c = self.Get()) c->OnAdsPaid(value);
        });
    });
    OnAdsShowSuccess();
    isCLosedByHide = false;
    FetchData();
    if (auto* c = container.Get()) c->SetActive(true);
    // Any retry still pending is dropped first, so that the refresh interval starts from this
    // show.
    CancelInvoke("LoadAds");
    DelayReloadAd(timeAutoReload);
}

engine::Sprite AdmobNativeController::SpriteOf(const std::shared_ptr<engine::Texture>& texture) {
    const std::string id = "native/" + texture->name;
    engine::CanvasRenderer::RegisterSprite(id, texture);
    spriteIds_.push_back(id);
    return engine::Sprite{id, texture->name,
                          {static_cast<float>(texture->width()), static_cast<float>(texture->height())}};
}

// Each template part is optional and is skipped when unset. Parts are registered with the ad after
// they are filled, and the call-to-action button is registered only if its label exists too.
void AdmobNativeController::FetchData() {
    engine::NativeAd* ad = _nativeAd.get();
    if (!ad) return;
    if (auto* image = adImage.Get()) {
        auto textures = ad->GetImageTextures();
        if (!textures.empty() && textures.front()) image->SetSprite(SpriteOf(textures.front()));
        const float height = [] {
            AdsManager* m = Manager();
            return m ? m->adsConfigs.adNativeBannerHeight : AdsConfigs{}.adNativeBannerHeight;
        }();
        if (auto* collider = adImageCollider.Get(); collider && height > 0.0f)
            collider->size = {image->rectTransform()->rect().width, height};
        ad->RegisterImageGameObject(image->gameObject());
    }
    if (auto* cta = callToAction.Get()) {
        if (auto* label = callToActionText.Get()) {
            label->SetText(Lower(ad->GetCallToActionText()));
            ad->RegisterCallToActionGameObject(cta->gameObject());
        }
    }
    if (auto* choice = adChoice.Get()) {
        if (auto t = ad->GetAdChoicesLogoTexture()) choice->SetSprite(SpriteOf(t));
        ad->RegisterAdChoicesLogoGameObject(choice->gameObject());
    }
    if (auto* icon = adIcon.Get()) {
        if (auto t = ad->GetIconTexture()) icon->SetSprite(SpriteOf(t));
        ad->RegisterIconImageGameObject(icon->gameObject());
    }
    if (auto* t = advertiser.Get()) {
        t->SetText(ad->GetAdvertiserText());
        ad->RegisterAdvertiserTextGameObject(t->gameObject());
    }
    if (auto* t = adHeadline.Get()) {
        t->SetText(ad->GetHeadlineText());
        ad->RegisterHeadlineTextGameObject(t->gameObject());
    }
    if (auto* t = adBody.Get()) {
        t->SetText(ad->GetBodyText());
        ad->RegisterBodyTextGameObject(t->gameObject());
    }
    if (auto* t = store.Get()) {
        t->SetText(ad->GetStore());
        ad->RegisterStoreGameObject(t->gameObject());
    }
    if (auto* t = price.Get()) {
        t->SetText(ad->GetPrice());
        ad->RegisterPriceGameObject(t->gameObject());
    }
    if (auto* stars = starFilling.Get()) stars->SetFillAmount(StarFill(ad->GetStarRating()));
}

void AdmobNativeController::OnNativeClick() {
    OnAdsClick();
    // A clicked ad stays until the next explicit load.
    CancelInvoke("LoadAds");
    if (onClick) onClick();
}

// Loads the next ad at once instead of waiting for the refresh timer.
void AdmobNativeController::OnNativeClose() {
    OnAdsClosed();
    LoadAds();
}

void AdmobNativeController::OnAdsPaid(const engine::AdValue& value) {
    if (AdsManager* m = Manager()) m->LogImpressionData(GetAdsNetworks(), GetAdsType(), adsUnitID, &value);
}

void AdmobNativeController::HideAds() {
    isCLosedByHide = true;
    NativeDestroy();
    OnAdsClosed();
}

}  // namespace Vantorix::Base::Ads
