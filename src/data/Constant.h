/*
 * Compile-time text shared by the rest of the game; there is no state and nothing to construct.
 * PlayerPreb pairs a preference key with a typed getter and setter, and that accessor, not this
 * list, decides the stored type and the value read when the key is absent. The text itself is what
 * reaches storage, so editing a key leaves a player's existing value behind under the old text,
 * while renaming only the identifier changes nothing that is saved.
 */
#pragma once
// The strings the game uses by value: the save key, scene names, object tags, every
// preference key and the ad position tags.

struct Constant {
    // Save store
    static constexpr const char* USER_DATA_KEY = "user_data";

    // Preference keys
    static constexpr const char* FIRST_TIME_OPEN = "FirstTimeOpen";
    static constexpr const char* FIRST_TIME_TRY_CAR = "FirstTimeTryCar";
    // Reads as -1 when absent, so a stored 0 can be told from no value.
    static constexpr const char* FIRST_CAR_SHOW = "FirstCarShow";
    static constexpr const char* FIRST_TIME_DOCK = "first_time_dock";
    static constexpr const char* FIRST_TIME_WANTED = "first_time_wanted";
    static constexpr const char* PLAYERSESSION = "PlayerSession";
    static constexpr const char* PASSKM = "PassKm";
    // An absent key reads as 1, not 0.
    static constexpr const char* GIRL_PROCESS = "GirlProcess";
    static constexpr const char* WANTED_STAR = "WantedStar";
    static constexpr const char* GARA_CHOOSE = "Gara";
    static constexpr const char* WORD_NUMBER = "WordNumber";
    static constexpr const char* USING_SET = "UsingSet";
    static constexpr const char* USING_GLASSES = "UsingGlasses";
    static constexpr const char* SHOW_UI_RATE = "SHOW_UI_RATE";
    static constexpr const char* DAILY_REWARD = "DailyReward";
    static constexpr const char* END_FIRST_WEEK = "EndFirstWeek";
    // Kept as text, unlike the integer DailyReward counter it sits beside.
    static constexpr const char* LAST_DAILY_CLAIM = "LastDailyClaim";
    static constexpr const char* SHOW_DAILY = "ShowDaily";
    static constexpr const char* SHOP_REWARD = "ShopReward";
    static constexpr const char* TIME_CLAIM_SHOP = "TimeClaimShop";
    // A single integer of its own. It cannot meet the DAILY_GOAL family, whose keys end in a
    // digit: "DailyGoals" against "DailyGoal3".
    static constexpr const char* DAILYGOALS = "DailyGoals";
    static constexpr const char* TIME_DAILY_GOAL = "TimeDailyGoal";
    static constexpr const char* START_COUNT_TIME_DAILYGOAL = "StartCountTimeDailyGoal";
    static constexpr const char* GOAL_COMBO_DONE = "GoalComboDone";
    static constexpr const char* DRIFT_DIS = "DriftDis";
    static constexpr const char* UNLOCK_ITEM_PERCENT = "unlockitempercent";
    static constexpr const char* SOUND = "Sound";
    static constexpr const char* MUSIC = "Music";
    static constexpr const char* QUALITY = "Quality";
    static constexpr const char* CARCONTROL = "CarControl";
    // The spelling of the text is part of the key: a value already saved is found only under
    // exactly these characters.
    static constexpr const char* TIME_TO_SHOW_POPUP_MISSON = "TIME_TO_SHOW_POPUP_MISSON";
    static constexpr const char* SHOW_INTER_UI_WIN = "SHOW_INTER_UI_WIN";
    static constexpr const char* SHOW_INTER_FALL = "SHOW_INTER_FALL";
    static constexpr const char* SHOW_INTER_LATER_MISSION = "SHOW_INTER_LATER_MISSION";
    static constexpr const char* TIMEBREAK_INTER_SHOW = "TIMEBREAK_INTER_SHOW";
    static constexpr const char* TIMEBREAK_UI_OFF = "TIMEBREAK_UI_OFF";
    // Read with TIME_TO_SHOW_COMMERCIAL_REDUCE to give one delay: the countdown less the
    // reduction.
    static constexpr const char* TIME_SHOW_INTER_CITY = "TimeShowInterCity";
    static constexpr const char* TIME_SHOW_INTER_CITY_NEXT = "TimeShowInterCityNext";
    static constexpr const char* TIME_TO_SHOW_COMMERCIAL_REDUCE = "TimeToShowCommercialReduce";
    static constexpr const char* FIRST_TIME_TRY_CHARACTER = "FirstTimeTryCharacter";
    static constexpr const char* MONEYSPEND = "MoneySpend";
    static constexpr const char* HEAD_LIGHT = "HeadLight";
    static constexpr const char* BlOOM_EFFECT = "BloomEffect";
    static constexpr const char* VOTE_CAR_TYPE = "VOTE_CAR_TYPE";
    // Serves twice: alone it holds an integer, and followed by an index it names a float
    // ("LetterPos0"), so the two never share an entry.
    static constexpr const char* LETTER_POS = "LetterPos";
    // Indexed families: the prefix followed by the index in decimal digits ("DailyGoal3").
    static constexpr const char* DAILY_GOAL = "DailyGoal";
    // Indexed alongside DAILY_GOAL: ResetDailyGoal clears both families for the same indices, 0 to
    // 7.
    static constexpr const char* GOAL_MISSION = "GoalMission";
    static constexpr const char* ACHIEVEMENT_DAILY = "AchievementDaily";
    // Starts with the whole ACHIEVEMENT_DAILY text, yet index 3 gives "AchievementDailyLV3" here
    // and "AchievementDaily3" there, so the families stay apart.
    static constexpr const char* ACHIEVEMENT_DAILY_LV = "AchievementDailyLV";

    // Scenes, tags and ad positions
    static constexpr const char* SCENE_GARA = "Garage";
    static constexpr const char* SCENE_UNLOCK_GIRL = "UnlockGirl";
    static constexpr const char* SCENE_CITY = "BigCity";
    static constexpr const char* SCENE_STORE = "Store";
    static constexpr const char* PLAYER_TAG = "Player";
    static constexpr const char* OBSTACLE_TAG = "Obstacle";
    static constexpr const char* TRAFFIC_TAG = "Traffic";
    static constexpr const char* POLICE_TAG = "Police";
    static constexpr const char* GIRL_TAG = "Girl";
    static constexpr const char* GEM_ADS = "Gem_Ads";
    static constexpr const char* GET_GIRL_ADS = "Get_girl_Ads";
    static constexpr const char* CHOOSE_CAR_ADS = "ChooseCar_Ads";
    static constexpr const char* WIN_REWARD_X3 = "WIN_REWARD_X3";
    static constexpr const char* WIN_REWARD_CLAIM_ITEM = "WIN_REWARD_CLAIM_ITEM";
    static constexpr const char* DAILY_REWARD_X2 = "DAILY_REWARD_X2";
    static constexpr const char* GIVE_UP_MISSION = "GIVE_UP_MISSION";
    static constexpr const char* BACK_TO_GARA = "BACK_TO_GARA";
    static constexpr const char* BACK_TO_CICTY = "BACK_TO_CITY";
    static constexpr const char* EXIT_UI_GET_GIRL = "EXIT_UI_GET_GIRL";
    static constexpr const char* INTER_IN_CITY = "INTER_IN_CITY";
    static constexpr const char* WIN = "WIN";
    static constexpr const char* BONUS_DRITF = "BONUS_DRIFT";
};
