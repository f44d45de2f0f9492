/*
 * Turns item ids into changes on the bike's material, wheels and particle systems. CustomCar is
 * where an item type and id are resolved against the catalogue; Awake and OnEnable feed it the
 * equipped ids. Tyre and disc textures come straight from the asset library, while rims and decals
 * take a token from a LoadSlot, so a late result can be recognised as outdated. OnSmoke and
 * OffSmoke are a pair that start and stop the smoke effect and the rear wheel's spin.
 */
#include "bike/BikeCustom.h"

#include "bike/TorquixBikeControllerPro.h"
#include "data/GameDataManager.h"
#include "data/UserDataManager.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"

using engine::Debug;

namespace {
// Returns the first match, so a later entry with the same id is not reached. The pointer leads
// into the list itself and holds only while that list is unchanged.
template <class T> const T* ById(const std::vector<T>& list, int id) {
    for (auto& item : list)
        if (item.id == id) return &item;
    return nullptr;
}
// Callers return early on null, so the wheels keep the texture they have.
std::shared_ptr<engine::Texture> TextureNamed(const std::string& name) {
    auto t = engine::AssetLibrary<engine::Texture>::Get(name);
    if (!t) Debug::LogWarning("BikeCustom: no texture '" + name + "'");
    return t;
}
}  // namespace

int BikeCustom::Equipped(ItemType type) const { return UserDataManager::Instance()->GetItemFollowCar(type, id); }

void BikeCustom::Awake() { TakeSavedSmoke(); }

void BikeCustom::TakeSavedSmoke() {
    // Only the first call counts, whether it comes from Awake or from outside. OnEnable does not
    // look at this flag and applies the smoke colour again.
    if (smokeTaken_) return;
    smokeTaken_ = true;
    CustomCar(ItemType::Smoke, Equipped(ItemType::Smoke));
}

void BikeCustom::OnEnable() {
    for (ItemType t : {ItemType::Tire, ItemType::DishBrake, ItemType::Rim, ItemType::Skin, ItemType::Color, ItemType::Smoke})
        CustomCar(t, Equipped(t));
}

void BikeCustom::CustomCar(ItemType itemType, int itemId) {
    const GaraCustomData& data = GameDataManager::Instance()->garaCustomData;
    // Null when the mesh or its material is absent. The material is the shared one, so a change
    // shows on other renderers that use it too.
    auto bodyMaterial = [&]() -> engine::Material* {
        auto* r = bodyMesh.Get();
        return r && r->sharedMaterial ? r->sharedMaterial.get() : nullptr;
    };
    auto missing = [&](const char* kind) {
        Debug::LogWarning(std::string("BikeCustom: no ") + kind + " " + std::to_string(itemId) + " in the catalogue");
    };
    switch (itemType) {
        case ItemType::Tire: {
            const auto* tire = ById(data.tire, itemId);
            if (!tire) return missing("tyre");
            auto tex = TextureNamed(tire->texture);
            if (!tex) return;
            for (auto* w : {wheelF.Get(), wheelR.Get()})
                if (w) w->CustomWheels(ItemType::Tire, tex, nullptr);
            break;
        }
        case ItemType::DishBrake: {
            // Id 0 is the stock disc, kept outside the list and chosen by motor type: X takes
            // defaultX, the others defaultSport.
            const DishBrakeItemData* disc = itemId == 0
                                                ? (motorType == MotorType::X ? &data.dishBrake.defaultX : &data.dishBrake.defaultSport)
                                                : ById(data.dishBrake.list, itemId);
            if (!disc) return missing("brake disc");
            auto tex = TextureNamed(disc->texture);
            if (!tex) return;
            for (auto* w : {wheelF.Get(), wheelR.Get()})
                if (w) w->CustomWheels(ItemType::DishBrake, tex, nullptr);
            break;
        }
        case ItemType::Rim: {
            const auto* rims = GameDataManager::Instance()->GetRimItemArray(motorType);
            const RimItemData* rim = rims ? ById(*rims, itemId) : nullptr;
            if (!rim) return missing("rim");
            LoadRimF(rim->meshFName);
            // The rear mesh name is optional; when it is empty, both wheels get the front mesh.
            LoadRimR(rim->meshRName.empty() ? rim->meshFName : rim->meshRName);
            break;
        }
        case ItemType::Skin: {
            // This applies to id 0 as well: the list needs an entry 0, or the method returns
            // before the decal is switched off.
            if (!ById(data.skin, itemId)) return missing("skin");
            if (itemId == 0) {
                decal_.Cancel();  // a decal still loading must not turn the decal back on
                if (auto* m = bodyMaterial()) m->SetFloat("_UseDecal", 0.0f);
            } else {
                LoadSkin(itemId);
            }
            break;
        }
        case ItemType::Color: {
            const auto* c = ById(data.color, itemId);
            if (!c) return missing("colour");
            if (auto* m = bodyMaterial()) m->color = c->color;
            break;
        }
        case ItemType::Smoke: {
            // Smoke ids are looked up in the paint colour list; smoke has no list of its own.
            const auto* c = ById(data.color, itemId);
            if (!c) return missing("smoke colour");
            smokecolor = c->color;
            // The particles take the colour with a fixed alpha, 0.5 here and 0.3 for the tyre
            // smoke; the catalogue's own alpha is kept only in smokecolor.
            if (auto* ps = smoke.Get()) ps->startColor = engine::Color{c->color.r, c->color.g, c->color.b, 0.5f};
            // A change after the bike was made shows on its tyre smoke too.
            if (auto* bike = GetComponent<TorquixBP_Pro::TorquixBikeControllerPro>())
                if (auto* tyre = bike->tireSmoke_ps()) tyre->startColor = engine::Color{c->color.r, c->color.g, c->color.b, 0.3f};
            break;
        }
        default: break;
    }
}

