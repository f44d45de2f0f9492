/*
 * Passes values straight between callers and the key-value store behind engine::Prefs(), so
 * nothing is cached and a raw getter returns whatever number or text is stored. On top of the raw
 * accessors sit readers that judge a value before it is used: ReadMoment for dates,
 * SettingOrDefault for volumes, quality and controls, Checked for timings. ReadMoment can also
 * correct the store, while the other two leave a bad value there and substitute a default in the
 * answer. Most setters write unchecked; SetGirlProcces limits its value, and the two daily-goal
 * setters refuse to overwrite a claimed goal. The one thing kept in memory is SettingOrDefault's
 * note of which bad values it has reported.
 */
#include "data/PlayerPreb.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "data/Constant.h"
#include "platform/core/Log.h"
#include "platform/storage/Storage.h"

namespace {

int GetInt(const char* key, int def) { return engine::Prefs().GetInt(key, def); }
float GetFloat(const char* key, float def) { return engine::Prefs().GetFloat(key, def); }
std::string GetString(const char* key) { return engine::Prefs().GetString(key, ""); }
bool GetBool(const char* key) { return engine::Prefs().GetInt(key, 0) == 1; }
void SetInt(const char* key, int v) { engine::Prefs().SetInt(key, v); }
void SetFloat(const char* key, float v) { engine::Prefs().SetFloat(key, v); }
void SetString(const char* key, std::string_view v) { engine::Prefs().SetString(key, v); }
void SetBool(const char* key, bool v) { engine::Prefs().SetInt(key, v ? 1 : 0); }
// Joins prefix and number with no separator, so id 3 gives the prefix followed directly by "3".
// Changing this form would orphan the values already stored under the old keys.
std::string Indexed(const char* prefix, int id) { return prefix + std::to_string(id); }

// Turns a stored date text into an instant that is never later than `now`. The tests run in a
// fixed order: does it parse, can the clock hold it, is it in the future. Text that does not
// parse, including the empty text of an absent key, gives LongAgo without a log line.
DateText::Instant ReadMoment(const char* key, DateText::Instant now) {
    const std::string text = GetString(key);
    const auto moment = DateText::TryParse(text);
    if (!moment) return DateText::LongAgo();
    // This has to come before the comparison with `now`. A text from the year 2300 parses and is
    // also later than now, so without this test it would be taken for a clock set ahead and
    // overwritten with the current time instead of counting as long ago.
    if (!DateText::Representable(*moment)) {
        engine::Debug::LogWarning(std::string("Preferences: \"") + key + "\" holds '" + text +
                                  "', a year the clock cannot hold; it counts as long ago");
        return DateText::LongAgo();
    }
    // A moment equal to `now` is not in the future and is returned as it stands, without a write.
    if (*moment > now) {
        const std::string stored = DateText::Format(now);
        engine::Debug::LogWarning(std::string("Preferences: \"") + key + "\" holds '" + text +
                                  "', later than now; it is stored as " + stored);
        // The write-back lets time start running again. If the text says tomorrow and it is 10:00,
        // 10:00 is stored, and a read at 10:30 sees half an hour gone by. Without the write, each
        // read until tomorrow would answer its own `now`, no time would seem to pass, and the
        // warning would repeat.
        SetString(key, stored);
        return now;
    }
    return *moment;
}

}  // namespace

