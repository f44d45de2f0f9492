#include "content/BikeRideHooks.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bike/BikeHP.h"
#include "bike/BikeSeams.h"
#include "city/GameManager.h"
#include "bike/BikeInputScript.h"
#include "bike/RagdollActivator.h"
#include "bike/SoundControl.h"
#include "bike/TorquixBikeControllerPro.h"
#include "platform/app/AppHooks.h"
#include "platform/core/World.h"
#include "platform/sdk/AdsSdk.h"

using TorquixBP_Pro::BikeInputScript;
using TorquixBP_Pro::TorquixBikeControllerPro;

namespace {

// Shared between the option handler and the start-up step, which are captureless lambdas and so
// cannot pass it between them.
std::vector<BikeInputScript::Entry>& Script() {
    static std::vector<BikeInputScript::Entry> s;
    return s;
}
// Holds the result of the last load. A failed load leaves it false, so no input system is adopted.
bool& HasScript() {
    static bool b = false;
    return b;
}

// The ridden bike, also while a crash has it switched off.
TorquixBikeControllerPro* Player() {
    // The activator still refers to the bike after a crash, when the search by type no longer
    // finds it.
    if (auto* b = engine::FindObjectOfType<TorquixBikeControllerPro>()) return b;
    auto* r = TorquixBP_Pro::RagdollActivator::Current();
    return r ? r->bikeController.Get() : nullptr;
}

// The format must take exactly one double. Text beyond 63 characters is cut off.
std::string Format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

}  // namespace

void RegisterBikeRideHooks() {
    // The bike's calls into the city that exist so far.
    RideSeams::setCarBreak = [](bool broken) {
        if (auto* gm = GameManager::Instance()) gm->isCarBreak = broken;
    };
    engine::AppHooks::AddOption({"--input", "FILE", "scripted input: lines '<seconds> press|release <action>' and '<seconds> tap <UI object path>'",
                                 [](const std::string& path) {
                                     HasScript() = BikeInputScript::Load(path, Script());
                                     return HasScript();
                                 },
                                 /*impliesFixedStep=*/true});
    // The one audio service, made before the first scene so it lives through every load.
    engine::AppHooks::AddStartupStep([] {
        if (!SoundControl::Instance()) SoundControl::CreateService();
    });
    engine::AppHooks::AddStartupStep([] {
        if (!HasScript()) return;
        engine::World::Get().AdoptSystem(std::make_unique<BikeInputScript>(Script()));
        // No one is there to close a full-screen ad's overlay: a scripted window closes its ads
        // after their scripted time, as a headless run does, so both ride the same frames.
        engine::AdsSdk::Get().SetFullScreenOverlay(false);
    });
    // Speed as the HUD shows it: five times the bike's speed, whole numbers.
    engine::AppHooks::AddSummaryField("speed", [] {
        auto* b = Player();
        return Format("%.0f", b ? 5.0 * engine::Vec3::Magnitude(b->localBikeVelocity) : 0.0);
    });
    engine::AppHooks::AddSummaryField("gear", [] {
        auto* b = Player();
        return std::to_string(b ? b->currentGear : 0);
    });
    engine::AppHooks::AddSummaryField("distance", [] {
        auto* b = Player();
        return Format("%.1f", b ? b->distanceTravelled() : 0.0);
    });
    engine::AppHooks::AddSummaryField("hp", [] {
        auto* r = TorquixBP_Pro::RagdollActivator::Current();
        auto* hp = r ? r->GetComponent<BikeHP>() : nullptr;
        return hp ? std::to_string(hp->hp) : std::string("-");
    });
    engine::AppHooks::AddSummaryField("ragdoll", [] {
        auto* r = TorquixBP_Pro::RagdollActivator::Current();
        return std::string(r && r->isRagdollActivated ? "1" : "0");
    });
    engine::AppHooks::AddSummaryField("grounded", [] {
        auto* b = Player();
        return std::string(b && b->bikeIsGrounded ? "true" : "false");
    });
}
