/*
 * Keeps a screen's coin and gem texts in step with the saved balances. OnEnable subscribes to both
 * balance events and then calls the handlers itself for the first display, while OnDisable removes
 * the subscriptions. The distance has no event here, so its text is written once per enable.
 */
#include "screens/CurrencyManager.h"

#include <cstdio>

#include "base/TextExtension.h"
#include "data/UserDataManager.h"
#include "platform/ui/Text.h"

void CurrencyManager::OnEnable() {
    if (!UserDataManager::HasInstance()) return;
    UserDataManager* data = UserDataManager::Instance();
    data->OnCoinChanged.Subscribe(this, &CurrencyManager::OnCoinChanged);
    data->OnGemChanged.Subscribe(this, &CurrencyManager::OnGemChanged);
    subscribed_ = true;
    // There is no earlier value to start from, so the texts run up from 0: a balance of 250 counts
    // from 0 to 250.
    OnCoinChanged(0, data->GetUserCoin());
    OnGemChanged(0, data->GetUserGem());
    if (engine::Text* km = txtKM.Get()) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.1fKm", static_cast<double>(data->GetUserKm()));
        km->SetText(buf);
    }
}

void CurrencyManager::OnDisable() {
    // The flag stays false if no save manager existed at enable time, so there is nothing to
    // remove.
    if (!subscribed_ || !UserDataManager::HasInstance()) return;
    UserDataManager* data = UserDataManager::Instance();
    data->OnCoinChanged.Unsubscribe(this, &CurrencyManager::OnCoinChanged);
    data->OnGemChanged.Unsubscribe(this, &CurrencyManager::OnGemChanged);
    subscribed_ = false;
}

void CurrencyManager::OnCoinChanged(int previous, int current) {
    TextExtension::DONumberUnscaled(txtCoins.Get(), static_cast<float>(previous), static_cast<float>(current), "#0");
}

void CurrencyManager::OnGemChanged(int previous, int current) {
    TextExtension::DONumberUnscaled(txtGem.Get(), static_cast<float>(previous), static_cast<float>(current), "#0");
}