int PlayerPreb::FirstTimeOpenGame() { return GetInt(Constant::FIRST_TIME_OPEN, 0); }
void PlayerPreb::SetFirstTimeOpenGame(int value) { SetInt(Constant::FIRST_TIME_OPEN, value); }
int PlayerPreb::FirstTimeTryCar() { return GetInt(Constant::FIRST_TIME_TRY_CAR, 0); }
void PlayerPreb::SetFirstTimeTryCar(int value) { SetInt(Constant::FIRST_TIME_TRY_CAR, value); }
// An absent key reads as -1 here, so a caller can tell "never stored" from a stored 0.
int PlayerPreb::FirstCarShow() { return GetInt(Constant::FIRST_CAR_SHOW, -1); }
void PlayerPreb::SetFirstCarShow(int value) { SetInt(Constant::FIRST_CAR_SHOW, value); }
int PlayerPreb::FirstTimeDock() { return GetInt(Constant::FIRST_TIME_DOCK, 0); }
void PlayerPreb::SetFirstTimeDock(int value) { SetInt(Constant::FIRST_TIME_DOCK, value); }
int PlayerPreb::FirstWanted() { return GetInt(Constant::FIRST_TIME_WANTED, 0); }
void PlayerPreb::SetFirstWanted(int value) { SetInt(Constant::FIRST_TIME_WANTED, value); }
int PlayerPreb::PlayerSession() { return GetInt(Constant::PLAYERSESSION, 0); }
void PlayerPreb::SetPlayerSession(int value) { SetInt(Constant::PLAYERSESSION, value); }
int PlayerPreb::PassKM() { return GetInt(Constant::PASSKM, 0); }
void PlayerPreb::SetPassKM(int value) { SetInt(Constant::PASSKM, value); }
int PlayerPreb::GirlProcces() { return GetInt(Constant::GIRL_PROCESS, 1); }
// The limit applies on writing: 0 is stored as 1 and 9 as 5. The getter does not clamp, so a
// number that reached the store by another way comes back unchanged.
void PlayerPreb::SetGirlProcces(int value) { SetInt(Constant::GIRL_PROCESS, std::clamp(value, 1, 5)); }
int PlayerPreb::WantedStars() { return GetInt(Constant::WANTED_STAR, 0); }
void PlayerPreb::SetWantedStars(int value) { SetInt(Constant::WANTED_STAR, value); }
int PlayerPreb::GaraChoose() { return GetInt(Constant::GARA_CHOOSE, 0); }
void PlayerPreb::SetGaraChoose(int value) { SetInt(Constant::GARA_CHOOSE, value); }
int PlayerPreb::WordNumber() { return GetInt(Constant::WORD_NUMBER, 0); }
void PlayerPreb::SetWordNumber(int value) { SetInt(Constant::WORD_NUMBER, value); }
int PlayerPreb::UsingSet() { return GetInt(Constant::USING_SET, 0); }
void PlayerPreb::SetUsingSet(int value) { SetInt(Constant::USING_SET, value); }
int PlayerPreb::UsingGlass() { return GetInt(Constant::USING_GLASSES, 1); }
void PlayerPreb::SetUsingGlass(int value) { SetInt(Constant::USING_GLASSES, value); }
bool PlayerPreb::ShowUIRate() { return GetBool(Constant::SHOW_UI_RATE); }
void PlayerPreb::SetShowUIRate(bool value) { SetBool(Constant::SHOW_UI_RATE, value); }
int PlayerPreb::DailyReward() { return GetInt(Constant::DAILY_REWARD, 0); }
void PlayerPreb::SetDailyReward(int value) { SetInt(Constant::DAILY_REWARD, value); }
int PlayerPreb::EndFirstWeek() { return GetInt(Constant::END_FIRST_WEEK, 0); }
void PlayerPreb::SetEndFirstWeek(int value) { SetInt(Constant::END_FIRST_WEEK, value); }
std::string PlayerPreb::LastDailyClaim() { return GetString(Constant::LAST_DAILY_CLAIM); }
// The text is stored without being parsed. A malformed one shows up later, when LastDailyClaimAt
// reads it as long ago; the same goes for SetTimeClaimShop and SetTimeDailyGoal.
void PlayerPreb::SetLastDailyClaim(std::string_view value) { SetString(Constant::LAST_DAILY_CLAIM, value); }
int PlayerPreb::ShowDaily() { return GetInt(Constant::SHOW_DAILY, 0); }
void PlayerPreb::SetShowDaily(int value) { SetInt(Constant::SHOW_DAILY, value); }
int PlayerPreb::ShopReward() { return GetInt(Constant::SHOP_REWARD, 0); }
void PlayerPreb::SetShopReward(int value) { SetInt(Constant::SHOP_REWARD, value); }
std::string PlayerPreb::TimeClaimShop() { return GetString(Constant::TIME_CLAIM_SHOP); }
void PlayerPreb::SetTimeClaimShop(std::string_view value) { SetString(Constant::TIME_CLAIM_SHOP, value); }
int PlayerPreb::DaiLyGoals() { return GetInt(Constant::DAILYGOALS, 0); }
void PlayerPreb::SetDaiLyGoals(int value) { SetInt(Constant::DAILYGOALS, value); }
std::string PlayerPreb::TimeDailyGoal() { return GetString(Constant::TIME_DAILY_GOAL); }
void PlayerPreb::SetTimeDailyGoal(std::string_view value) { SetString(Constant::TIME_DAILY_GOAL, value); }
// These three look like plain reads but can write to the store, because ReadMoment replaces a
// future moment. Pass the same `now` that the result will be compared with, so that the elapsed
// time cannot come out negative.
DateText::Instant PlayerPreb::LastDailyClaimAt(DateText::Instant now) { return ReadMoment(Constant::LAST_DAILY_CLAIM, now); }
DateText::Instant PlayerPreb::TimeClaimShopAt(DateText::Instant now) { return ReadMoment(Constant::TIME_CLAIM_SHOP, now); }
DateText::Instant PlayerPreb::TimeDailyGoalAt(DateText::Instant now) { return ReadMoment(Constant::TIME_DAILY_GOAL, now); }
int PlayerPreb::StartCountTimeDailyGoal() { return GetInt(Constant::START_COUNT_TIME_DAILYGOAL, 0); }
void PlayerPreb::SetStartCountTimeDailyGoal(int value) { SetInt(Constant::START_COUNT_TIME_DAILYGOAL, value); }
int PlayerPreb::GoalComboDone() { return GetInt(Constant::GOAL_COMBO_DONE, 0); }
void PlayerPreb::SetGoalComboDone(int value) { SetInt(Constant::GOAL_COMBO_DONE, value); }
float PlayerPreb::DriftDis() { return GetFloat(Constant::DRIFT_DIS, 0.0f); }
void PlayerPreb::SetDriftDis(float value) { SetFloat(Constant::DRIFT_DIS, value); }
float PlayerPreb::UnlockItemPercent() { return GetFloat(Constant::UNLOCK_ITEM_PERCENT, 0.0f); }
void PlayerPreb::SetUnlockItemPercent(float value) { SetFloat(Constant::UNLOCK_ITEM_PERCENT, value); }
// The default 0.9 is repeated in SoundVolume. Change both together, or an absent key and a
// rejected value would give different volumes. Music, Quality and CarControl are paired in the
// same way with MusicVolume, QualityLevel and CarControlScheme.
float PlayerPreb::Sound() { return GetFloat(Constant::SOUND, 0.9f); }
void PlayerPreb::SetSound(float value) { SetFloat(Constant::SOUND, value); }
float PlayerPreb::Music() { return GetFloat(Constant::MUSIC, 0.4f); }
void PlayerPreb::SetMusic(float value) { SetFloat(Constant::MUSIC, value); }
int PlayerPreb::Quality() { return GetInt(Constant::QUALITY, 2); }
void PlayerPreb::SetQuality(int value) { SetInt(Constant::QUALITY, value); }
int PlayerPreb::CarControl() { return GetInt(Constant::CARCONTROL, 0); }
void PlayerPreb::SetCarControl(int value) { SetInt(Constant::CARCONTROL, value); }
namespace {
// One warning per key and bad value, however often the value is read (effects read it per shot).
template <class T>
T SettingOrDefault(const char* key, T value, bool ok, T def, const char* what) {
    // Maps a preference key to the text of the last bad value warned about. Being static inside a
    // template, there is one map for int settings and another for float settings; each key is read
    // with a single type, so its entry stays in one map.
    static std::map<std::string, std::string> reported;
    if (ok) {
        // Forgetting the key on a good value makes a relapse visible: 1.5 warns, 0.5 clears the
        // entry, and a later 1.5 warns again.
        reported.erase(key);
        return value;
    }
    // Bad values are compared as text, not as numbers. A NaN is unequal to itself and would be
    // reported on each read if compared as a float, whereas its printed form matches.
    std::ostringstream text;
    text << value;
    // For a key not yet in the map, reported[key] creates an empty text, which no printed number
    // equals, so the first bad value is reported. Going from one bad value to another, say 1.5 to
    // 2, warns again as well.
    if (reported[key] != text.str()) {
        reported[key] = text.str();
        engine::Debug::LogWarning(std::string("PlayerPreb: the stored ") + key + " " + text.str() + " is not " + what +
                                  "; the default is used");
    }
    return def;
}
}  // namespace

