#pragma once
// The rider's outfit: one shown piece per slot (glasses, hair, set, shirt, mask, pants, shoes),
// tinted or textured from the catalogue, dressed from the save.
#include <memory>
#include <vector>

#include "data/CatalogueItems.h"
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

class Character : public engine::Component {
public:
    using Slot = std::vector<engine::Ref<engine::GameObject>>;
    Slot glasses, hair, set, shirt, mask, pants, shoes;
    engine::Ref<engine::GameObject> body, head;
    engine::Ref<engine::GameObject> glassesOn, hairOn, setOn, shirtOn, maskOn, pantsOn, shoesOn;

    void Init();
    void CustomCharacter(ItemType itemType, int itemId);
    void OnOffItem(const CharacterItem& item);
    void ChangeTexColor(engine::GameObject* piece, const CharacterItem& item);
    void ChangeCharacterSkin(std::shared_ptr<engine::Texture> skin);
    void AnimOpenCar();
    void AnimDance();

    void Start() override { Init(); }

private:
    // The slot's piece at idPos becomes the shown one, tinted and switched on.
    void Show(Slot& slot, engine::Ref<engine::GameObject>& on, const CharacterItem& item);
};
