#pragma once
// The "Garage" scene's controller: the bike on the stand, the rider, the camera states, the
// new-bike reveal, and the choice of the first screen the player sees.
#include <cstdint>
#include <functional>

#include "platform/assets/Addressables.h"
#include "platform/assets/TemplateAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
}  // namespace engine
class GaraCameraSwitcher;
class GirlCustom;

class GaraManager : public engine::Component {
public:
    using ModelLoad = engine::AssetLoad<engine::TemplateAsset>;
    static constexpr const char* kCharacterAddress = "Character.prefab";
    static constexpr float kRevealSeconds = 2.5f;  // the reveal timeline's length

    static GaraManager* Instance() { return instance_.Get(); }
    // Shows the daily reward screen that is due; false when there is none to show. The argument
    // is the stored "the first week is over"; the screens roll a finished week over before they
    // choose. Set by the daily reward screens.
    static inline std::function<bool(bool afterFirstWeek)> showDailyReward;

    engine::Ref<engine::Camera> camGara;
    engine::Ref<GaraCameraSwitcher> garaCameraSwitcher;
    engine::Ref<engine::GameObject> carSpot;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::GameObject> character;
    engine::Ref<GirlCustom> girl;
    engine::Ref<engine::GameObject> characterPos;
    engine::Ref<engine::ParticleSystem> upgradeFx;
    // The reveal set (lights and the turntable), active while the reveal plays.
    engine::Ref<engine::GameObject> timeline;
    engine::Ref<engine::ParticleSystem> healFx;

    void CreatCharacter(ModelLoad& load);
    // Whether the daily reward is due (no claim made today).
    static bool CheckTime();
    void UnlockCarCamera();
    void UnlockCarDone();
    void PlayEngineSound();
    bool revealPlaying() const { return revealPlaying_; }

    // Loads a bike model onto the stand. Only the latest request places its model: a load that
    // completes after a newer request is dropped.
    void LoadStandModel(int id);
    void ClearStand();
    // Puts a loaded bike model on the stand in place of the one there.
    void PlaceStandModel(ModelLoad& load);
    uint64_t standRequest() const { return standRequest_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SwitchCamera(int type);
    void ShowFirstScreen();
    engine::Routine FirstScreenAfterSplash();
    // The first-run outfit trial, once the rider has loaded and the splash is gone.
    void ShowTrial();
    bool splashDone_ = false;
    bool riderDone_ = false;
    bool trialShown_ = false;
    engine::Routine Reveal();
    engine::Routine RevealEnd();

    uint64_t standRequest_ = 0;
    int standId_ = 0;
    bool revealPlaying_ = false;
    static inline engine::Ref<GaraManager> instance_;
};