float PlayerPreb::SoundVolume() {
    const float v = Sound();
    // Both ends count as valid, so 0 (silent) and 1 are applied as stored. With a stored 1.5 this
    // answers 0.9, while Sound() still returns 1.5 because the store is not touched.
    return SettingOrDefault(Constant::SOUND, v, std::isfinite(v) && v >= 0.0f && v <= 1.0f, 0.9f, "a volume (0 to 1)");
}
float PlayerPreb::MusicVolume() {
    const float v = Music();
    return SettingOrDefault(Constant::MUSIC, v, std::isfinite(v) && v >= 0.0f && v <= 1.0f, 0.4f, "a volume (0 to 1)");
}
int PlayerPreb::QualityLevel() {
    const int v = Quality();
    // 0 is outside the range here, unlike for the control scheme below: a stored 0 gives level 2.
    return SettingOrDefault(Constant::QUALITY, v, v >= 1 && v <= 4, 2, "a quality level (1 to 4)");
}
int PlayerPreb::CarControlScheme() {
    const int v = CarControl();
    return SettingOrDefault(Constant::CARCONTROL, v, v >= 0 && v <= 3, 0, "a control scheme (0 to 3)");
}

int PlayerPreb::TimeToShowPopUpMission() { return GetInt(Constant::TIME_TO_SHOW_POPUP_MISSON, 60); }
void PlayerPreb::SetTimeToShowPopUpMission(int value) { SetInt(Constant::TIME_TO_SHOW_POPUP_MISSON, value); }
bool PlayerPreb::ShowInterUiWin() { return GetBool(Constant::SHOW_INTER_UI_WIN); }
void PlayerPreb::SetShowInterUiWin(bool value) { SetBool(Constant::SHOW_INTER_UI_WIN, value); }
bool PlayerPreb::ShowInterFall() { return GetBool(Constant::SHOW_INTER_FALL); }
void PlayerPreb::SetShowInterFall(bool value) { SetBool(Constant::SHOW_INTER_FALL, value); }
bool PlayerPreb::ShowInterMissionLater() { return GetBool(Constant::SHOW_INTER_LATER_MISSION); }
void PlayerPreb::SetShowInterMissionLater(bool value) { SetBool(Constant::SHOW_INTER_LATER_MISSION, value); }
int PlayerPreb::TimeBreakInterShow() { return GetInt(Constant::TIMEBREAK_INTER_SHOW, 3); }
void PlayerPreb::SetTimeBreakInterShow(int value) { SetInt(Constant::TIMEBREAK_INTER_SHOW, value); }
int PlayerPreb::TimeBreakUiOff() { return GetInt(Constant::TIMEBREAK_UI_OFF, 10); }
void PlayerPreb::SetTimeBreakUiOff(int value) { SetInt(Constant::TIMEBREAK_UI_OFF, value); }
int PlayerPreb::TimeShowInterCity() { return GetInt(Constant::TIME_SHOW_INTER_CITY, 120); }
void PlayerPreb::SetTimeShowInterCity(int value) { SetInt(Constant::TIME_SHOW_INTER_CITY, value); }
int PlayerPreb::TimeShowInterCityNext() { return GetInt(Constant::TIME_SHOW_INTER_CITY_NEXT, 60); }
void PlayerPreb::SetTimeShowInterCityNext(int value) { SetInt(Constant::TIME_SHOW_INTER_CITY_NEXT, value); }
int PlayerPreb::TimeToShowCommercialReduce() { return GetInt(Constant::TIME_TO_SHOW_COMMERCIAL_REDUCE, 10); }
void PlayerPreb::SetTimeToShowCommercialReduce(int value) { SetInt(Constant::TIME_TO_SHOW_COMMERCIAL_REDUCE, value); }
namespace {
constexpr int kDaySeconds = 86400;

// `value` when lo <= value <= hi, else `def` with a line naming the preference.
int Checked(const char* key, int value, int lo, int hi, int def) {
    // Both bounds are inclusive. Nothing is remembered between calls, so a bad value is logged
    // each time it is asked for, not once as in SettingOrDefault.
    if (value >= lo && value <= hi) return value;
    engine::Debug::LogWarning(std::string("PlayerPreb: ") + key + " " + std::to_string(value) + " rejected (must be " +
                              std::to_string(lo) + " to " + std::to_string(hi) + "); the default " +
                              std::to_string(def) + " is used");
    return def;
}
}  // namespace

