/*
 * Runs the registered start-up steps by hand in a test world, lets one second pass, and then
 * checks the stored new player, the log, the summary fields and the command-line options.
 */
#include "data/DataStartup.h"

#include <map>

#include <gtest/gtest.h>

#include "data/Constant.h"
#include "data/UserData.h"
#include "platform/app/AppHooks.h"
#include "support/DataTestWorld.h"

namespace {

TEST(DataStartupTest, StartUpStoresTheNewPlayerAndValidatesTheCatalogue) {
    testing_support::DataTestWorld tw;
    RegisterDataStartup();
    RegisterDataStartup();  // once only
    for (auto& step : engine::AppHooks::StartupSteps()) step();
    tw.StepSeconds(1.0);

    auto stored = engine::Saves().Load(Constant::USER_DATA_KEY);
    ASSERT_EQ(stored.status, engine::SaveLoadStatus::Ok);
    const auto record = stored.value.get<UserData>();
    EXPECT_EQ(record.coin, 2000);
    EXPECT_EQ(record.cars.size(), 20u);
    for (const auto& e : tw.log().Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;

    std::map<std::string, std::string> summary;
    // The fields hold functions, so their values are computed here, after the steps have run.
    for (const auto& f : engine::AppHooks::SummaryFields()) summary[f.key] = f.value();
    EXPECT_EQ(summary["coins"], "2000");
    EXPECT_EQ(summary["bikes_owned"], "0");
    int assetOptions = 0;
    // Adds 1 for each match, so an option registered twice would give 2.
    for (const auto& o : engine::AppHooks::Options()) assetOptions += o.name == "--assets";
    EXPECT_EQ(assetOptions, 1);
}

}  // namespace
