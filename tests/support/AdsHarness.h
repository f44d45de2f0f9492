#pragma once
// The ads layer on a test world: a facade with the AdMob network under it, test settings with
// three unit ids per placement, the analytics manager started (so status events are recorded),
// and helpers to read what the stand-ins saw.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobNetworkController.h"
#include "ads/AdsManager.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/ConsentSdk.h"
#include "support/TestWorld.h"

namespace testing_support {

class AdsHarness {
public:
    explicit AdsHarness(TestWorld& tw, std::shared_ptr<Vantorix::Base::Ads::AdsSettings> settings = TestSettings());

    // Ids "<format>-a", "<format>-b", "<format>-c" for every format, one placement each.
    static std::shared_ptr<Vantorix::Base::Ads::AdsSettings> TestSettings();

    // Starts the analytics manager, then the facade, and steps until both ended.
    bool Start();
    bool StartAnalytics();

    Vantorix::Base::Ads::AdsManager& manager() { return *manager_.Get(); }
    Vantorix::Base::Ads::AdmobNetworkController& network() { return *network_.Get(); }
    engine::AdsSdk& sdk() { return engine::AdsSdk::Get(); }
    engine::ConsentSdk& consent() { return engine::ConsentSdk::Get(); }

    // Analytics events logged so far, by name, and the parameters of the last of a name.
    std::vector<std::string> EventNames() const;
    std::vector<std::string> EventNamesStartingWith(const std::string& prefix) const;
    const engine::AnalyticsEvent* LastEvent(const std::string& name) const;
    std::vector<std::string> RequestedUnits() const;
    // Steps frames until the placement reaches `status`.
    bool StepUntilStatus(Vantorix::Base::Ads::AdsType type, Vantorix::Base::Ads::AdsEvents status, int maxFrames = 3000);
    // Asks the facade to load the first placement of a format, through the format's own load call.
    void Load(Vantorix::Base::Ads::AdsType type);

private:
    TestWorld& tw_;
    engine::Ref<Vantorix::Base::Ads::AdsManager> manager_;
    engine::Ref<Vantorix::Base::Ads::AdmobNetworkController> network_;
    mutable std::vector<engine::AnalyticsEvent> cache_;
};

}  // namespace testing_support