int PlayerPreb::CityInterstitialFirstDelay() {
    // The countdown is settled first because it sets the upper limit of the reduction. With a
    // stored 0 it becomes 120, and the reduction is then measured against 120, not 0.
    const int countdown = Checked(Constant::TIME_SHOW_INTER_CITY, TimeShowInterCity(), 1, kDaySeconds, 120);
    // A default reduction that is not smaller than the countdown leaves the countdown whole.
    const int fallback = 10 < countdown ? 10 : 0;
    // Limiting the reduction to countdown - 1 keeps the result at 1 second or more. The defaults
    // give 120 - 10 = 110. A countdown of 30 with a reduction of 45 falls back to 10 and gives 20;
    // a countdown of 5 with a reduction of 10 falls back to 0 and gives 5.
    return countdown -
           Checked(Constant::TIME_TO_SHOW_COMMERCIAL_REDUCE, TimeToShowCommercialReduce(), 0, countdown - 1, fallback);
}

int PlayerPreb::CityInterstitialNextDelay() {
    // The reduction that shortens the first delay is not applied here.
    return Checked(Constant::TIME_SHOW_INTER_CITY_NEXT, TimeShowInterCityNext(), 1, kDaySeconds, 60);
}

int PlayerPreb::MissionOfferDelay() {
    return Checked(Constant::TIME_TO_SHOW_POPUP_MISSON, TimeToShowPopUpMission(), 1, kDaySeconds, 60);
}

