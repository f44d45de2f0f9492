/*
 * Names a currency and guards the configuration's numbers at both ends: the getters here swap a
 * bad stored value for a fallback, and the reward setters ignore a bad one.
 */
#include "base/GameConfigBase.h"

const char* ToString(CurrencyType type) {
    // Indexed by the enum's number, so the order here must follow the enumerators.
    static const char* names[] = {"Level", "Ad", "Soft", "Hard", "VIP", "Other"};
    int i = static_cast<int>(type);
    return i >= 0 && i < 6 ? names[i] : "Other";
}

namespace {
// The caller works out `bad` before the write. A stored _rewardLevel of -4 becomes 10 and stays 10
// for later reads and saves.
template <class T>
T Fallback(T& stored, bool bad, T fallback) {
    if (bad) stored = fallback;
    return stored;
}
}  // namespace

int GameConfigBase::adShowFromLevel() { return Fallback(_adShowFromLevel, _adShowFromLevel < 0, 0); }

int GameConfigBase::rewardLevel() { return Fallback(_rewardLevel, _rewardLevel <= 0, 10); }
void GameConfigBase::rewardLevel(int v) {
    if (v > 0) _rewardLevel = v;
}

int GameConfigBase::rewardByAd() { return Fallback(_rewardByAd, _rewardByAd <= 0, 100); }
void GameConfigBase::rewardByAd(int v) {
    if (v > 0) _rewardByAd = v;
}

// A stored NaN is out of range too.
float GameConfigBase::rewardLevelScale() { return Fallback(_rewardLevelScale, !(_rewardLevelScale > 0.0f), 0.05f); }
void GameConfigBase::rewardLevelScale(float v) {
    if (v > 0.0f) _rewardLevelScale = v;
}

int GameConfigBase::reviceCountDown() { return Fallback(_reviceCountDown, _reviceCountDown < 0, 5); }
int GameConfigBase::reviceCountMax() { return Fallback(_reviceCountMax, _reviceCountMax < 0, 0); }
int GameConfigBase::reviceNoThankCountDown() { return Fallback(_reviceNoThankCountDown, _reviceNoThankCountDown < 0, 2); }
