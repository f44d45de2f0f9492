#include "content/CityRideHooks.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "city/GameManager.h"
#include "city/WantedStars.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/app/AppHooks.h"

namespace {

// The level the wanted meter plays with, not the raw stored value; read without mending the
// store, as the summary only reports.
std::string Wanted() { return std::to_string(std::clamp(PlayerPreb::WantedStars(), 0, WantedStars::kMaxStars)); }

std::string Chasing() {
    // Without a city manager the count reads 0.
    GameManager* gm = GameManager::Instance();
    return std::to_string(gm ? gm->numberPoliceOn : 0);
}

// The saved km; a ride's distance joins it when the bike is put away.
std::string Km() {
    // With no save loaded this gives "0.00"; 12.5 km gives "12.50".
    const float km = UserDataManager::HasInstance() ? UserDataManager::Instance()->GetUserKm() : 0.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(km));
    return buf;
}

}  // namespace

void RegisterCityRideHooks() {
    engine::AppHooks::AddSummaryField("wanted", Wanted);
    engine::AppHooks::AddSummaryField("police_chasing", Chasing);
    engine::AppHooks::AddSummaryField("km", Km);
}
