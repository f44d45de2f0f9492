/*
 * Supplies the preference half of the remote defaults and, after a fetch, writes the fetched
 * values back into the preferences. The two functions are a pair joined by literal key strings, so
 * a key or value type changed in one has to change in the other. Duration screens two of the ad
 * times that ReadBack fetches before they replace the values in force.
 */
#include "analytics/RemoteConfigKeys.h"

#include <cstdint>
#include <cstdio>

#include "platform/core/Log.h"

using Vantorix::Base::Firebase::FirebaseManager;
using Vantorix::Base::Firebase::RemoteDefaults;

void RemoteConfigKeys::AddPreferenceDefaults(RemoteDefaults& d) {
    d["timetoshowpopupmission"] = std::int64_t{PlayerPreb::TimeToShowPopUpMission()};
    d["showInterUiWin"] = PlayerPreb::ShowInterUiWin();
    d["timeBreakInterShow"] = std::int64_t{PlayerPreb::TimeBreakInterShow()};
    d["timeBreakUiOff"] = std::int64_t{PlayerPreb::TimeBreakUiOff()};
    // The key and the preference differ in name, and ReadBackPreferences relies on the same
    // pairing.
    d["timeToShowCommercial"] = std::int64_t{PlayerPreb::TimeShowInterCity()};
    d["timeToShowCommercialNext"] = std::int64_t{PlayerPreb::TimeShowInterCityNext()};
    d["ShowInterFall"] = PlayerPreb::ShowInterFall();
    d["ShowInterLaterMission"] = PlayerPreb::ShowInterMissionLater();
    d["timeToShowCommercialReduce"] = std::int64_t{PlayerPreb::TimeToShowCommercialReduce()};
}

void RemoteConfigKeys::ReadBackPreferences(FirebaseManager& fm) {
    // The current preference is the fallback, so a key without a remote value writes back what was
    // already stored.
    PlayerPreb::SetTimeToShowPopUpMission(
        fm.RemoteGetValueInt("timetoshowpopupmission", PlayerPreb::TimeToShowPopUpMission()));
    PlayerPreb::SetShowInterUiWin(fm.RemoteGetValueBoolean("showInterUiWin", PlayerPreb::ShowInterUiWin()));
    PlayerPreb::SetShowInterFall(fm.RemoteGetValueBoolean("ShowInterFall", PlayerPreb::ShowInterFall()));
    PlayerPreb::SetShowInterMissionLater(
        fm.RemoteGetValueBoolean("ShowInterLaterMission", PlayerPreb::ShowInterMissionLater()));
    PlayerPreb::SetTimeBreakInterShow(fm.RemoteGetValueInt("timeBreakInterShow", PlayerPreb::TimeBreakInterShow()));
    PlayerPreb::SetTimeBreakUiOff(fm.RemoteGetValueInt("timeBreakUiOff", PlayerPreb::TimeBreakUiOff()));
    PlayerPreb::SetTimeShowInterCity(fm.RemoteGetValueInt("timeToShowCommercial", PlayerPreb::TimeShowInterCity()));
    PlayerPreb::SetTimeShowInterCityNext(
        fm.RemoteGetValueInt("timeToShowCommercialNext", PlayerPreb::TimeShowInterCityNext()));
}

float RemoteConfigKeys::Duration(const char* key, float value, float current) {
    constexpr float kDay = 86400.0f;
    // Written as an acceptance test so that NaN, which fails both comparisons, is rejected too: 0
    // keeps `current`, 86400 passes, 86401 keeps `current`.
    if (value > 0.0f && value <= kDay) return value;
    char text[160];
    std::snprintf(text, sizeof text, "Remote: %s %g rejected (a duration must be above 0 s and at most a day); %g kept",
                  key, static_cast<double>(value), static_cast<double>(current));
    engine::Debug::LogWarning(text);
    return current;
}
