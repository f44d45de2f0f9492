/*
 * Registers the data layer's option, start-up step and summary fields with the application hooks.
 * The lambdas run later, when the hooks call them, so registering loads nothing by itself.
 */
#include "data/DataStartup.h"

#include <string>

#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/app/AppHooks.h"
#include "platform/assets/Resources.h"

void RegisterDataStartup() {
    // Keeps a second call from registering everything twice.
    static bool done = false;
    if (done) return;
    done = true;
    engine::AppHooks::AddOption({"--assets", "DIR", "folder of the game's data assets (default: the repository's data/)",
                                 [](const std::string& dir) {
                                     if (dir.empty()) return false;
                                     engine::Resources::SetRoot(dir);
                                     return true;
                                 }});
    engine::AppHooks::AddStartupStep([] {
        UserDataManager::Instance();
        GameDataManager::Instance();
    });
    // Shows "-" when no save manager exists, rather than asking Instance() for one.
    engine::AppHooks::AddSummaryField("coins", [] {
        return UserDataManager::HasInstance() ? std::to_string(UserDataManager::Instance()->GetUserCoin()) : "-";
    });
    engine::AppHooks::AddSummaryField("bikes_owned", [] {
        if (!UserDataManager::HasInstance()) return std::string("-");
        int owned = 0;
        // Adds isUnlocked itself, so a true flag counts as one bike.
        for (const auto& c : UserDataManager::Instance()->GetUserCarList()) owned += c.isUnlocked;
        return std::to_string(owned);
    });
}
