#pragma once
// The framework's item template: prices, ownership, a use count and a timed trial. The trial's
// end is kept as date-time ticks (100 ns since the start of year 1, local time), cached here and
// stored as decimal text in the preference named by the item's id.
#include <chrono>
#include <cstdint>
#include <string>

#include "base/CurrencyType.h"

struct DateTimeTicks {
    static constexpr std::int64_t kPerSecond = 10'000'000;
    static constexpr std::int64_t kUnixEpoch = 621'355'968'000'000'000;  // 1970-01-01
    static constexpr std::int64_t kMax = 3'155'378'975'999'999'999;     // 9999-12-31 23:59:59.9999999
    // The local wall-clock time of an instant, in ticks.
    static std::int64_t Local(std::chrono::system_clock::time_point t);
    static std::int64_t NowLocal() { return Local(std::chrono::system_clock::now()); }
};

class ItemData {
public:
    static constexpr const char* kGdType = "ItemData";
    static constexpr std::uint32_t kGdVersion = 1;

    std::string name;
    std::string id;
    std::string idThumb;
    int index = 0;
    std::string description;
    bool isPublish = true;
    CurrencyType unlock = CurrencyType::Level;
    int unlockPrice = 1;
    bool isUnlocked = false;
    CurrencyType currencyType = CurrencyType::Soft;
    int price = 1;
    CurrencyType isOwnerBy = CurrencyType::Soft;
    int isOwnerPay = 0;
    bool isOwner = false;
    bool isSelected = false;
    int count = -1;
    std::int64_t _timeTrial = 0;

    virtual ~ItemData() = default;

    // Ticks of the trial's end; 0 when none is stored or the stored text is not a date.
    std::int64_t timeTrial();
    void timeTrial(std::int64_t ticks);
    bool isTrial() { return isTrial(DateTimeTicks::NowLocal()); }
    bool isTrial(std::int64_t nowTicks) { return timeTrial() > nowTicks; }

    template <class A>
    void GdFields(A& a) {
        a.Field("name", name);
        a.Field("id", id);
        a.Field("idThumb", idThumb);
        a.Field("index", index);
        a.Field("description", description);
        a.Field("isPublish", isPublish);
        a.Field("unlock", unlock);
        a.Field("unlockPrice", unlockPrice);
        a.Field("isUnlocked", isUnlocked);
        a.Field("currencyType", currencyType);
        a.Field("price", price);
        a.Field("isOwnerBy", isOwnerBy);
        a.Field("isOwnerPay", isOwnerPay);
        a.Field("isOwner", isOwner);
        a.Field("isSelected", isSelected);
        a.Field("count", count);
        a.Field("_timeTrial", _timeTrial);
    }
};
