/*
 * Dresses one car from the save. Enabling the component asks the user data for the item equipped
 * on car `id` in each kind, and CustomCar looks that item up in the catalogue and writes the
 * result to the wheels, the body material or the stored smoke colour. An item the catalogue lacks
 * is logged and leaves the current look alone.
 */
#include "bike/CarCustomManager.h"

#include <string>

#include "data/GameDataManager.h"
#include "platform/assets/AssetLibrary.h"
#include "data/UserDataManager.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"

using engine::Debug;

namespace {
// Matches the item's id, not its position; the first match wins. The pointer goes into the list
// itself, so it holds only while the list is unchanged.
template <class T> const T* ById(const std::vector<T>& list, int id) {
    for (auto& item : list)
        if (item.id == id) return &item;
    return nullptr;
}
}  // namespace

void CarCustomManager::OnEnable() {
    auto* user = UserDataManager::Instance();
    // The equipped rim is part of the record but not of the car.
    (void)user->GetItemFollowCar(ItemType::Rim, id);
    for (ItemType t : {ItemType::Tire, ItemType::DishBrake, ItemType::Skin, ItemType::Color, ItemType::Smoke})
        CustomCar(t, user->GetItemFollowCar(t, id));
}

void CarCustomManager::CustomCar(ItemType itemType, int itemId) {
    const GaraCustomData& data = GameDataManager::Instance()->garaCustomData;
    // Null without a body mesh or material; the skin and colour cases then skip their write.
    auto bodyMaterial = [&]() -> engine::Material* {
        auto* r = bodyMesh.Get();
        return r && r->sharedMaterial ? r->sharedMaterial.get() : nullptr;
    };
    auto missing = [&](const char* kind) {
        Debug::LogWarning(std::string("CarCustomManager: no ") + kind + " " + std::to_string(itemId) + " in the catalogue");
    };
    switch (itemType) {
        case ItemType::Tire: {
            const auto* tire = ById(data.tire, itemId);
            if (!tire) return missing("tyre");
            // Fetched before the loop, so a missing texture leaves all the wheels as they were.
            auto tex = engine::AssetLibrary<engine::Texture>::Get(tire->texture);
            if (!tex) {
                Debug::LogWarning("CarCustomManager: no texture '" + tire->texture + "'");
                return;
            }
            for (auto& w : wheels)
                if (CustomWheel* wheel = w.Get()) wheel->CustomWheels(ItemType::Tire, tex, nullptr);
            break;
        }
        case ItemType::DishBrake:
            // Id 0 is the stock disc, which every car has.
            if (itemId != 0 && !ById(data.dishBrake.list, itemId)) missing("brake disc");
            break;
        case ItemType::Skin: {
            if (!ById(data.skin, itemId)) return missing("skin");
            // Only on or off is written: id 0 gives 0, every other catalogue id gives 1.
            if (auto* m = bodyMaterial()) m->SetFloat("_UseDecal", itemId != 0 ? 1.0f : 0.0f);
            break;
        }
        case ItemType::Color: {
            const auto* c = ById(data.color, itemId);
            if (!c) return missing("colour");
            if (auto* m = bodyMaterial()) m->color = c->color;
            break;
        }
        case ItemType::Smoke: {
            // Smoke ids refer to the same colour list as the paint.
            const auto* c = ById(data.color, itemId);
            if (!c) return missing("smoke colour");
            smokecolor = c->color;
            break;
        }
        default: break;
    }
}
