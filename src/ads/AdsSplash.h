#pragma once
// The game's start-up splash: the package splash with all fifteen remote keys, whose read-back
// also writes the gameplay preferences.
#include "ads/AdsSplashController.h"

class AdsSplash : public Vantorix::Base::Ads::AdsSplashController {
protected:
    Vantorix::Base::Firebase::RemoteDefaults RemoteDefaults() override;
    void ReadBackRemote() override;
};
