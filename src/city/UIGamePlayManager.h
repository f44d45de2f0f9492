#pragma once
// The city's heads-up display, one per city scene: owns the bike's six-button input block,
// holds every city widget and popup, shows and hides itself with fades, runs the speedometer,
// the distance record and the nitro bar, drives the speed effect and pays the coin burst.
#include "bike/BikeInput.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class UIParticleImage;
}  // namespace engine
class UISpeedDetail;
class UICrash;
class UITrafficFine;
class UIWasted;
class UICarHeal;
class UICopChase;
class UIShowInterInCity;
class UIAfterCutScene;
class UIStartMission;
class UIRadaMission;
class UISuggestCursor;
class WantedStars;
class AnimCollect;
class UIGameOtherGift;
class UICormercialGift;
class UIGroupWord;
class AchievementAnim;
class MissionCall;
class UIScoreTitle;
class UIBonus;
class BtnGirl;

// The reward the coin burst pays when it finishes.
enum class ParCoinType { None = 0, Wanted = 1, ComercialX2 = 2, Comercial = 3, Dritf = 4 };

class UIGamePlayManager : public engine::Component {
public:
    static UIGamePlayManager* Instance() { return instance_.Get(); }

    engine::Ref<UISpeedDetail> uISpeedDetail;
    engine::Ref<engine::Image> imgNos;
    engine::Ref<engine::GameObject> uiDis;
    engine::Ref<engine::GameObject> mobileDrag;
    engine::Ref<UICrash> uICrash;
    engine::Ref<AnimCollect> animCollect;
    engine::Ref<UIGameOtherGift> uIGameOtherGift;
    engine::Ref<UIShowInterInCity> uIShowInterInCity;
    engine::Ref<engine::GameObject> time;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::CanvasGroup> gameUi;
    engine::Ref<engine::GameObject> flash;
    engine::Ref<UICarHeal> uICarHeal;
    engine::Ref<engine::GameObject> btnPause;
    engine::Ref<engine::GameObject> vitrualCamera;
    engine::Ref<UIAfterCutScene> uiAfterCutScene;
    engine::Ref<UIStartMission> uIStartMission;
    engine::Ref<UIRadaMission> uiRadaMission;
    engine::Ref<engine::GameObject> uiCutScene;
    engine::Ref<engine::GameObject> dockCam, policeCam;
    engine::Ref<UICopChase> uiCopChase;
    engine::Ref<MissionCall> missionCall;
    engine::RoutineHandle missionShowCall;
    engine::Ref<UIScoreTitle> uIScoreTitle;
    engine::Ref<UIBonus> uiBonus;
    engine::Ref<engine::GameObject> currencyManager;
    engine::Ref<engine::GameObject> btnDailyhunt;
    engine::Ref<UISuggestCursor> nitroSuggestCursor;
    engine::Ref<engine::UIParticleImage> speedEffect;
    engine::Ref<engine::UIParticleImage> parCoin;
    engine::Ref<WantedStars> wantedStars;
    engine::Ref<UITrafficFine> uITrafficFine;
    engine::Ref<UIWasted> uIWasted;
    engine::Ref<UIGroupWord> uIGroupWord;
    engine::Ref<UICormercialGift> uICormercialGift;
    engine::Ref<AchievementAnim> achievementAnim;
    // The notice that a girl waits on the road, and the girl button.
    engine::Ref<engine::CanvasGroup> noti;
    engine::Ref<BtnGirl> btnGirl;
    ParCoinType parCoinType = ParCoinType::None;
    TorquixBP_Pro::BikeInput bikeInput;

    void OnGameUI();
    void OffGameUI();
    void OffGameUIWitthoutMiMap();
    // The mission-offer countdown, free ride only and never with the bike broken.
    void StartCountDownShowCall();
    void StopCountDownShowCall();
    // Starts the delay unless it runs or an offer is open (a repaired bike: an offer that fell
    // due while it was broken was refused, and nothing else would start the delay again).
    void ResumeCountDownShowCall();
    void SpawnParCoin(ParCoinType type);
    void BonusCoin();
    void PlayFlash();
    void BlackEffect();
    void GetNosValues();
    // HUD buttons.
    void Click_ReSpawnCar();
    void ClickRepairCar();
    void OpenTrafficFine();
    void ClickPause();
    void ClickShop();
    void OpenDailyHunt();

    bool IsShown() const;
    static int BonusAmount(ParCoinType type);
    // Fades the shared black layer back to clear, then switches it off so it stops catching presses.
    static void ClearBlackLayer(engine::Image* black, float seconds);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    // A scene load starts: the main group, the minimap and the drag area go before the overlay.
    void HideForLoad();
    void OnDestroy() override;

private:
    void Hide(bool withMinimap);
    engine::Routine Flash();
    static inline engine::Ref<UIGamePlayManager> instance_;
};
