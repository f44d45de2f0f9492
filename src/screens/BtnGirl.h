#pragma once
// The girl button on the city HUD and the garage screen: the companion's avatar, the next
// girl's number and the distance ridden towards her. In the city, reaching her distance has her
// placed on the road; a press opens the girl list.
#include <vector>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace engine {
class Text;
class UIParticleImage;
}  // namespace engine

class BtnGirl : public engine::Component {
public:
    engine::Ref<engine::Image> avatar;
    std::vector<engine::Sprite> avaGirls;  // by girl id
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::UIParticleImage> shine;
    float nextDis = 0.0f;  // km; 0 when the next girl cannot be met
    bool isCheckGirl = false;

    void Init();
    void FillProgess(float distanceKm);
    void OnItemChanged(const BaseItemData* item);
    void Click();

    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowAvatar(int id);
};
