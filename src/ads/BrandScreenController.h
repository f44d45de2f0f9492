#pragma once
// The brand screen beside the opening MREC: the player picks one item and confirms. It closes by
// itself after 10 s (6 s after the first pick) and comes back on the next start until confirmed.
#include <vector>

#include "ads/BrandItemController.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/tween/Motion.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Vantorix::Base::Ads {

class BrandScreenController : public engine::Component {
public:
    std::vector<engine::Ref<BrandItemController>> brandItems;
    engine::Ref<engine::Text> autoCloseTxt;
    engine::Ref<engine::Button> confirmBtn;
    int numChoose = 0;

    void Show();
    void OnItemSelected(BrandItemController* item);
    void ActionConfirm();

protected:
    void Awake() override;
    void Start() override;

private:
    void ActiveScreen(bool isActive);
    engine::Routine IEAutoClose(float time);
    engine::MotionHandle confirmTimer_;
};

}  // namespace Vantorix::Base::Ads
