#include "support/AdsHarness.h"

#include "analytics/FirebaseManager.h"
#include "platform/core/GameObject.h"

namespace testing_support {

using namespace Vantorix::Base::Ads;

std::shared_ptr<AdsSettings> AdsHarness::TestSettings() {
    auto s = std::make_shared<AdsSettings>();
    s->MutableAdsNetworks().push_back(AdsNetworks::Admob);
    auto ids = [](const std::string& f) { return std::vector<Placement>{Placement{{f + "-a", f + "-b", f + "-c"}}}; };
    auto& a = s->ADMOB_Android;
    a.bannerIds = ids("banner");
    a.interIds = ids("inter");
    a.rewardIds = ids("reward");
    a.mrecIds = ids("mrec");
    a.appOpenIds = ids("appopen");
    a.interOpenIds = ids("interopen");
    a.mrecOpenIds = ids("mrecopen");
    a.nativeIds = ids("native");
    return s;
}

AdsHarness::AdsHarness(TestWorld& tw, std::shared_ptr<AdsSettings> settings) : tw_(tw) {
    engine::GameObject* go = engine::GameObject::Create("AdsManager");
    AdsManager* m = go->AddComponent<AdsManager>();
    // Settings go in before the first frame is stepped at the end of this constructor.
    m->SetSettingsAds(std::move(settings));
    engine::GameObject* net = engine::GameObject::Create("AdmobNetwork", go);
    network_ = net->AddComponent<AdmobNetworkController>();
    manager_ = m;
    tw_.Step();
}

bool AdsHarness::StartAnalytics() {
    auto* fm = Vantorix::Base::Firebase::FirebaseManager::Instance();
    fm->StartRoutine(fm->DoInit());
    // Gives up after 600 frames, which is 10 seconds of the world's clock at 1/60 per frame.
    return tw_.StepUntil([fm] { return fm->Status() == Vantorix::Base::Firebase::FirebaseStatus::Initialized; }, 600);
}

bool AdsHarness::Start() {
    if (!StartAnalytics()) return false;
    AdsManager* m = manager_.Get();
    m->StartRoutine(m->DoInit());
    return tw_.StepUntil([m] { return m->status() == InitiationStatus::Initialized; }, 6000);
}

std::vector<std::string> AdsHarness::EventNames() const {
    std::vector<std::string> out;
    for (auto& e : engine::AnalyticsSdk::Get().Events()) out.push_back(e.name);
    return out;
}

std::vector<std::string> AdsHarness::EventNamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the name; an empty prefix keeps every
    // name.
    for (auto& n : EventNames())
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

const engine::AnalyticsEvent* AdsHarness::LastEvent(const std::string& name) const {
    // The copy lives in a member so the returned pointer stays valid after the call. The next
    // LastEvent call replaces it, so don't hold an earlier result across calls.
    cache_ = engine::AnalyticsSdk::Get().Events();
    for (auto it = cache_.rbegin(); it != cache_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

std::vector<std::string> AdsHarness::RequestedUnits() const {
    std::vector<std::string> out;
    for (auto& r : engine::AdsSdk::Get().Requests()) out.push_back(r.unitId);
    return out;
}

bool AdsHarness::StepUntilStatus(AdsType type, AdsEvents status, int maxFrames) {
    AdsManager* m = manager_.Get();
    return tw_.StepUntil([m, type, status] { return m->GetAdsStatus(type, PlacementOrder::One) == status; }, maxFrames);
}

void AdsHarness::Load(AdsType t) {
    AdsManager& m = manager();
    switch (t) {
        case AdsType::Interstitial:
        case AdsType::InterOpen: m.LoadInterstitial(t, PlacementOrder::One); break;
        case AdsType::Rewarded: m.LoadRewarded(PlacementOrder::One); break;
        case AdsType::AppOpen: m.LoadAppOpen(PlacementOrder::One); break;
        case AdsType::Banner: m.LoadBanner(PlacementOrder::One); break;
        case AdsType::NativeOverlay: m.LoadNativeOverlay(PlacementOrder::One); break;
        // Every type without its own case ends up here, so the type is passed along.
        default: m.LoadMrec(t, PlacementOrder::One); break;
    }
}

}  // namespace testing_support
