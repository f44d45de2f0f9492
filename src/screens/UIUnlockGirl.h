#pragma once
// The girl unlock popup of the scene "UnlockGirl": an intro card with the girl's number, then
// the claim card (free for the first girl, a video for the others) and, a little later, the
// reject button. Every way out leaves for the city.
#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
namespace Vantorix::Base::Ads {
class AdmobNativeController;
}

class GirlCustom;

class UIUnlockGirl : public engine::Component {
public:
    engine::Ref<engine::Image> arrow, arrow2;
    engine::Ref<engine::Text> txtLevelIntro, txtNameIntro;
    engine::Ref<engine::GameObject> getGirl, intro;
    engine::Ref<engine::Text> txtName, txtLevel;
    engine::Ref<engine::Image> avatar, fill;
    engine::Ref<engine::GameObject> btnX, btnClaim, btnAds;
    engine::Ref<Vantorix::Base::Ads::AdmobNativeController> admobNativeUI;
    const Girl* girl = nullptr;

    void Init();
    void Click_Claim();
    void Click_Ads();
    void Click_X();

private:
    // The girl joins once per showing, however the buttons and the video's answer come in.
    bool Settle();
    void Unlock();
    void Leave();
    bool settled_ = true;
};

// The "UnlockGirl" scene's controller: opens the unlock popup, or on the very first run the
// trial-bike intro with the trial bike.
class UnlockGirlManager : public engine::Component {
public:
    static UnlockGirlManager* Instance() { return instance_.Get(); }

    engine::Ref<engine::GameObject> camGirl;
    engine::Ref<GirlCustom> girl;
    engine::Ref<engine::GameObject> motorTest;

    void Awake() override;
    void Start() override;

private:
    static inline engine::Ref<UnlockGirlManager> instance_;
};
