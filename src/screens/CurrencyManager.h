#pragma once
// The coin, gem and distance counters of a screen; they follow the save manager's balance events.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

class CurrencyManager : public engine::Component {
public:
    engine::Ref<engine::Text> txtCoins;
    engine::Ref<engine::Text> txtGem;
    engine::Ref<engine::Text> txtKM;

    void OnCoinChanged(int previous, int current);
    void OnGemChanged(int previous, int current);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};
