// The city file (data/city/bigcity.json): its shape, then the validator with the road graph's
// loader, as start-up and every load of "BigCity" read it. A city that passes holds what its
// users count on.
#include "FuzzSupport.h"
#include "content/CityData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Quiet();
    std::vector<CityIssue> issues;
    auto city = CheckCityText(std::string_view(reinterpret_cast<const char*>(data), size), 8, issues);
    if (city.has_value() != issues.empty()) __builtin_trap();  // refused exactly when something is wrong
    if (city) {
        if (city->money.size() != static_cast<size_t>(kCityMoneyPiles) || city->letters.size() != 8 ||
            city->garages.empty() || city->missions.size() != kCityMissionTypes.size() ||
            city->cutscenes.size() < kCityCutSceneNames.size())
            __builtin_trap();
    }
    for (auto& i : issues)
        if (i.item.empty() || i.reason.empty()) __builtin_trap();  // every refusal names the item and why
    return 0;
}
