#pragma once
// The remote-configuration keys the start-up sends as defaults and reads back after a fetch:
// six ad tunables of the ads configuration and eight preferences. The defaults are the values
// in force, so a value fetched in an earlier run is also the next run's default.
//
// `Configs` is any type with the ads tunables as fields: adInterOnComplete, adInterOnStart
// (bool), timePlayToShowAds, adNativeBannerHeight, adNativeTimeReload, adLoadTimeOut (float).
#include "analytics/FirebaseManager.h"
#include "data/PlayerPreb.h"

class RemoteConfigKeys {
public:
    template <class Configs>
    static Vantorix::Base::Firebase::RemoteDefaults Defaults(const Configs& c) {
        Vantorix::Base::Firebase::RemoteDefaults d;
        d["adInterOnComplete"] = c.adInterOnComplete;
        d["adInterOnStart"] = c.adInterOnStart;
        d["timePlayToShowAd"] = static_cast<double>(c.timePlayToShowAds);
        d["adNativeBannerHeight"] = static_cast<double>(c.adNativeBannerHeight);
        d["adUseNativeTimeReLoad"] = static_cast<double>(c.adNativeTimeReload);
        d["adLoadTimeOut"] = static_cast<double>(c.adLoadTimeOut);
        AddPreferenceDefaults(d);
        return d;
    }

    // The fetch completion: every key but "timeToShowCommercialReduce", read with the value in
    // force as fallback, written back in a fixed order. A load time-out or native reload period
    // that is not positive, or is longer than a day, keeps the value in force (logged as rejected).
    template <class Configs>
    static void ReadBack(Vantorix::Base::Firebase::FirebaseManager& fm, Configs& c) {
        c.adInterOnComplete = fm.RemoteGetValueBoolean("adInterOnComplete", c.adInterOnComplete);
        c.adInterOnStart = fm.RemoteGetValueBoolean("adInterOnStart", c.adInterOnStart);
        c.timePlayToShowAds = fm.RemoteGetValueFloat("timePlayToShowAd", c.timePlayToShowAds);
        c.adNativeBannerHeight = fm.RemoteGetValueFloat("adNativeBannerHeight", c.adNativeBannerHeight);
        c.adNativeTimeReload = Duration("adUseNativeTimeReLoad",
                                        fm.RemoteGetValueFloat("adUseNativeTimeReLoad", c.adNativeTimeReload),
                                        c.adNativeTimeReload);
        c.adLoadTimeOut = Duration("adLoadTimeOut", fm.RemoteGetValueFloat("adLoadTimeOut", c.adLoadTimeOut),
                                   c.adLoadTimeOut);
        ReadBackPreferences(fm);
    }

    static void AddPreferenceDefaults(Vantorix::Base::Firebase::RemoteDefaults& d);
    static void ReadBackPreferences(Vantorix::Base::Firebase::FirebaseManager& fm);

    // A remote time-out or period in seconds: `value` when above 0 and at most a day, else
    // `current`, with a line saying the value was rejected.
    static float Duration(const char* key, float value, float current);
};

// The ads tunables with their start values, for callers without an ads configuration of their own.
struct RemoteAdTunables {
    bool adInterOnComplete = true;
    bool adInterOnStart = true;
    float timePlayToShowAds = 20.0f;
    float adNativeBannerHeight = 140.0f;
    float adNativeTimeReload = 15.0f;
    float adLoadTimeOut = 5.0f;
};
