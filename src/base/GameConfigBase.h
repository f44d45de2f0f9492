/*
 * Keeps the tunables as plain fields whose initialisers are the defaults, and hands each of them
 * to an archive through GdFields. gd::Writer and gd::Reader both drive that one list, so saving
 * and loading cannot drift apart. On loading, a fresh object is built first and the file's fields
 * are laid over it, which is why a field absent from an older file keeps its initialiser. The file
 * carries raw field values: range checks happen in the accessors, not while reading or writing.
 */
#pragma once
// The framework's game-configuration template: version gates, first-run flags, ad pacing,
// rewards and revive tunables. Properties of the underscored fields replace out-of-range stored
// values by their fallbacks (and store the fallback).
#include <cstdint>
#include <string>

#include "base/CurrencyType.h"

class GameConfigBase {
public:
    // Written into the file header and compared on loading. Changing it makes existing files count
    // as another type, so they are refused.
    static constexpr const char* kGdType = "GameConfigBase";
    // Decode accepts versions from 1 up to this number. After raising it to 2, files of version 1
    // still load, while a build that knows only 1 refuses the new ones.
    static constexpr std::uint32_t kGdVersion = 1;

    int bundleVersion = 999999999;
    std::string forceVersion = "0.0.0";
    bool inAppUpdate = true;
    bool checkUPM = true;
    bool FTUE_Play = true;
    std::string _FTUE_Character = "Rider";
    bool _FTUE_CharacterSelect = false;
    std::string _FTUE_Level;
    std::string _FTUE_LevelVariant;
    float _timePlayToShowAd = 15.0f;
    float _timePlayToShowAdReduce = 15.0f;
    float _timeToWaitOpenAd = 8.6f;
    float _timePlayToShowOpenAd = 15.0f;
    int _adShowFromLevel = 0;
    bool _adInterOnStart = true;
    bool _adInterOnComplete = true;
    int adShowInterFTUE = 1;
    bool adUseBackup = false;
    bool adUseBackupRewardInter = false;
    bool adUseBackupBannerInter = false;
    bool adUseOpenBackup = false;
    bool adUseNative = false;
    bool adUseNativeClickReLoad = true;
    float adUseNativeTimeReLoad = 60.0f;
    bool adUseInPlay = false;
    bool forceInterToReward = false;
    // The initialiser is not the fallback: a new object gives 50, but a stored 0 or negative
    // number reads back as 10. _rewardByAd (500 against 100) and _reviceCountMax (3 against 0)
    // differ in the same way.
    int _rewardLevel = 50;
    int _rewardByAd = 500;
    float _rewardLevelScale = 0.05f;
    int _reviceCountDown = 5;
    int _reviceCountMax = 3;
    int _reviceNoThankCountDown = 2;
    int _reviceFree = 1;
    CurrencyType _reviceType = CurrencyType::Level;

