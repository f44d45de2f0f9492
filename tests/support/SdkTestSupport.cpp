#include "support/SdkTestSupport.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace testing_support {

void SettledSteps(TestWorld& tw, int frames) {
    for (int i = 0; i < frames; ++i) {
        engine::SdkWorker::SettleAll();
        tw.Step();
    }
}

bool SettledStepUntil(TestWorld& tw, const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        SettledSteps(tw);
    }
    // One last check, because the final frame may have fulfilled the condition.
    return condition();
}

RoutineHost* RoutineHost::Create() { return engine::GameObject::Create("RoutineHost")->AddComponent<RoutineHost>(); }

void NewSdkLaunch() {
    auto& w = engine::World::Get();
    if (auto* s = w.GetSystem<engine::AnalyticsSdk>()) s->NewLaunch();
    if (auto* s = w.GetSystem<engine::RemoteConfigSdk>()) s->NewLaunch();
    if (auto* s = w.GetSystem<engine::AttributionSdk>()) s->NewLaunch();
    engine::MainThreadDispatcher::Clear();
}

}  // namespace testing_support
