#pragma once
// The first-run trial-bike intro in the girl scene; its claim button rides into the city.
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

class UITryMotor : public engine::Component {
public:
    engine::Ref<engine::Image> arrow, arrow2;
    engine::Ref<engine::Text> txtLevelIntro;
    engine::Ref<engine::GameObject> intro;
    engine::Ref<engine::GameObject> getMotor;
    engine::Ref<Vantorix::Base::Ads::AdmobNativeController> admobNativeUI;

    void Init();
    void Click_Claim();
};
