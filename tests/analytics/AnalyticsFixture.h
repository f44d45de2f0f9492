#pragma once
// A world with the analytics manager and a way to run its start-up to the end.
#include <fstream>

#include <gtest/gtest.h>

#include "analytics/FirebaseManager.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "support/SdkTestSupport.h"
#include "support/TestWorld.h"

class AnalyticsFixture : public ::testing::Test {
protected:
    using FirebaseManager = Vantorix::Base::Firebase::FirebaseManager;
    using FirebaseStatus = Vantorix::Base::Firebase::FirebaseStatus;
    using RemoteDefaults = Vantorix::Base::Firebase::RemoteDefaults;

    FirebaseManager& fm() { return *FirebaseManager::Instance(); }
    engine::AnalyticsSdk& analytics() { return engine::AnalyticsSdk::Get(); }
    engine::RemoteConfigSdk& remote() { return engine::RemoteConfigSdk::Get(); }

    // Runs DoInit to its end; false when it did not end within the frames.
    bool Start(std::optional<RemoteDefaults> defaults = std::nullopt, int maxFrames = 600) {
        auto* host = testing_support::RoutineHost::Create();
        host->Run(fm().DoInit(std::move(defaults)));
        return testing_support::SettledStepUntil(tw_, [host] { return host->done; }, maxFrames);
    }
    void Settle(int frames = 2) { testing_support::SettledSteps(tw_, frames); }
    void WriteServer(const std::string& json) {
        std::ofstream(tw_.dataDir() / engine::RemoteConfigSdk::kServerFile) << json;
    }

    testing_support::TestWorld tw_;
};
