#pragma once
// The one UI root: the canvas that holds every screen and popup outside the city HUD, kept
// across scene loads with the values of the current run (mission, ride counters, tutorial
// cursors, the list screens' selection events). A later copy removes itself.
#include <array>

#include "data/CatalogueItems.h"
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine
namespace Vantorix::Base::Ads {
class AdmobNativeController;
}

class UIGaraCustom;
class UIGaraManager;
class UIPause;
class UIShop;
class UIDailyReward;
class UIWin;
class UIFail;
class UILoading;
class UISetting;
class UIChooseCar;
class UIDailyHunt;
class UICharacterStore;
class UITryCharacter;
class UITryMotor;
class UIGirl;
class UIUnlockGirl;
class UISuggestCursor;
class UINoti;
class UIRate;
class UIWinTalk;
class UILose;

// The selection events carry the catalogue item (owned by the catalogue manager).
using ItemChangedEvent = engine::Event<const BaseItemData*>;

class UIInstance : public engine::Component {
public:
    static UIInstance* Instance() { return instance_.Get(); }

    engine::Ref<engine::Camera> uiCam;
    engine::Ref<UIGaraCustom> uiGaraCustom;
    engine::Ref<UIGaraManager> uiGara;
    engine::Ref<UIPause> uIPause;
    engine::Ref<UIShop> uIShop;
    engine::Ref<UIDailyReward> uIDailyRewardFirstWeek;
    engine::Ref<UIDailyReward> uIDailyReward;
    engine::Ref<UIWin> uiWin2;
    engine::Ref<UIFail> uiFail;
    engine::Ref<UIWinTalk> uiWinTalk;  // the dialogue win and fail screens
    engine::Ref<UILose> uiLose;
    engine::Ref<UILoading> uiLoading;
    engine::Ref<UISetting> uISetting;
    engine::Ref<UIChooseCar> uIChooseCar;
    engine::Ref<UIDailyHunt> uIDailyHunt;
    engine::Ref<UICharacterStore> uICharacterStore;
    engine::Ref<UITryCharacter> uITryCharacter;
    engine::Ref<UITryMotor> uITryMotor;
    engine::Ref<UIGirl> uIGirl;
    engine::Ref<UIUnlockGirl> uIUnlockGirl;
    MissionType currentMission = MissionType::None;
    engine::Ref<engine::Image> layerBlack;
    ItemChangedEvent onItemChanged;
    ItemChangedEvent onItemChangedCharacter;
    ItemChangedEvent onItemChangedGirl;
    bool stopBreakCar = false;
    float waitTime = 0.6f;  // real seconds of the input block
    std::array<engine::Ref<UISuggestCursor>, 5> suggestCursor;
    bool nitroCursor = false;
    int missionSuggest = -1;
    engine::Ref<UINoti> uINoti;
    float countForWantedStar = 0.0f;
    engine::Ref<UIRate> uIRate;
    engine::Ref<Vantorix::Base::Ads::AdmobNativeController> nativeAds;
    bool isInterCityNext = false;
    bool isWanted = false;
    float airTime = 0.0f;
    float obtacle = 0.0f;
    float coutTime = 0.0f;

    // Blocks every UI press for `waitTime` real seconds.
    void BtnDelay();
    // Shows / hides the tutorial cursor of a slot (0 upgrade, 1 unlock, 2 customise, 3 free gems,
    // 4 repair) when it is there; hiding one that is not shown does nothing.
    void ShowCursor(int slot);
    void HideCursor(int slot);
    bool IsCursorShown(int slot) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<UIInstance> instance_;
};