// If rim A is requested and then rim B, A's token is outdated and its callback does nothing, even
// when A arrives last. Front and rear use separate slots, so neither cancels the other. The
// callback holds the slot by reference, so pass a member of this component, not a local.
void BikeCustom::LoadRim(engine::LoadSlot& slot, engine::Ref<CustomWheel> wheel, const std::string& meshName) {
    const auto token = slot.Begin();
    engine::Addressables::LoadAsync<engine::Mesh>(
        RimAddress(meshName), this, [this, &slot, token, wheel](engine::AssetLoad<engine::Mesh>& load) {
            // A newer choice of this wheel's rim, or a failed load, leaves the mesh alone.
            if (!slot.IsLatest(token) || load.status() != engine::AsyncOperationStatus::Succeeded) return;
            // The wheel is looked up again here because it may have gone while the mesh was
            // loading.
            if (CustomWheel* w = wheel.Get()) w->CustomWheels(ItemType::Rim, nullptr, load.Result());
        });
}

void BikeCustom::LoadRimF(const std::string& meshName) { LoadRim(rimF_, wheelF, meshName); }
void BikeCustom::LoadRimR(const std::string& meshName) { LoadRim(rimR_, wheelR, meshName); }

void BikeCustom::LoadSkin(int skinId) {
    const auto token = decal_.Begin();
    engine::Addressables::LoadAsync<engine::Texture>(
        DecalAddress(skinId), this, [this, token](engine::AssetLoad<engine::Texture>& load) {
            if (!decal_.IsLatest(token) || load.status() != engine::AsyncOperationStatus::Succeeded) return;
            auto* r = bodyMesh.Get();
            if (!r || !r->sharedMaterial) return;
            // The texture goes in before the switch, and both wait for the load, so the old look
            // stays until the new decal is ready.
            r->sharedMaterial->SetTexture("_DecalText_01", load.Result());
            r->sharedMaterial->SetFloat("_UseDecal", 1.0f);
        });
}

void BikeCustom::OnSmoke() {
    if (auto* ps = smoke.Get()) ps->Play();
    auto* rear = wheelR.Get();
    if (!rear) return;
    // From a start at 0 degrees, each 0.3 second loop adds another 90, a steady 300 degrees per
    // second with no end of its own.
    engine::DOLocalRotate(rear->transform(), {90.0f, 0.0f, 0.0f}, 0.3f)
        ->SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void BikeCustom::OffSmoke() {
    if (auto* ps = smoke.Get()) ps->Stop();
    // No handle to the endless tween is kept, so it is found by its target, the wheel's transform.
    if (auto* rear = wheelR.Get()) engine::Tweens::Kill(&rear->transform());
}
