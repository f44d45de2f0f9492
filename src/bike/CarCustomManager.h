#pragma once
// The car's look from the save: tyre texture on every wheel, paint, the decal switch and the
// tyre-smoke colour. Changes write the renderers' shared materials. Rims are not the car's, and
// brake discs and skins are looked up without changing the car's picture.
#include <vector>

#include "bike/CustomWheel.h"
#include "data/GameTypes.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"

class CarCustomManager : public engine::Component {
public:
    int id = 0;
    std::vector<engine::Ref<CustomWheel>> wheels;
    engine::Ref<engine::MeshRenderer> bodyMesh;
    engine::Color smokecolor{0.8f, 0.8f, 0.8f, 1.0f};

    void CustomCar(ItemType itemType, int itemId);

    void OnEnable() override;
};
