#pragma once
// What every mission result screen shares, win or fail, plain or dialogue: the reward of a type
// and level, the mission's display names and analytics events, the daily counters an opening
// and a rewarded video raise, paying coins, the MREC beside the screen and the way out.
#include <string>

#include "data/GameTypes.h"

namespace MissionResult {

inline constexpr int kFailReward = 1300;
inline constexpr int kLevelStep = 100;

struct Reward {
    int reward = 0;  // base plus the level step
    int bonus = 0;   // a tenth, in whole hundreds
    int Total() const;
    int Tripled() const;  // the rewarded video's amount
};

// The five types with a result table; CatchRob and None have none.
bool HasTable(MissionType type);
// (reward / 100) * 10.
int Bonus(int reward);
// The win's base reward of the type, 0 outside the table.
int WinBase(MissionType type);
// reward + 100 x level.
int WithLevelStep(int reward, int level);
// Base + 100 x level, and its bonus (at saved level 0 a Robber win is 3500 + 350).
Reward WinReward(MissionType type, int level);
// 1300 + 130, whatever the type and level.
Reward FailReward();

// Display names ("Robber" / "Rope Bank"), empty outside the table.
const char* WinMode(MissionType type);
const char* FailMode(MissionType type);
// Analytics event names ("x_level_ropebank_win"), empty outside the table.
const char* WinEvent(MissionType type);
const char* FailEvent(MissionType type);
// "time_out", "dead_zone", "car_broke_misson", or empty.
const char* ReasonValue(LoseReason reason);

// The saved level of the type, and raising it by one (saved at once); returns the new level.
int Level(MissionType type);
int RaiseLevel(MissionType type);

// One opening of a result screen: "GoalMission" + type and "AchievementDaily" + 3, each + 1.
void CountOpening(MissionType type);
// A rewarded video that paid: "DailyGoal" + 7 and "AchievementDaily" + 4, each + 1.
void CountVideo();
// The win / fail events with "level" (and "reason"); nothing for a type outside the table.
void LogWin(MissionType type, int level);
void LogFail(MissionType type, int level, LoseReason reason);
// Adds the coins (saved at once) and logs the earn event with the source.
void PayCoins(int amount, const std::string& source);
// Plays the claim sound.
void PlayClaimSound();
// A win screen's claim: the MREC away, the claim sound, the coins as "win_coin", or three times
// them as "x3_coins" with the video's counters.
void PayWinClaim(const Reward& won, bool tripled);

// The medium rectangle at the centre left, with the position tag; hidden with HideMrec.
void ShowMrec(const std::string& position);
void HideMrec();

// The running mission's own parts: its countdown (none in MegaRamp) and the robber mission's
// police cars; nothing when the city has no such manager.
void StartCountdown(MissionType type);
void StopCountdown(MissionType type);
void StartPoliceCars();
void StopPoliceCars();
// A fail screen's opening: the HUD hidden (the minimap kept in MegaRamp), the countdown and the
// robber's police cars stopped.
void StopRideForFail(MissionType type);

// Whether a result screen is up over the ended ride: nothing of the mission's start, and no HUD,
// comes over it.
bool ResultShown();
// A result screen opening: the start panel, the mini-game card and the level's intro still
// pending are cancelled, the crash, fine and wasted popups close, and the bike is brought to rest.
void ClearForResult();

// Loads a scene through the loading screen.
void LoadScene(const std::string& scene);
// Back to free ride ("BigCity"), or to "Garage" while the first bike has not been tried.
void LeaveMission();

// "TIME: hh:mm:ss"; a negative time (the countdown's last tick) reads 00:00:00.
std::string TimeText(float seconds);
// "Air Time: 3.25" (two decimals), "Obstacle(s) Break: 3" (none).
std::string AirTimeText(float seconds);
std::string ObstacleText(float count);

}  // namespace MissionResult
