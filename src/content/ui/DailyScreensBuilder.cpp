// The daily reward popups (first week and the cycle after it) and the daily hub with its goals
// and achievements tabs.
#include <string>
#include <vector>

#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "data/GameDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/GaraManager.h"
#include "screens/UIDailyReward.h"
#include "screens/UIInstance.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

template <class T, class M>
engine::Button* Wire(engine::Button* b, T* target, M method, const char* label) {
    engine::Ref<T> ref(target);
    b->onClick.Add([ref, method] { if (T* t = ref.Get()) (t->*method)(); }, label);
    return b;
}

struct DayGift {
    RewardType type;
    int value;
};

// The first week builds up to a bike on day seven; the cycle after it pays money only.
constexpr DayGift kFirstWeek[] = {{RewardType::Coin, 100}, {RewardType::Coin, 200},  {RewardType::Gem, 10},
                                  {RewardType::Coin, 500}, {RewardType::Gem, 50},    {RewardType::Coin, 1000},
                                  {RewardType::Car, 6}};
constexpr DayGift kCycle[] = {{RewardType::Coin, 300}, {RewardType::Gem, 10}, {RewardType::Coin, 600},
                              {RewardType::Gem, 20}, {RewardType::Coin, 1000}};

std::string GiftCaption(const DayGift& g) {
    switch (g.type) {
        case RewardType::Coin: case RewardType::Gem: return std::to_string(g.value);
        case RewardType::Car: return "NEW BIKE";
        case RewardType::Skin: return "NEW SKIN";
        default: return "";
    }
}

UIDailyReward* DailyRewardPopup(GameObject* root, const std::string& name, const DayGift* gifts, int days) {
    GameObject* screen = PanelNode(name, root, NavigationType::Popup);
    auto* popup = screen->AddComponent<UIDailyReward>();
    Backdrop(screen);
    Panel("card", screen, {1720.0f, 800.0f}, {0.0f, 0.0f});
    Label("title", screen, "<b>DAILY REWARD</b>", {1200.0f, 90.0f}, {0.0f, 320.0f}, Size::kTitle, Palette::kGold);
    Label("subtitle", screen, days == 7 ? "Come back every day: day 7 brings a new bike" : "Come back every day",
          {1200.0f, 50.0f}, {0.0f, 255.0f}, Size::kBody, Palette::kTextDim);
    const Vector2 cell = days == 7 ? Vector2{210.0f, 300.0f} : Vector2{280.0f, 320.0f};
    const float gap = days == 7 ? 20.0f : 34.0f;
    GameObject* row = engine::UiFactory::Node("rewardChildrens", screen, {1640.0f, 340.0f}, {0.0f, 30.0f});
    const float left = -(static_cast<float>(days) * cell.x + static_cast<float>(days - 1) * gap) * 0.5f + cell.x * 0.5f;
    for (int i = 0; i < days; ++i) {
        const DayGift& g = gifts[i];
        const Vector2 at{left + static_cast<float>(i) * (cell.x + gap), 0.0f};
        // The outline sits behind the cell and shows as a frame round it.
        engine::Image* outline = Panel("outline_" + std::to_string(i), row, cell + Vector2{16.0f, 16.0f}, at,
                                       Palette::kAccent, Size::kRadius + 6.0f);
        outline->raycastTarget = false;
        engine::Image* bg = Panel("day_" + std::to_string(i), row, cell, at, Palette::kPanelLight);
        bg->raycastTarget = false;
        GameObject* c = bg->gameObject();
        auto* child = c->AddComponent<DailyRewardChild>();
        child->day = i;
        child->rewardType = g.type;
        child->value = g.value;
        child->outline = outline->gameObject();
        Label("txtDay", c, "<b>DAY " + std::to_string(i + 1) + "</b>", {cell.x - 20.0f, 50.0f}, {0.0f, cell.y * 0.5f - 40.0f},
              Size::kBody, Palette::kTextDim);
        const float iconSide = cell.x * 0.62f;
        if (g.type == RewardType::Car) {
            engine::Image* bike = engine::UiFactory::ImageNode("icon", c, {iconSide * 1.25f, iconSide * 1.25f}, {0.0f, 6.0f});
            bike->SetSprite(BikeThumb({0.95f, 0.62f, 0.12f, 1.0f}));
            bike->raycastTarget = false;
        } else {
            Icon("icon", c, g.type == RewardType::Gem ? "gem" : g.type == RewardType::Skin ? "skin" : "coin",
                 {iconSide, iconSide}, {0.0f, 6.0f});
        }
        const engine::Color tint = g.type == RewardType::Gem ? Palette::kGem : g.type == RewardType::Coin ? Palette::kGold
                                                                                                            : Palette::kText;
        Label("txtValue", c, "<b>" + GiftCaption(g) + "</b>", {cell.x - 16.0f, 56.0f}, {0.0f, -cell.y * 0.5f + 40.0f},
              g.type == RewardType::Car ? Size::kSmall + 2 : Size::kHeading, tint);
        // A claimed day: dimmed, with a tick.
        engine::Image* cover = Panel("cover", c, cell, {}, {0.02f, 0.03f, 0.06f, 0.72f});
        cover->raycastTarget = false;
        Icon("tick", cover->gameObject(), "check", {cell.x * 0.45f, cell.x * 0.45f});
        child->cover = cover->gameObject();
        cover->gameObject()->SetActive(false);
        outline->gameObject()->SetActive(false);
        popup->rewardChildrens.emplace_back(child);
    }
    Wire(Button("btnClaim", screen, {380.0f, 116.0f}, {-220.0f, -290.0f}, "CLAIM", Palette::kGreen, Size::kHeading), popup,
         &UIDailyReward::ClickClaim, "ClickClaim");
    Wire(IconButton("btnAds", screen, {380.0f, 116.0f}, {220.0f, -290.0f}, "video", "CLAIM X2", Palette::kPurple), popup,
         &UIDailyReward::ClickAds, "ClickAds");
    return popup;
}

}  // namespace

void BuildDailyScreens(GameObject* root, UIInstance& ui) {
    ui.uIDailyRewardFirstWeek = DailyRewardPopup(root, "uIDailyRewardFirstWeek", kFirstWeek, 7);
    ui.uIDailyReward = DailyRewardPopup(root, "uIDailyReward", kCycle, 5);
    GaraManager::showDailyReward = [](bool) { return UIDailyReward::ShowDue(); };
}

}  // namespace ScreenBuilders