// An absent key reads as 1, whereas FirstTimeTryCar answers 0, so the two flags cannot be tested
// alike on a fresh store.
int PlayerPreb::FirstTimeTryCharacter() { return GetInt(Constant::FIRST_TIME_TRY_CHARACTER, 1); }
void PlayerPreb::SetFirstTimeTryCharacter(int value) { SetInt(Constant::FIRST_TIME_TRY_CHARACTER, value); }
int PlayerPreb::MoneyPlayerSpend() { return GetInt(Constant::MONEYSPEND, 0); }
void PlayerPreb::SetMoneyPlayerSpend(int value) { SetInt(Constant::MONEYSPEND, value); }
int PlayerPreb::HeadLight() { return GetInt(Constant::HEAD_LIGHT, 2); }
void PlayerPreb::SetHeadLight(int value) { SetInt(Constant::HEAD_LIGHT, value); }
int PlayerPreb::BloomEffect() { return GetInt(Constant::BlOOM_EFFECT, 0); }
void PlayerPreb::SetBloomEffect(int value) { SetInt(Constant::BlOOM_EFFECT, value); }
bool PlayerPreb::VoteCarType() { return GetBool(Constant::VOTE_CAR_TYPE); }
void PlayerPreb::SetVoteCarType(bool value) { SetBool(Constant::VOTE_CAR_TYPE, value); }
// Uses the bare key, while GetLetterPos(id) and SetLetterPos(id, value) use the same text as a
// prefix with a number behind it. The entries are separate, and writing one leaves the others
// alone.
int PlayerPreb::LetterPos() { return GetInt(Constant::LETTER_POS, 0); }
void PlayerPreb::SetLetterPos(int value) { SetInt(Constant::LETTER_POS, value); }

