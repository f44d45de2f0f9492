#pragma once
// The daily counters the screens raise, and the analytics and rewarded-video calls they share.
#include <functional>
#include <memory>
#include <string>

#include "analytics/FirebaseManager.h"
#include "data/GameTypes.h"
#include "analytics/FirebaseLog.h"
#include "data/PlayerPreb.h"

// The screens speak of the analytics layer by its short names.
using Vantorix::Base::Firebase::EventParameters;
using Vantorix::Base::Firebase::FirebaseManager;

namespace Counters {
inline void Goal(GoalType g) { PlayerPreb::SetDailyGoal(static_cast<int>(g), PlayerPreb::GetDailyGoal(static_cast<int>(g)) + 1.0f); }
inline void Achievement(AchievementType a) {
    PlayerPreb::SetDailyAchievement(static_cast<int>(a), PlayerPreb::GetDailyAchievement(static_cast<int>(a)) + 1.0f);
}
inline void Log(const std::string& name, const std::optional<EventParameters>& params = std::nullopt) {
    if (FirebaseManager::HasInstance()) FirebaseManager::Instance()->LogEvent(name, params);
}
}  // namespace Counters

namespace Rewarded {
// Asks for a rewarded video at the position; `paid` runs at most once, when the video paid out.
// A missing ads facade pays nothing.
void Show(const std::string& position, std::function<void()> paid);
}  // namespace Rewarded
