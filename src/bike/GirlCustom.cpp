/*
 * Puts a catalogue girl's meshes and textures on a model, and answers questions about the
 * catalogue's girls and their unlocking. Start goes through Girls::Dress, which finds the girl
 * with At and hands her to Custom, and Custom fills the slots with Wear. The lookups take a
 * position in the list, whereas dressedId_ keeps the girl's own id, so the two are not
 * interchangeable.
 */
#include "bike/GirlCustom.h"

#include <algorithm>
#include <cmath>

#include "data/GameDataManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Texture.h"

using engine::Debug;
using engine::SkinnedMeshRenderer;

namespace {

void Switch(const engine::Ref<SkinnedMeshRenderer>& slot, bool on) {
    if (SkinnedMeshRenderer* s = slot.Get()) s->gameObject()->SetActive(on);
}

// An unknown mesh name empties the slot just as an empty name does, but is logged. Nothing of the
// girl worn before stays on it.
void Wear(const engine::Ref<SkinnedMeshRenderer>& slot, const Custom& piece) {
    SkinnedMeshRenderer* s = slot.Get();
    if (!s) return;
    // An empty name is a piece she does not wear (no glasses).
    auto mesh = piece.mesh.empty() ? nullptr : engine::AssetLibrary<engine::SkinnedMesh>::Get(piece.mesh);
    if (!mesh && !piece.mesh.empty()) Debug::LogWarning("GirlCustom: no mesh '" + piece.mesh + "'");
    s->SetSharedMesh(mesh);
    auto tex = engine::AssetLibrary<engine::Texture>::Get(piece.texture);
    if (!tex && !piece.texture.empty()) Debug::LogWarning("GirlCustom: no texture '" + piece.texture + "'");
    if (engine::MeshRenderer* r = s->renderer()) r->material()->SetTexture("_BaseMap", tex);
}

}  // namespace

void GirlCustom::Start() {
    if (isNotLoad || !UserDataManager::HasInstance()) return;
    Girls::Dress(this, UserDataManager::Instance()->GetCurrentItemUserUse(ItemType::Girl), "GirlCustom");
}

void GirlCustom::Custom(const Girl& girl) {
    // All slots go off first, so changing from separates to a set, or back, leaves no piece of the
    // old outfit showing.
    for (auto* slot : {&hair, &shirt, &shoes, &pant, &accessory, &set}) Switch(*slot, false);
    Wear(hair, girl.hair);
    Switch(hair, true);
    // A set with a mesh name takes the place of shirt, shoes, trousers and glasses; hair is worn
    // either way.
    if (!girl.set.mesh.empty()) {
        Switch(set, true);
        Wear(set, girl.set);
    } else {
        for (auto* slot : {&shirt, &shoes, &pant, &accessory}) Switch(*slot, true);
        Wear(shirt, girl.shirt);
        Wear(shoes, girl.shoes);
        Wear(pant, girl.pants);
        Wear(accessory, girl.glasses);
    }
    if (engine::GameObject* f = figure.Get()) {
        // Heights are kept within 0.8 to 1.2: 1.35 becomes 1.2 and 0 becomes 0.8. NaN would slip
        // through the clamp, so a height that is not finite gives 1.
        const float h = std::isfinite(girl.height) ? std::clamp(girl.height, 0.8f, 1.2f) : 1.0f;
        f->transform().SetLocalScale(engine::Vector3(h));
    }
    dressedId_ = girl.id;
}

namespace Girls {

int Count() {
    if (!GameDataManager::HasInstance()) return 0;
    return static_cast<int>(GameDataManager::Instance()->girlData.girl.size());
}

// The result points into the catalogue's own list: the caller does not own it and must not keep it
// across a change to that list.
const Girl* At(int index, const char* who) {
    if (!GameDataManager::HasInstance()) return nullptr;
    const auto& list = GameDataManager::Instance()->girlData.girl;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Debug::LogWarning(std::string(who) + ": no girl " + std::to_string(index) + " in the catalogue (it holds " +
                          std::to_string(list.size()) + ")");
        return nullptr;
    }
    return &list[static_cast<size_t>(index)];
}

int NextIndex() {
    const int v = PlayerPreb::GirlProcces();
    // A stored 0 reads as 1 and a 9 as 5. The preference itself is not corrected, so each read
    // logs again. Whether the catalogue holds that many girls is left to At.
    if (v >= 1 && v <= 5) return v;
    const int used = std::clamp(v, 1, 5);
    Debug::LogWarning("GirlProcess " + std::to_string(v) + " is outside 1..5; reading " + std::to_string(used));
    return used;
}

float Progress(float distanceKm, float priceKm) {
    // Written as a negated test so that a NaN price gives 0 too. 3 km towards 12 is 0.25, 15 km is
    // held at 1, and a negative distance gives 0.
    if (!(priceKm > 0.0f) || !std::isfinite(distanceKm)) return 0.0f;
    return std::clamp(distanceKm / priceKm, 0.0f, 1.0f);
}

int PriceKm(const Girl& girl) { return girl.unlockPrice.empty() ? 0 : girl.unlockPrice.front().unlockPrice; }

bool Dress(GirlCustom* model, int index, const char* who) {
    if (!model) return false;
    const Girl* g = At(index, who);
    if (!g) return false;
    model->Custom(*g);
    return true;
}

}  // namespace Girls