    const std::string& FTUE_Character() const { return _FTUE_Character; }
    void FTUE_Character(std::string v) { _FTUE_Character = std::move(v); }
    bool FTUE_CharacterSelect() const { return _FTUE_CharacterSelect; }
    void FTUE_CharacterSelect(bool v) { _FTUE_CharacterSelect = v; }
    const std::string& FTUE_Level() const { return _FTUE_Level; }
    void FTUE_Level(std::string v) { _FTUE_Level = std::move(v); }
    const std::string& FTUE_LevelVariant() const { return _FTUE_LevelVariant; }
    void FTUE_LevelVariant(std::string v) { _FTUE_LevelVariant = std::move(v); }
    float timePlayToShowAd() const { return _timePlayToShowAd; }
    void timePlayToShowAd(float v) { _timePlayToShowAd = v; }
    float timePlayToShowAdReduce() const { return _timePlayToShowAdReduce; }
    void timePlayToShowAdReduce(float v) { _timePlayToShowAdReduce = v; }
    float timeToWaitOpenAd() const { return _timeToWaitOpenAd; }
    void timeToWaitOpenAd(float v) { _timeToWaitOpenAd = v; }
    float timePlayToShowOpenAd() const { return _timePlayToShowOpenAd; }
    void timePlayToShowOpenAd(float v) { _timePlayToShowOpenAd = v; }
    // Not const, like the other getters defined in the .cpp, because reading may repair the field.
    // They cannot be called on a const configuration.
    int adShowFromLevel();
    // Stores the number unchecked; the getter corrects it later. After adShowFromLevel(-3) the
    // field holds -3 until the next read turns it into 0, and a save in between writes -3.
    void adShowFromLevel(int v) { _adShowFromLevel = v; }
    bool adInterOnStart() const { return _adInterOnStart; }
    void adInterOnStart(bool v) { _adInterOnStart = v; }
    bool adInterOnComplete() const { return _adInterOnComplete; }
    void adInterOnComplete(bool v) { _adInterOnComplete = v; }
    int rewardLevel();
    // Zero and negative numbers are ignored and the previous value stays, unlike the setters that
    // store first and leave the repair to the getter.
    void rewardLevel(int v);
    int rewardByAd();
    void rewardByAd(int v);
    float rewardLevelScale();
    void rewardLevelScale(float v);
    int reviceCountDown();
    void reviceCountDown(int v) { _reviceCountDown = v; }
    int reviceCountMax();
    void reviceCountMax(int v) { _reviceCountMax = v; }
    int reviceNoThankCountDown();
    void reviceNoThankCountDown(int v) { _reviceNoThankCountDown = v; }
    int reviceFree() const { return _reviceFree; }
    void reviceFree(int v) { _reviceFree = v; }
    CurrencyType reviceType() const { return _reviceType; }
    void reviceType(CurrencyType v) { _reviceType = v; }

    // The strings are the keys in the file, so order does not matter when reading. Renaming one
    // drops the stored value without an error and the default is used; changing a field's type to
    // another kind makes the whole file unreadable. A new field needs a line here or it is never
    // saved.
    template <class A>
    void GdFields(A& a) {
        a.Field("bundleVersion", bundleVersion);
        a.Field("forceVersion", forceVersion);
        a.Field("inAppUpdate", inAppUpdate);
        a.Field("checkUPM", checkUPM);
        a.Field("FTUE_Play", FTUE_Play);
        a.Field("_FTUE_Character", _FTUE_Character);
        a.Field("_FTUE_CharacterSelect", _FTUE_CharacterSelect);
        a.Field("_FTUE_Level", _FTUE_Level);
        a.Field("_FTUE_LevelVariant", _FTUE_LevelVariant);
        a.Field("_timePlayToShowAd", _timePlayToShowAd);
        a.Field("_timePlayToShowAdReduce", _timePlayToShowAdReduce);
        a.Field("_timeToWaitOpenAd", _timeToWaitOpenAd);
        a.Field("_timePlayToShowOpenAd", _timePlayToShowOpenAd);
        a.Field("_adShowFromLevel", _adShowFromLevel);
        a.Field("_adInterOnStart", _adInterOnStart);
        a.Field("_adInterOnComplete", _adInterOnComplete);
        a.Field("adShowInterFTUE", adShowInterFTUE);
        a.Field("adUseBackup", adUseBackup);
        a.Field("adUseBackupRewardInter", adUseBackupRewardInter);
        a.Field("adUseBackupBannerInter", adUseBackupBannerInter);
        a.Field("adUseOpenBackup", adUseOpenBackup);
        a.Field("adUseNative", adUseNative);
        a.Field("adUseNativeClickReLoad", adUseNativeClickReLoad);
        a.Field("adUseNativeTimeReLoad", adUseNativeTimeReLoad);
        a.Field("adUseInPlay", adUseInPlay);
        a.Field("forceInterToReward", forceInterToReward);
        a.Field("_rewardLevel", _rewardLevel);
        a.Field("_rewardByAd", _rewardByAd);
        a.Field("_rewardLevelScale", _rewardLevelScale);
        a.Field("_reviceCountDown", _reviceCountDown);
        a.Field("_reviceCountMax", _reviceCountMax);
        a.Field("_reviceNoThankCountDown", _reviceNoThankCountDown);
        a.Field("_reviceFree", _reviceFree);
        // Stored as the enum's number and refused on reading when it is not below GdEnumCount.
        // Reordering the enumerators would change what existing files mean.
        a.Field("_reviceType", _reviceType);
    }
};
