#pragma once
// The girl list: one cell per catalogue girl with her distance progress, locked, owned or
// turned down; pressing a cell shows her on the garage girl (or the passenger in the city) and
// makes an owned girl the companion.
#include <vector>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ChildGirl : public engine::Component {
public:
    engine::Ref<engine::Text> txtName, txtKM;
    engine::Ref<engine::Image> avatar, fill;
    engine::Ref<engine::GameObject> locked;
    engine::Ref<engine::GameObject> outline;   // may be absent
    engine::Ref<engine::GameObject> rejected;  // offered and turned down; may be absent
    const Girl* currentItem = nullptr;

    void Init(const Girl* girl);
    void OnItemChanged(const BaseItemData* item);
    void Click();

    void OnDisable() override;

private:
    void Listen(bool on);
    bool listening_ = false;
};

class UIGirl : public engine::Component {
public:
    std::vector<engine::Ref<ChildGirl>> childGirls;

    void Init();
    void Click_Back();
};
