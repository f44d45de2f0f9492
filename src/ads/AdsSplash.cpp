/*
 * Replaces the base splash's remote defaults and read-back with the RemoteConfigKeys versions,
 * both working on the ad manager's live adsConfigs.
 */
#include "ads/AdsSplash.h"

#include "ads/AdsManager.h"
#include "analytics/RemoteConfigKeys.h"

using Vantorix::Base::Ads::AdsManager;
using Vantorix::Base::Firebase::FirebaseManager;

Vantorix::Base::Firebase::RemoteDefaults AdsSplash::RemoteDefaults() {
    return RemoteConfigKeys::Defaults(AdsManager::Instance()->adsConfigs);
}

void AdsSplash::ReadBackRemote() {
    RemoteConfigKeys::ReadBack(*FirebaseManager::Instance(), AdsManager::Instance()->adsConfigs);
}
