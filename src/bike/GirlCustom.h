#pragma once
// A girl model's outfit: six skinned slots (hair, shirt, shoes, trousers, glasses, a one-piece
// set) that take a catalogue girl's meshes and textures. It sits on the city girl, the girl
// riding pillion, the garage companion and the girl of the unlock scene.
#include <string>

#include "data/CatalogueItems.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
}  // namespace engine

class GirlCustom : public engine::Component {
public:
    engine::Ref<engine::SkinnedMeshRenderer> hair, shirt, shoes, pant, accessory, set;
    // False: dresses itself as the player's companion when first run; true: its user dresses it.
    bool isNotLoad = false;
    // Scaled to the girl's height (none: the model keeps its size, as the girl riding pillion).
    engine::Ref<engine::GameObject> figure;

    void Custom(const Girl& girl);
    // The id of the girl worn now (-1 before the first dressing).
    int dressedId() const { return dressedId_; }

    void Start() override;

private:
    int dressedId_ = -1;
};

namespace Girls {
// The catalogue's girls (none without a catalogue).
int Count();
// The girl at `index`; null with a log line naming `who` when there is no such girl.
const Girl* At(int index, const char* who);
// Her distance price in km: her first price; 0 when she has none.
int PriceKm(const Girl& girl);
// The index of the next girl to unlock (the preference "GirlProcess"); a stored value outside
// 1..5 is logged and read as the nearest of them.
int NextIndex();
// Progress towards a price: distance / price, 0 when the price is 0 or less.
float Progress(float distanceKm, float priceKm);
// Dresses `model` as girl `index`; false (logged) when there is no such girl or no model.
bool Dress(GirlCustom* model, int index, const char* who);
}  // namespace Girls
