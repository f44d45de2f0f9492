/*
 * Puts a texture or a mesh on one part of a wheel; each item kind reads only its own argument, so
 * the other may be null, and absent parts are skipped.
 */
#include "bike/CustomWheel.h"

void CustomWheel::CustomWheels(ItemType itemType, std::shared_ptr<engine::Texture> texture,
                               std::shared_ptr<engine::Mesh> mesh) {
    switch (itemType) {
        case ItemType::DishBrake:
            if (auto* d = dishBrake.Get(); d && d->sharedMaterial) d->sharedMaterial->SetTexture("_BaseMap", texture);
            break;
        case ItemType::Tire:
            if (auto* t = tire.Get(); t && t->sharedMaterial) t->sharedMaterial->SetTexture("_BaseMap", texture);
            break;
        case ItemType::Rim:
            if (auto* f = rimMesh.Get()) f->sharedMesh = std::move(mesh);
            break;
        default: break;
    }
}
