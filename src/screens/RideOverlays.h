#pragma once
// Small components of the city HUD that run during a ride: the countdown before the city
// interstitial, the card after a city cut scene, and the control buttons that swap their picture
// and drive the nitro.
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"

namespace engine {
class FreeLookCamera;
class GameObject;
class Text;
}  // namespace engine
enum class CutSceneType;

class UIShowInterInCity : public engine::Component {
public:
    static constexpr int kSeconds = 5;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Image> fill;

    engine::Routine CountTime();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RoutineHandle countDown;
};

class UIAfterCutScene : public engine::Component {
public:
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Text> txtName, txtMess;
    engine::Ref<engine::GameObject> newArena, story, miniGame, mess;
    engine::Sprite newArenaAvatar, storyAvatar, policeAvatar;
    // The mini-game card's picture for each mission type.
    engine::Sprite robberAvatar, shipperAvatar, radaAvatar, rampAvatar, zigzagAvatar;

    void Init(CutSceneType type);
    // The card's button.
    void Click();

    static const char* Name(CutSceneType type);
    static const char* Message(CutSceneType type);
    const engine::Sprite& MiniGameAvatar(MissionType type) const;

private:
    // The mission intro without a dialogue: the win camera, then a black fade to the start panel.
    engine::Routine MiniGameIntro();
    bool clicked_ = false;
};

class ChangeBtnImage : public engine::Component, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    engine::Ref<engine::Image> img;
    engine::Sprite swapImg, defaultImg;
    bool turn = false;
    bool nitro = false;
    bool brake = false;

    void OnPointerEnter(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnDisable() override;
};

// The screen behind the ride buttons: dragging it orbits the player's camera, which stays put
// while the finger is down and eases back behind the bike once it lifts.
class UIMobileDrag : public engine::Component, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    float xSensitivity = 0.1f;
    float ySensitivity = 0.003f;

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    // The player's first camera; null while there is no bike or rig.
    static engine::FreeLookCamera* Camera();
};
