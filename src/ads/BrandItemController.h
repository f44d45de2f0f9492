#pragma once
// One pickable entry of the brand screen: a background that shows the selected or unselected
// picture and a tick mark.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace Vantorix::Base::Ads {

class BrandScreenController;

class BrandItemController : public engine::Component {
public:
    engine::Ref<engine::Image> itemBG;
    engine::Sprite unselectSprite;
    engine::Sprite selectedSprite;
    engine::Ref<engine::GameObject> tickGO;
    engine::Ref<engine::Button> btn;
    engine::Ref<BrandScreenController> brandScreenController;

    void SetSelected(bool isSelected);
    void OnItemSelected();
    bool selected() const { return selected_; }

protected:
    void Awake() override;

private:
    bool selected_ = false;
};

}  // namespace Vantorix::Base::Ads
