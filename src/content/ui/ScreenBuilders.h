#pragma once
// The builders of the UI root's screens and popups (one per panel), sharing the theme.
#include <initializer_list>
#include <string>

#include "base/UIAnim.h"
#include "platform/core/Object.h"
#include "platform/math/Vector.h"
#include "platform/ui/Button.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class UIInstance;
class CurrencyManager;
class AnimCollect;
class UIGamePlayManager;
class AchievementAnim;
class ChildOption;
struct BaseItemData;
class BtnGirl;
namespace engine {
class CanvasGroup;
}

namespace ScreenBuilders {

// Binds a button to a screen's method; the handler does nothing once the screen is gone.
template <class T, class M>
engine::Button* Wire(engine::Button* b, T* target, M method, const char* label) {
    engine::Ref<T> ref(target);
    b->onClick.Add([ref, method] { if (T* t = ref.Get()) (t->*method)(); }, label);
    return b;
}

// Every button under `root` clicks ("Sounds/Click") when pressed; a button that has its click
// already is left alone, so a pass may run again over a root that grew.
void AttachButtonSounds(engine::GameObject* root);
// The buttons at `paths` (below `root`) block every press for a moment after theirs: the
// buttons that leave the screen, where a hasty second press would land on the next one.
void AttachDelayClick(engine::GameObject* root, std::initializer_list<const char*> paths);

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
// Their gallery shots (in "BigCity").
void AddResultGalleryShots();
// A garage list cell for `item`, the next of a grid of `columns` under `parent`.
ChildOption* OptionCell(engine::GameObject* parent, const BaseItemData& item, engine::Vector2 size, int columns,
                        float gap);
// The reward card popup "animCollect" under `parent`, hidden.
AnimCollect* RewardCard(engine::GameObject* parent);

// The HUD's gifts: the gift box and bonus offer and the shop button on its main group, the
// commercial gift, the letter bar and the HUD's reward card over it.
void BuildHudGifts(engine::GameObject* hudRoot, engine::GameObject* gameUi, UIGamePlayManager& hud);
// The gift ladder and the pick-your-part gift on the UI root.
void BuildShop(engine::GameObject* root, UIInstance& ui);
void BuildCarGift(engine::GameObject* root, UIInstance& ui);
// The gallery's shots of the HUD gifts, the letter bar and the shop.
void AddGiftGalleryShots();
// The pause, settings and rate screens; after the shared widgets (the reward card stays on top).
void BuildPauseScreens(engine::GameObject* root, UIInstance& ui);
// The HUD's distance-achievement banner under the HUD's main group, switched off.
AchievementAnim* BuildAchievementBanner(engine::GameObject* hudGroup);
// The gallery's shots of the daily reward (both weeks) and both tabs of the daily hub.
void AddDailyGalleryShots();
// The girl list and the girl unlock popup.
void BuildGirlScreens(engine::GameObject* root, UIInstance& ui);
// The girl button, anchored in its parent; the HUD's notice that a girl waits (faded out).
BtnGirl* GirlButton(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 pos);
engine::CanvasGroup* GirlNotice(engine::GameObject* parent);
// The dialogue win (talk, chest, coins) and the dialogue fail screen of the root.
void BuildDialogueScreens(engine::GameObject* root, UIInstance& ui);

}  // namespace ScreenBuilders
