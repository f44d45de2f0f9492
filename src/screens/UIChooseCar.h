#pragma once
// The first-bike chooser: three cards, one bike taken for free or after a video.
#include <array>
#include <functional>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ChildCarChoose;

class UIChooseCar : public engine::Component {
public:
    // Positions in the catalogue's bike list of the three cards, in card order.
    static constexpr std::array<int, 3> kCardBikes{16, 4, 2};
    std::array<engine::Ref<ChildCarChoose>, 3> childCarChooses;
    // Shows the daily hub on its goals tab; set by the daily hub.
    static inline std::function<void()> openDailyGoals;
    void OnEnable() override;
};

class ChildCarChoose : public engine::Component {
public:
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Image> car;
    const CarItemData* carItemData = nullptr;
    engine::Ref<UIChooseCar> chooser;

    void Init(const CarItemData* bike);
    void Click();
    void ClickAds();

private:
    void Take(bool byVideo);
};
