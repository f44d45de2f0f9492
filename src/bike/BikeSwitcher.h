#pragma once
// Cycles through a row of bikes with its own buttons: one bike (and its camera rig) on at a time.
#include <string>
#include <vector>

#include "bike/TorquixBikeControllerPro.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace TorquixBP_Pro {

class BikeSwitcher : public engine::Component {
public:
    std::vector<engine::Ref<TorquixBikeControllerPro>> bikes;
    engine::Ref<engine::Button> nextBikeButton;
    engine::Ref<engine::Button> previousBikeButton;
    int currentBikeIndex = 0;

    void EnableBike(int index);
    void DisableBike(int index);
    void SwitchToNextBike();
    void SwitchToPreviousBike();
    TorquixBikeControllerPro* GetCurrentBike() const;
    static std::string RemovePrefix(const std::string& name, const std::string& prefix);

    void Awake() override;
};

class ResetBike : public engine::Component {
public:
    engine::Ref<BikeSwitcher> bikeSwitcher;
    engine::Ref<engine::Button> UnRagdollBikeButton;
    engine::Ref<engine::Button> resetBikeButton;

    void UnRagdollBike();
    void ResetCurrentBike();
    void Start() override;
};

}  // namespace TorquixBP_Pro
