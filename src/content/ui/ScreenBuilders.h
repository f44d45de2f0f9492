#pragma once
// The builders of the UI root's screens and popups (one per panel), sharing the theme.
#include <string>

#include "base/UIAnim.h"
#include "platform/math/Vector.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UIInstance;
class CurrencyManager;
class UIGamePlayManager;

namespace ScreenBuilders {

// A full-screen panel node with its fade animator, left active (its first run hides it).
engine::GameObject* PanelNode(const std::string& name, engine::GameObject* parent, NavigationType navigation);
// Coin, gem and distance counters in pills, anchored at the parent's top right.
CurrencyManager* CurrencyBar(engine::GameObject* parent, bool withKm = true);
// A screen's title at its top left.
engine::Text* Title(engine::GameObject* parent, const std::string& text);

void BuildGarageScreen(engine::GameObject* root, UIInstance& ui);
void BuildCustomScreen(engine::GameObject* root, UIInstance& ui);
void BuildCharacterStore(engine::GameObject* root, UIInstance& ui);
void BuildFirstRunScreens(engine::GameObject* root, UIInstance& ui);
void BuildSharedWidgets(engine::GameObject* root, UIInstance& ui);
// The daily reward popups and the daily hub; also sets the garage's hooks that open them.
void BuildDailyScreens(engine::GameObject* root, UIInstance& ui);
// The mission win and fail screens of the root, and the mission pieces of the city HUD.
void BuildResultScreens(engine::GameObject* root, UIInstance& ui);
void BuildMissionHud(engine::GameObject* hudRoot, UIGamePlayManager& hud);

}  // namespace ScreenBuilders
