#pragma once
// The bike's look from the save: tyre, brake disc, rim, skin decal, paint and tyre-smoke
// colour. Rims and decals load asynchronously by address; only the latest request of each
// target applies, and nothing applies to a bike that is gone.
#include <string>

#include "bike/CustomWheel.h"
#include "data/GameTypes.h"
#include "platform/assets/AssetLibrary.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

class BikeCustom : public engine::Component {
public:
    int id = 0;
    MotorType motorType = MotorType::Sport;
    engine::Ref<engine::MeshRenderer> bodyMesh;
    engine::Ref<CustomWheel> wheelF;
    engine::Ref<CustomWheel> wheelR;
    engine::Color smokecolor{0.8f, 0.8f, 0.8f, 1.0f};
    engine::Ref<engine::ParticleSystem> smoke;

    static std::string RimAddress(const std::string& meshName) { return "MeshWheel/" + meshName + ".mesh"; }
    static std::string DecalAddress(int skinId) {
        return "Motor_Tex/Decal_Motor_Tex/decal_motor_" + std::to_string(skinId) + ".png";
    }

    void CustomCar(ItemType itemType, int itemId);
    void LoadRimF(const std::string& meshName);
    void LoadRimR(const std::string& meshName);
    void LoadSkin(int skinId);
    // The equipped smoke colour into `smokecolor` (once; the bike's tyre smoke copies it).
    void TakeSavedSmoke();
    void OnSmoke();
    void OffSmoke();

    // The saved smoke colour, applied as the bike is created (the tyre smoke copies it then).
    void Awake() override;
    void OnEnable() override;

private:
    void LoadRim(engine::LoadSlot& slot, engine::Ref<CustomWheel> wheel, const std::string& meshName);
    int Equipped(ItemType type) const;
    engine::LoadSlot rimF_, rimR_, decal_;
    bool smokeTaken_ = false;
};
