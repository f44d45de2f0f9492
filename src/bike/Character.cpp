/*
 * Dresses the rider by switching scene pieces on and off. Init sends each equipped item through
 * CustomCharacter, which finds its catalogue entry, to OnOffItem, which switches off whatever
 * conflicts with it; Show then tints the new piece and switches it on. The references ending in On
 * remember the last piece of each slot, so one item's change can hide or bring back another's. The
 * order in which items are applied therefore decides what is seen.
 */
#include "bike/Character.h"

#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "platform/assets/AssetLibrary.h"
#include "data/UserDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenExtensions.h"

using engine::GameObject;
using engine::Ref;

namespace {
void SetOn(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.Get()) o->SetActive(on);
}
// Show calls this before switching the piece on, so the renderer may belong to an inactive object.
engine::Material* MaterialOf(GameObject* piece) {
    auto* r = piece ? piece->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
    return r && r->sharedMaterial ? r->sharedMaterial.get() : nullptr;
}
}  // namespace

// Later items win. Shoes go before the set because the Set case hides them, while the Shoes case
// would hide a set already on. Hair goes before its colour, which tints whatever hairOn refers to.
void Character::Init() {
    auto* user = UserDataManager::Instance();
    auto equip = [&](ItemType t) { CustomCharacter(t, user->GetCurrentItemUserUse(t)); };
    equip(ItemType::Hair);
    equip(ItemType::Shoes);
    equip(ItemType::HairColor);
    if (PlayerPreb::UsingSet() == 1) {
        equip(ItemType::Set);
    } else {
        equip(ItemType::Shirt);
        equip(ItemType::Pants);
    }
    equip(PlayerPreb::UsingGlass() == 1 ? ItemType::Glasses : ItemType::Mask);
}

// The loop does not stop at a match: entries sharing an id are all applied in turn, and the last
// one decides the look.
void Character::CustomCharacter(ItemType itemType, int itemId) {
    const auto* items = GameDataManager::Instance()->GetCharItemArray(itemType);
    if (!items) return;
    bool found = false;
    for (const auto& item : *items)
        if (item.id == itemId) {
            found = true;
            OnOffItem(item);
        }
    if (!found)
        engine::Debug::LogWarning("Character: no " + game_types::Name(itemType) + " " + std::to_string(itemId) +
                                  " in the catalogue");
}

// Expects the caller to have switched the slot's old piece off already.
void Character::Show(Slot& slot, Ref<GameObject>& on, const CharacterItem& item) {
    if (item.idPos < 0) return;  // the slot stays empty
    if (item.idPos >= static_cast<int>(slot.size()) || !slot[static_cast<size_t>(item.idPos)]) {
        engine::Debug::LogWarning("Character: no piece " + std::to_string(item.idPos) + " for " +
                                  game_types::Name(item.itemType));
        // Forgotten, so that another item's case cannot switch the old piece back on.
        on.Reset();
        return;
    }
    on = slot[static_cast<size_t>(item.idPos)];
    ChangeTexColor(on.Get(), item);
    SetOn(on, true);
}