float PlayerPreb::GetDailyGoal(int id) { return GetFloat(Indexed(Constant::DAILY_GOAL, id).c_str(), 0.0f); }
// Writing -1 is how a goal becomes claimed, and it passes the guard because the guard looks at the
// stored value, not the new one. From then on writes for that id are dropped silently, even a 0,
// until ResetDailyGoal runs.
void PlayerPreb::SetDailyGoal(int id, float value) {
    const auto key = Indexed(Constant::DAILY_GOAL, id);
    // The exact float comparison is sound, since -1 has an exact float form and is stored as
    // written.
    if (GetFloat(key.c_str(), 0.0f) == -1.0f) return;
    SetFloat(key.c_str(), value);
}
int PlayerPreb::GetGoalMission(int id) { return GetInt(Indexed(Constant::GOAL_MISSION, id).c_str(), 0); }
void PlayerPreb::SetGoalMission(int id, int value) {
    const auto key = Indexed(Constant::GOAL_MISSION, id);
    if (GetInt(key.c_str(), 0) == -1) return;
    SetInt(key.c_str(), value);
}
float PlayerPreb::GetDailyAchievement(int id) { return GetFloat(Indexed(Constant::ACHIEVEMENT_DAILY, id).c_str(), 0.0f); }
// Unlike the daily goals, achievements have no claimed guard: a write replaces whatever is stored,
// and ResetDailyGoal does not touch them.
void PlayerPreb::SetDailyAchievement(int id, float value) { SetFloat(Indexed(Constant::ACHIEVEMENT_DAILY, id).c_str(), value); }
int PlayerPreb::GetDailyAchievementLV(int id) { return GetInt(Indexed(Constant::ACHIEVEMENT_DAILY_LV, id).c_str(), 0); }
void PlayerPreb::SetDailyAchievementLV(int id, int value) { SetInt(Indexed(Constant::ACHIEVEMENT_DAILY_LV, id).c_str(), value); }
float PlayerPreb::GetLetterPos(int id) { return GetFloat(Indexed(Constant::LETTER_POS, id).c_str(), 0.0f); }
void PlayerPreb::SetLetterPos(int id, float value) { SetFloat(Indexed(Constant::LETTER_POS, id).c_str(), value); }

void PlayerPreb::ResetDailyGoal() {
    // Straight to the store: the claimed guard must not keep a claimed goal at -1.
    for (int i = 0; i <= 7; ++i) {
        // Both families share the ids 0 to 7, so one loop clears them. A goal or mission type
        // numbered 8 or higher would keep its count, and a claimed one its -1, unless the loop's
        // limit is raised too.
        SetFloat(Indexed(Constant::DAILY_GOAL, i).c_str(), 0.0f);
        SetInt(Indexed(Constant::GOAL_MISSION, i).c_str(), 0);
    }
}
