#pragma once
// Typed accessors over the preferences store, one getter and setter per key and a pair per
// indexed family. Reads answer the default shown for an absent key; writes are committed at once.
// Truth values are stored as 1 or 0 and read true only for exactly 1.
#include <string>
#include <string_view>

#include "data/DateText.h"

class PlayerPreb {
public:
    static int FirstTimeOpenGame();
    static void SetFirstTimeOpenGame(int value);
    static int FirstTimeTryCar();
    static void SetFirstTimeTryCar(int value);
    static int FirstCarShow();
    static void SetFirstCarShow(int value);
    static int FirstTimeDock();
    static void SetFirstTimeDock(int value);
    static int FirstWanted();
    static void SetFirstWanted(int value);
    static int PlayerSession();
    static void SetPlayerSession(int value);
    static int PassKM();
    static void SetPassKM(int value);
    static int GirlProcces();
    static void SetGirlProcces(int value);
    static int WantedStars();
    static void SetWantedStars(int value);
    static int GaraChoose();
    static void SetGaraChoose(int value);
    static int WordNumber();
    static void SetWordNumber(int value);
    static int UsingSet();
    static void SetUsingSet(int value);
    static int UsingGlass();
    static void SetUsingGlass(int value);
    static bool ShowUIRate();
    static void SetShowUIRate(bool value);
    static int DailyReward();
    static void SetDailyReward(int value);
    static int EndFirstWeek();
    static void SetEndFirstWeek(int value);
    static std::string LastDailyClaim();
    static void SetLastDailyClaim(std::string_view value);
    static int ShowDaily();
    static void SetShowDaily(int value);
    static int ShopReward();
    static void SetShopReward(int value);
    static std::string TimeClaimShop();
    static void SetTimeClaimShop(std::string_view value);
    static int DaiLyGoals();
    static void SetDaiLyGoals(int value);
    static std::string TimeDailyGoal();
    static void SetTimeDailyGoal(std::string_view value);
    // The three stored moments as seen from `now`: empty or unparsable text, and a year the clock
    // cannot hold, read as long ago; a moment later than now (a clock once set ahead) reads as
    // now and is stored as now, so it holds nothing back beyond the one period it starts.
    static DateText::Instant LastDailyClaimAt(DateText::Instant now);
    static DateText::Instant TimeClaimShopAt(DateText::Instant now);
    static DateText::Instant TimeDailyGoalAt(DateText::Instant now);
    static int StartCountTimeDailyGoal();
    static void SetStartCountTimeDailyGoal(int value);
    static int GoalComboDone();
    static void SetGoalComboDone(int value);
    static float DriftDis();
    static void SetDriftDis(float value);
    static float UnlockItemPercent();
    static void SetUnlockItemPercent(float value);
    static float Sound();
    static void SetSound(float value);
    static float Music();
    static void SetMusic(float value);
    static int Quality();
    static void SetQuality(int value);
    static int CarControl();
    static void SetCarControl(int value);
    // The settings as the game applies them: a stored value that is not one (a volume outside
    // 0..1 or not a number, a quality level outside Low..VeryHigh, an unknown control scheme)
    // reads as its default, with a warning the first time that value is met.
    static float SoundVolume();
    static float MusicVolume();
    static int QualityLevel();
    static int CarControlScheme();
    static int TimeToShowPopUpMission();
    static void SetTimeToShowPopUpMission(int value);
    static bool ShowInterUiWin();
    static void SetShowInterUiWin(bool value);
    static bool ShowInterFall();
    static void SetShowInterFall(bool value);
    static bool ShowInterMissionLater();
    static void SetShowInterMissionLater(bool value);
    static int TimeBreakInterShow();
    static void SetTimeBreakInterShow(int value);
    static int TimeBreakUiOff();
    static void SetTimeBreakUiOff(int value);
    static int TimeShowInterCity();
    static void SetTimeShowInterCity(int value);
    static int TimeShowInterCityNext();
    static void SetTimeShowInterCityNext(int value);
    static int TimeToShowCommercialReduce();
    static void SetTimeToShowCommercialReduce(int value);
    // The remote-mirrored timings as the city interstitial and the mission offer use them. They are
    // stored as the remote sends them; here a value outside its sane range is logged as rejected
    // and its default used: countdowns 1 s to a day, the reduction 0 up to less than the countdown.
    // The first city countdown: TimeShowInterCity minus TimeToShowCommercialReduce.
    static int CityInterstitialFirstDelay();
    static int CityInterstitialNextDelay();  // TimeShowInterCityNext
    static int MissionOfferDelay();          // TimeToShowPopUpMission
    static int FirstTimeTryCharacter();
    static void SetFirstTimeTryCharacter(int value);
    static int MoneyPlayerSpend();
    static void SetMoneyPlayerSpend(int value);
    static int HeadLight();
    static void SetHeadLight(int value);
    static int BloomEffect();
    static void SetBloomEffect(int value);
    static bool VoteCarType();
    static void SetVoteCarType(bool value);
    static int LetterPos();
    static void SetLetterPos(int value);

    // Progress of a daily goal (GoalType); -1 = claimed, and a claimed goal refuses writes.
    static float GetDailyGoal(int id);
    static void SetDailyGoal(int id, float value);
    // Missions of a MissionType played for the PlayMission goal; -1 = claimed (same guard).
    static int GetGoalMission(int id);
    static void SetGoalMission(int id, int value);
    // Lifetime progress and level of a daily achievement (AchievementType).
    static float GetDailyAchievement(int id);
    static void SetDailyAchievement(int id, float value);
    static int GetDailyAchievementLV(int id);
    static void SetDailyAchievementLV(int id, int value);
    // 1 = the letter at that position of the current word has been collected.
    static float GetLetterPos(int id);
    static void SetLetterPos(int id, float value);

    // A new goal cycle: every "DailyGoal" and "GoalMission" counter 0 to 7 back to 0, claimed ones too.
    static void ResetDailyGoal();
};
