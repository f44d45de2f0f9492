#include "base/ItemData.h"

#include <charconv>
#include <ctime>

#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

std::int64_t DateTimeTicks::Local(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const std::time_t secs = system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&secs, &tm);
    const auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, kPerSecond>>>(t.time_since_epoch());
    return kUnixEpoch + sinceEpoch.count() + static_cast<std::int64_t>(tm.tm_gmtoff) * kPerSecond;
}

std::int64_t ItemData::timeTrial() {
    if (_timeTrial != 0 || id.empty()) return _timeTrial;
    const std::string text = engine::Prefs().GetString(id, "0");
    std::int64_t ticks = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // A text that is not a date in range means no trial, never a crash.
    if (ec != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > DateTimeTicks::kMax) {
        engine::Debug::LogWarning("ItemData: the trial time of \"" + id + "\" is not a date (\"" + text +
                                  "\"); no trial");
        return 0;
    }
    _timeTrial = ticks;
    return _timeTrial;
}

void ItemData::timeTrial(std::int64_t ticks) {
    _timeTrial = ticks;
    // Without an id there is no preference to keep it under.
    if (id.empty()) return;
    engine::Prefs().SetString(id, std::to_string(ticks));
}