void Character::OnOffItem(const CharacterItem& item) {
    switch (item.itemType) {
        case ItemType::Glasses:
            SetOn(glassesOn, false);
            // Position -1 takes the glasses off and leaves the mask alone; any other entry
            // switches the mask off.
            if (item.idPos == -1) return;
            SetOn(maskOn, false);
            Show(glasses, glassesOn, item);
            break;
        case ItemType::Hair: {
            SetOn(hairOn, false);
            if (item.idPos == -1) return;
            if (item.idPos >= static_cast<int>(hair.size()) || !hair[static_cast<size_t>(item.idPos)]) {
                engine::Debug::LogWarning("Character: no hair piece " + std::to_string(item.idPos));
                hairOn.Reset();
                return;
            }
            hairOn = hair[static_cast<size_t>(item.idPos)];
            // hairOn must already refer to the new piece, since the HairColor case tints through
            // it. That case never comes back to Hair, so the nested call ends there.
            CustomCharacter(ItemType::HairColor, UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::HairColor));
            SetOn(hairOn, true);
            break;
        }
        // A set hides the separate clothes and the body and shows the head. The shirt, pants and
        // shoes stay remembered, which is how a separate item chosen later brings the others back.
        case ItemType::Set:
            SetOn(pantsOn, false);
            SetOn(shirtOn, false);
            SetOn(setOn, false);
            SetOn(shoesOn, false);
            SetOn(body, false);
            SetOn(head, true);
            Show(set, setOn, item);
            break;
        // Choosing any separate item ends the set: body on, head off, the two other remembered
        // pieces back on, and only this slot exchanged.
        case ItemType::Shirt:
            SetOn(body, true);
            SetOn(head, false);
            SetOn(pantsOn, true);
            SetOn(setOn, false);
            SetOn(shirtOn, false);
            SetOn(shoesOn, true);
            Show(shirt, shirtOn, item);
            break;
        case ItemType::Mask:
            SetOn(maskOn, false);
            if (item.idPos == -1) return;
            SetOn(glassesOn, false);
            Show(mask, maskOn, item);
            break;
        case ItemType::Pants:
            SetOn(setOn, false);
            SetOn(pantsOn, false);
            SetOn(shirtOn, true);
            SetOn(shoesOn, true);
            SetOn(body, true);
            SetOn(head, false);
            Show(pants, pantsOn, item);
            break;
        case ItemType::Shoes:
            SetOn(setOn, false);
            SetOn(shirtOn, true);
            SetOn(pantsOn, true);
            SetOn(shoesOn, false);
            SetOn(body, true);
            SetOn(head, false);
            Show(shoes, shoesOn, item);
            break;
        case ItemType::HairColor:
            // Without hair there is nothing to tint; the Hair case applies the colour when a piece
            // is next put on.
            if (item.idPos != -1 && hairOn) ChangeTexColor(hairOn.Get(), item);
            break;
        default: break;
    }
}

// Writes the shared material, so other renderers using it change too. A missing texture keeps the
// old one, and an item that is neither Texture nor Color changes nothing.
void Character::ChangeTexColor(GameObject* piece, const CharacterItem& item) {
    engine::Material* m = MaterialOf(piece);
    if (!m) return;
    if (item.cusItemType == CusItemType::Texture) {
        auto tex = engine::AssetLibrary<engine::Texture>::Get(item.texture);
        if (tex) m->SetTexture("_BaseMap", tex);
        else engine::Debug::LogWarning("Character: no texture '" + item.texture + "'");
    } else if (item.cusItemType == CusItemType::Color) {
        m->color = item.color;
    }
}

// Sets and separate clothes show the head and the body in turn, so both take the skin and it
// survives a change between them.
void Character::ChangeCharacterSkin(std::shared_ptr<engine::Texture> skin) {
    for (auto* g : {head.Get(), body.Get()})
        if (auto* m = MaterialOf(g)) m->SetTexture("_BaseMap", skin);
}

void Character::AnimOpenCar() {
    auto* anim = GetComponent<engine::Animator>();
    if (anim) anim->Play("Walk3");
    engine::DORotate(transform(), {0.0f, -50.0f, 0.0f}, 0.5f)->SetEase(engine::Ease::Linear);
    // The goal is fixed from the position at the call: z 2.0 ends at 2.7. The turn takes half a
    // second and the step a full one, so the rider is already facing round when the greeting
    // starts.
    const engine::Vector3 p = transform().position();
    engine::DOMove(transform(), p + engine::Vector3(0.0f, 0.0f, 0.7f), 1.0f)
        ->SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            if (auto* a = GetComponent<engine::Animator>()) a->CrossFade("Idle1ShakeHand", 0.4f);
        });
}

void Character::AnimDance() {
    if (auto* anim = GetComponent<engine::Animator>()) anim->CrossFade("Gangnam Style", 0.4f);
}
