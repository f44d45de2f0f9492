// The daily reward popups (first week and the cycle after it) and the daily hub with its goals
// and achievements tabs.
#include <string>
#include <vector>

#include "content/ui/Gallery.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "data/GameDataManager.h"
#include "data/DateText.h"
#include "data/PlayerPreb.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "screens/GaraManager.h"
#include "screens/UIChooseCar.h"
#include "screens/UIDailyHunt.h"
#include "screens/UIDailyReward.h"
#include "screens/UIInstance.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

// One day's reward. For coins and gems `value` is the amount shown in the cell; a bike or skin
// gets a fixed caption, and its number is just handed on to DailyRewardChild.
struct DayGift {
    RewardType type;
    int value;
};

// The first week builds up to a bike on day seven; the cycle after it pays money only.
constexpr DayGift kFirstWeek[] = {{RewardType::Coin, 100}, {RewardType::Coin, 200},  {RewardType::Gem, 10},
                                  {RewardType::Coin, 500}, {RewardType::Gem, 50},    {RewardType::Coin, 1000},
                                  {RewardType::Car, 6}};
// The lengths of both tables are passed by hand in BuildDailyScreens (7 and 5). Change the count
// there along with the table: too large a count reads past the end of the array, too small a one
// drops the last days.
constexpr DayGift kCycle[] = {{RewardType::Coin, 300}, {RewardType::Gem, 10}, {RewardType::Coin, 600},
                              {RewardType::Gem, 20}, {RewardType::Coin, 1000}};

// A reward type without a case gets an empty caption, while the icon choice in DailyRewardPopup
// falls back to the coin for it.
std::string GiftCaption(const DayGift& g) {
    switch (g.type) {
        case RewardType::Coin: case RewardType::Gem: return std::to_string(g.value);
        case RewardType::Car: return "NEW BIKE";
        case RewardType::Skin: return "NEW SKIN";
        default: return "";
    }
}

// Builds one popup from a reward table, which must hold at least `days` entries. A count of 7
// selects the narrow cells and the subtitle about the bike; another count gets the wide cells. The
// popup reaches its cells through rewardChildrens, filled in day order, and they start with cover
// and outline hidden.
UIDailyReward* DailyRewardPopup(GameObject* root, const std::string& name, const DayGift* gifts, int days) {
    GameObject* screen = PanelNode(name, root, NavigationType::Popup);
    auto* popup = screen->AddComponent<UIDailyReward>();
    // Lighter than other popups: the garage shows round the card.
    Backdrop(screen, {0.04f, 0.05f, 0.09f, 0.5f});
    Panel("card", screen, {1720.0f, 760.0f}, {0.0f, 0.0f});
    Label("title", screen, "<b>DAILY REWARD</b>", {1200.0f, 90.0f}, {0.0f, 300.0f}, Size::kTitle, Palette::kGold);
    Label("subtitle", screen, days == 7 ? "Come back every day: day 7 brings a new bike" : "Come back every day",
          {1200.0f, 50.0f}, {0.0f, 238.0f}, Size::kBody, Palette::kTextDim);
    // Both layouts must fit the 1640 wide row node: seven days take 7 * 210 + 6 * 20 = 1590, five
    // take 5 * 280 + 4 * 34 = 1536.
    const Vector2 cell = days == 7 ? Vector2{210.0f, 300.0f} : Vector2{280.0f, 320.0f};
    // Keep the gap above 16, the width an outline adds to its cell, or the frames of neighbouring
    // days overlap. Seven days leave 20 - 16 = 4 between frames.
    const float gap = days == 7 ? 20.0f : 34.0f;
    GameObject* row = engine::UiFactory::Node("rewardChildrens", screen, {1640.0f, 340.0f}, {0.0f, 30.0f});
    // Centre of the first cell, chosen so that the whole run is centred on the row. For seven days
    // it is -1590 / 2 + 105 = -690; with a step of 230 the last cell lands on 690.
    const float left = -(static_cast<float>(days) * cell.x + static_cast<float>(days - 1) * gap) * 0.5f + cell.x * 0.5f;
    for (int i = 0; i < days; ++i) {
        const DayGift& g = gifts[i];
        const Vector2 at{left + static_cast<float>(i) * (cell.x + gap), 0.0f};
        // The outline sits behind the cell and shows as a frame round it.
        engine::Image* outline = Panel("outline_" + std::to_string(i), row, cell + Vector2{16.0f, 16.0f}, at,
                                       Palette::kAccent, Size::kRadius + 6.0f);
        // Outline and cell are pictures that take no pointer input; claiming goes through the two
        // buttons under the row.
        outline->raycastTarget = false;
        engine::Image* bg = Panel("day_" + std::to_string(i), row, cell, at, Palette::kPanelLight);
        bg->raycastTarget = false;
        GameObject* c = bg->gameObject();
        auto* child = c->AddComponent<DailyRewardChild>();
        // Days count from 0 in the data and from 1 on the label.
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
        // The tick is a child of the cover, so switching child->cover on or off shows or hides
        // both at once.
        Icon("tick", cover->gameObject(), "check", {cell.x * 0.45f, cell.x * 0.45f});
        child->cover = cover->gameObject();
        cover->gameObject()->SetActive(false);
        outline->gameObject()->SetActive(false);
        // The cell's position in this list equals its `day`, so keep appending in loop order.
        popup->rewardChildrens.emplace_back(child);
    }
    Wire(Button("btnClaim", screen, {380.0f, 116.0f}, {-220.0f, -250.0f}, "CLAIM", Palette::kGreen, Size::kHeading), popup,
         &UIDailyReward::ClickClaim, "ClickClaim");
    Wire(IconButton("btnAds", screen, {380.0f, 116.0f}, {220.0f, -250.0f}, "video", "CLAIM X2", Palette::kPurple), popup,
         &UIDailyReward::ClickAds, "ClickAds");
    return popup;
}


// A bar: a track with a slider whose fill image is returned through `fillOut`.
engine::Slider* SliderBar(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos,
                          const engine::Sprite& fillSprite, engine::Image** fillOut = nullptr) {
    // A corner radius of half the height gives the track fully round ends.
    engine::Image* track = Panel(name, parent, size, pos, Palette::kTrack, size.y * 0.5f);
    track->raycastTarget = false;
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    // The slider only displays a value; without this the player could drag it.
    slider->interactable = false;
    GameObject* area = engine::UiFactory::Stretched("fillArea", track->gameObject());
    auto* img = area->AddComponent<engine::Image>();
    img->SetSprite(fillSprite);
    img->raycastTarget = false;
    // The image sits on the very node the slider uses as its fill rect, so resizing that rect
    // resizes the coloured part.
    slider->fillRect = engine::RectTransform::Of(area);
    // Starts empty without raising the slider's change event.
    slider->SetValueWithoutNotify(0.0f);
    // The achievement row asks for this image because it keeps several fill sprites to swap; the
    // goals tab passes nothing and leaves its bar in one colour.
    if (fillOut) *fillOut = img;
    return slider;
}

// Finds a button's caption through the child named "label", so it depends on that name being used
// by Button(). A null button, a missing child or a child without a Text gives nullptr, which
// callers have to allow for.
engine::Text* LabelOf(engine::Button* b) {
    GameObject* l = b ? b->gameObject()->FindChild("label") : nullptr;
    return l ? l->GetComponent<engine::Text>() : nullptr;
}

// A white layer over a row for its flash; clear until a claim lights it.
engine::Image* FlashLayer(GameObject* row, Vector2 size) {
    engine::Image* layer = Panel("layer", row, size, {}, {1.0f, 1.0f, 1.0f, 0.0f});
    // The layer covers the row's buttons, so it must let the pointer through, or GO and CLAIM
    // would stop getting clicks even while it is invisible.
    layer->raycastTarget = false;
    return layer;
}

// Builds one goal row and fills in the references its ChildGoal works with. Texts such as "0/0"
// and "0" are placeholders, and the starting look is a row that cannot be claimed yet: disabled
// sprite, no glow, no tick.
ChildGoal* GoalRowNode(GameObject* parent, int index, Vector2 size, float y, UIDailyGoals* goals) {
    engine::Image* bg = Panel("row_" + std::to_string(index), parent, size, {-270.0f, y}, Palette::kPanelLight);
    GameObject* r = bg->gameObject();
    auto* row = r->AddComponent<ChildGoal>();
    row->goals = goals;
    // Horizontal places are offsets from the row's centre. In the 1020 wide row hw is 510, so the
    // bar runs from -374 to 6, the reward icon sits at 56, and the buttons are centred at 260 and
    // 420.
    const float hw = size.x * 0.5f;
    row->avatar = Icon("avatar", r, "star", {92.0f, 92.0f}, {-hw + 70.0f, 0.0f}, Palette::kAccent);
    // Name and progress over the bar, the reward right of it, then the two buttons.
    const float barLeft = -hw + 136.0f, barWidth = 380.0f;
    // The text is placed by its centre, so half its width (165) is added to make its left edge
    // line up with the bar's.
    row->txtName = Label("txtName", r, "", {330.0f, 50.0f}, {barLeft + 165.0f, 26.0f}, Size::kBody, Palette::kText,
                         engine::TextAnchor::MiddleLeft);
    // Right-aligned to the bar's end: 65 is half of the label's width of 130.
    row->txtProgress = Label("txtProgress", r, "0/0", {130.0f, 44.0f}, {barLeft + barWidth - 65.0f, 26.0f}, Size::kSmall,
                             Palette::kTextDim, engine::TextAnchor::MiddleRight);
    GameObject* back = engine::UiFactory::Node("backFill", r, {barWidth, 28.0f}, {barLeft + barWidth * 0.5f, -26.0f});
    row->backFill = back;
    row->fill = SliderBar("fill", back, {barWidth, 24.0f}, {}, RoundRect({barWidth, 24.0f}, 12.0f, Palette::kAccent));
    // Coin and gem lie on the same spot, and the row keeps both nodes. One of them has to be
    // hidden according to the goal's reward, or they are drawn on top of each other.
    row->coin = Icon("coin", r, "coin", {54.0f, 54.0f}, {barLeft + barWidth + 50.0f, 0.0f})->gameObject();
    row->gem = Icon("gem", r, "gem", {54.0f, 54.0f}, {barLeft + barWidth + 50.0f, 0.0f})->gameObject();
    row->txtScore = Label("txtScore", r, "0", {100.0f, 50.0f}, {barLeft + barWidth + 132.0f, 0.0f}, Size::kButton,
                          Palette::kGold, engine::TextAnchor::MiddleLeft);
    const Vector2 btn{150.0f, 84.0f};
    engine::Button* go = Button("btnGo", r, btn, {hw - 250.0f, 0.0f}, "GO", Palette::kBlue);
    Wire(go, row, &ChildGoal::Click_Go, "Click_Go");
    row->btnGo = go->gameObject();
    // The glow round a claim button that can be pressed.
    row->get = Panel("get", r, btn + Vector2{14.0f, 14.0f}, {hw - 90.0f, 0.0f}, Palette::kGold, Size::kRadius + 4.0f)->gameObject();
    // Both looks of the claim button are drawn up front at the button's size, so changing state is
    // just a change of sprite.
    row->claim = RoundRect(btn, Size::kRadius, Palette::kGreen);
    row->offClaim = RoundRect(btn, Size::kRadius, Palette::kDisabled);
    engine::Button* claim = Button("btnClaim", r, btn, {hw - 90.0f, 0.0f}, "CLAIM", engine::Color::white(), Size::kBody);
    // The button's look starts as the disabled one, in step with the hidden glow below.
    claim->GetComponent<engine::Image>()->SetSprite(row->offClaim);
    Wire(claim, row, &ChildGoal::Click_Claim, "Click_Claim");
    row->btnClaim = claim->gameObject();
    // Takes the same place as the claim button, so the two are meant to be shown in turn.
    row->tick = Icon("tick", r, "check", {80.0f, 80.0f}, {hw - 90.0f, 0.0f})->gameObject();
    row->tick->SetActive(false);
    row->get->SetActive(false);
    // Added after the other parts so that it draws over the whole row.
    row->layer = FlashLayer(r, size);
    return row;
}

// Builds the goals half of the hub: the countdown line, four goal rows on the left and the big
// gift on the right. Its node stays active while AchievementsTab switches its own off, so the hub
// starts out with the goals in view.
UIDailyGoals* GoalsTab(GameObject* parent, UIDailyHunt* hunt) {
    GameObject* tab = engine::UiFactory::Node("uIDailyGoals", parent, {1600.0f, 820.0f}, {0.0f, -70.0f});
    auto* goals = tab->AddComponent<UIDailyGoals>();
    // Gives the goal rows a way to the hub and the pictures stored there, through goals->hunt.
    goals->hunt = hunt;
    Icon("clock", tab, "clock", {56.0f, 56.0f}, {-750.0f, 340.0f}, Palette::kTextDim);
    Label("caption", tab, "NEW GOALS IN", {300.0f, 50.0f}, {-560.0f, 340.0f}, Size::kBody, Palette::kTextDim,
          engine::TextAnchor::MiddleLeft);
    goals->txtTime = Label("txtTime", tab, "16H 0M", {240.0f, 50.0f}, {-320.0f, 340.0f}, Size::kHeading, Palette::kGold,
                           engine::TextAnchor::MiddleLeft);
    GameObject* rows = engine::UiFactory::Node("childGoals", tab, {1600.0f, 700.0f}, {0.0f, -40.0f});
    // Rows are 158 apart and 140 high, which leaves 18 between them; their centres run 225, 67,
    // -91, -249. A fifth row would need a smaller step or a taller node.
    for (int i = 0; i < 4; ++i)
        goals->childGoals.emplace_back(GoalRowNode(rows, i, {1020.0f, 140.0f}, 225.0f - 158.0f * static_cast<float>(i), goals));

    // The gift column spans 285 to 785, clear of the goal rows, which end at -270 + 510 = 240.
    engine::Image* giftBg = Panel("bigGift", tab, {500.0f, 660.0f}, {535.0f, -40.0f}, Palette::kPanelLight);
    GameObject* gift = giftBg->gameObject();
    Label("title", gift, "<b>BIG GIFT</b>", {460.0f, 60.0f}, {0.0f, 280.0f}, Size::kHeading, Palette::kGold);
    engine::Image* bike = engine::UiFactory::ImageNode("bike", gift, {330.0f, 330.0f}, {0.0f, 100.0f});
    bike->SetSprite(BikeThumb({0.86f, 0.12f, 0.5f, 1.0f}));
    bike->raycastTarget = false;
    Label("caption", gift, "Finish whole goal sets to win it", {440.0f, 70.0f}, {0.0f, -95.0f}, Size::kSmall,
          Palette::kTextDim);
    goals->fill = SliderBar("fill", gift, {420.0f, 30.0f}, {0.0f, -150.0f}, RoundRect({420.0f, 30.0f}, 15.0f, Palette::kGold));
    // Placeholder text; the real numbers have to be written by UIDailyGoals.
    goals->txtnumber = Label("txtnumber", gift, "1/5", {200.0f, 44.0f}, {0.0f, -195.0f}, Size::kBody);
    // The green sprite is kept for later, while the button itself starts with the disabled one.
    goals->onBtn = RoundRect({300.0f, 96.0f}, Size::kRadius, Palette::kGreen);
    engine::Button* claim = Button("btnClaim", gift, {300.0f, 96.0f}, {0.0f, -265.0f}, "CLAIM", engine::Color::white());
    claim->GetComponent<engine::Image>()->SetSprite(RoundRect({300.0f, 96.0f}, Size::kRadius, Palette::kDisabled));
    // Look and state go together: whoever puts on the onBtn sprite must also make the button
    // interactable, or it looks ready and ignores clicks.
    claim->interactable = false;
    Wire(claim, goals, &UIDailyGoals::Click_ClaimMainReward, "Click_ClaimMainReward");
    goals->btnClaim = claim;
    // Shares the centre of the bike picture (0, 100) and is made after it, so once shown the stamp
    // lies across the bike.
    engine::Image* stamp = Panel("claimed", gift, {330.0f, 100.0f}, {0.0f, 100.0f}, Palette::kGreen, 50.0f);
    stamp->raycastTarget = false;
    Label("text", stamp->gameObject(), "<b>CLAIMED</b>", {300.0f, 90.0f}, {}, Size::kHeading);
    goals->claimed = stamp->gameObject();
    stamp->gameObject()->SetActive(false);
    return goals;
}

// Builds one achievement row in the same way as GoalRowNode, with `tab` kept as its owner. It
// starts with an empty red bar and a claim button that is disabled in both look and function.
ChildDailyAchievements* AchievementRowNode(GameObject* parent, int index, Vector2 size, Vector2 at,
                                           UIDailyAchievements* tab) {
    engine::Image* bg = Panel("row_" + std::to_string(index), parent, size, at, Palette::kPanelLight);
    GameObject* r = bg->gameObject();
    auto* row = r->AddComponent<ChildDailyAchievements>();
    row->owner = tab;
    // With a width of 770 hw is 385: the bar runs from -275 to 85, the gem sits at 123, its amount
    // at 185 and the button is centred at 300.
    const float hw = size.x * 0.5f;
    row->main = Icon("main", r, "trophy", {78.0f, 78.0f}, {-hw + 56.0f, 0.0f});
    const Vector2 bar{360.0f, 30.0f};
    const float barLeft = -hw + 110.0f;
    row->txtName = Label("txtName", r, "", {300.0f, 44.0f}, {barLeft + 150.0f, 24.0f}, Size::kBody, Palette::kText,
                         engine::TextAnchor::MiddleLeft);
    row->txtlevel = Label("txtlevel", r, "LV.0", {100.0f, 40.0f}, {barLeft + bar.x - 50.0f, 24.0f}, Size::kSmall,
                          Palette::kAccent, engine::TextAnchor::MiddleRight);
    // The three colours share the bar's exact size and corner radius, so swapping the sprite on
    // imgFill changes the colour and nothing else.
    row->red = RoundRect(bar, 15.0f, Palette::kRed);
    row->green = RoundRect(bar, 15.0f, Palette::kGreen);
    row->blue = RoundRect(bar, 15.0f, Palette::kBlue);
    engine::Image* fillImg = nullptr;
    row->fill = SliderBar("fill", r, bar, {barLeft + bar.x * 0.5f, -22.0f}, row->red, &fillImg);
    row->imgFill = fillImg;
    // Parented to the slider's track and made after the fill area, so the numbers stay readable on
    // top of the coloured part.
    row->txtScore = Label("txtScore", row->fill->gameObject(), "0/0", bar, {}, Size::kSmall);
    Icon("gem", r, "gem", {44.0f, 44.0f}, {hw - 262.0f, 0.0f});
    row->txtReward = Label("txtReward", r, "0", {64.0f, 44.0f}, {hw - 200.0f, 0.0f}, Size::kButton, Palette::kGem,
                           engine::TextAnchor::MiddleLeft);
    const Vector2 btn{140.0f, 78.0f};
    row->claimOn = RoundRect(btn, Size::kRadius, Palette::kGreen);
    row->claimOff = RoundRect(btn, Size::kRadius, Palette::kDisabled);
    engine::Button* claim = Button("btnClaim", r, btn, {hw - 85.0f, 0.0f}, "CLAIM", engine::Color::white(), Size::kSmall + 2);
    engine::Image* claimImg = claim->GetComponent<engine::Image>();
    claimImg->SetSprite(row->claimOff);
    claim->interactable = false;
    Wire(claim, row, &ChildDailyAchievements::Click_Claim, "Click_Claim");
    // This field holds the button's Image, whereas ChildGoal keeps a GameObject and UIDailyGoals a
    // Button. Code that unlocks the button has to fetch the Button component from the image's
    // object as well as change the sprite.
    row->btnClaim = claimImg;
    row->layer = FlashLayer(r, size);
    return row;
}

// Builds the achievements half of the hub: a line with the number to claim and a grid of twelve
// rows, as many as the achievement types that avatarOf lists.
UIDailyAchievements* AchievementsTab(GameObject* parent) {
    GameObject* tabGo = engine::UiFactory::Node("uIDailyAchievements", parent, {1600.0f, 820.0f}, {0.0f, -70.0f});
    auto* tab = tabGo->AddComponent<UIDailyAchievements>();
    tab->txtClaim = Label("txtClaim", tabGo, "0 ACHIEVENMENT(S) TO CLAIM", {1200.0f, 56.0f}, {0.0f, 340.0f}, Size::kHeading,
                          Palette::kGold);
    GameObject* rows = engine::UiFactory::Node("childDailyAchievements", tabGo, {1600.0f, 720.0f}, {0.0f, -40.0f});
    const Vector2 size{770.0f, 112.0f};
    for (int i = 0; i < 12; ++i) {
        // Even indices go left and odd ones right, and the integer division i / 2 gives the line.
        // For i = 5 that is the right column at y = 290 - 2 * 122 = 46; the last line is at -320.
        // Columns of 770 at -395 and 395 leave 20 between them.
        const Vector2 at{(i % 2 == 0 ? -1.0f : 1.0f) * 395.0f, 290.0f - 122.0f * static_cast<float>(i / 2)};
        tab->childDailyAchievements.emplace_back(AchievementRowNode(rows, i, size, at, tab));
    }
    // Occupies the same area as the goals tab, so it starts hidden.
    tabGo->SetActive(false);
    return tab;
}

// Builds the hub: card, tab buttons, back button, the goal pictures and then the two tabs. The
// card comes before the rest so that it is drawn behind it.
UIDailyHunt* DailyHunt(GameObject* root) {
    GameObject* screen = PanelNode("uIDailyHunt", root, NavigationType::Popup);
    auto* hunt = screen->AddComponent<UIDailyHunt>();
    Backdrop(screen);
    Panel("card", screen, {1680.0f, 980.0f}, {0.0f, -20.0f});
    const Vector2 tabSize{440.0f, 96.0f};
    // Light and dark backgrounds for the tab buttons, kept on the hub so it can mark the open tab
    // by swapping them.
    hunt->btnOn = RoundRect(tabSize, Size::kRadius, {0.94f, 0.95f, 0.98f, 1.0f});
    hunt->btnOff = RoundRect(tabSize, Size::kRadius, Palette::kPanelLight);
    engine::Button* goalsTab = Button("btnDailyGoal", screen, tabSize, {-240.0f, 400.0f}, "DAILY GOALS",
                                      engine::Color::white(), Size::kButton);
    engine::Button* achievementsTab = Button("btnAchiment", screen, tabSize, {240.0f, 400.0f}, "ACHIEVEMENTS",
                                             engine::Color::white(), Size::kButton);
    // Both buttons start with the off look; nothing here marks a tab as open.
    for (engine::Button* b : {goalsTab, achievementsTab}) b->GetComponent<engine::Image>()->SetSprite(hunt->btnOff);
    Wire(goalsTab, hunt, &UIDailyHunt::Click_DailyGoal, "Click_DailyGoal");
    Wire(achievementsTab, hunt, &UIDailyHunt::Click_Achievements, "Click_Achievements");
    hunt->btnDailyGoal = goalsTab;
    hunt->btnAchiment = achievementsTab;
    // The captions are kept apart from the buttons so that their colour can follow the background;
    // either may be null if LabelOf finds no text.
    hunt->txtDailyGoal = LabelOf(goalsTab);
    hunt->txtAchiment = LabelOf(achievementsTab);
    Wire(Button("btnBack", screen, {90.0f, 90.0f}, {780.0f, 420.0f}, "X", Palette::kPanelLight), hunt, &UIDailyHunt::Back,
         "Back");
    const Vector2 pic{128.0f, 128.0f};
    // One picture for each kind of goal, made once and shared by the rows. Some differ from the
    // field's name: rada shows a clock, robber a mask, airTime a star.
    hunt->ramp = Picture("ramp", pic);
    hunt->rada = Picture("clock", pic);
    hunt->robber = Picture("mask", pic);
    hunt->shipper = Picture("box", pic);
    hunt->zigzag = Picture("zigzag", pic);
    hunt->watchAds = Picture("video", pic);
    hunt->upgradeCar = Picture("upgrade", pic);
    hunt->useNitro = Picture("nitro", pic);
    hunt->airTime = Picture("star", pic);
    hunt->passKm = Picture("km", pic);
    hunt->unlockCar = Picture("lock", pic);
    hunt->customCar = Picture("paint", pic);
    hunt->uIDailyGoals = GoalsTab(screen, hunt);
    hunt->uIDailyAchievements = AchievementsTab(screen);
    return hunt;
}

}  // namespace

// Creates the three popups under `root`, stores them in `ui` and sets the static hooks through
// which other screens open them. The hooks capture neither argument, so they do not depend on how
// long those live, and building the UI again simply replaces them.
void BuildDailyScreens(GameObject* root, UIInstance& ui) {
    ui.uIDailyRewardFirstWeek = DailyRewardPopup(root, "uIDailyRewardFirstWeek", kFirstWeek, 7);
    ui.uIDailyReward = DailyRewardPopup(root, "uIDailyReward", kCycle, 5);
    ui.uIDailyHunt = DailyHunt(root);
    // The popup chooses itself: a week that ended since the last pause starts the cycle first.
    GaraManager::showDailyReward = [](bool) { return UIDailyReward::ShowDue(); };
    // A hook lets the car screen open the hub without knowing its class.
    UIChooseCar::openDailyGoals = [] { UIDailyHunt::Open(); };
    ChildDailyAchievements::avatarOf = [](const Achievement& a) {
        // Stays in place for a type that has no case below, so a new achievement still gets a
        // picture.
        const char* picture = "trophy";
        switch (a.achievementType) {
            case AchievementType::UseNitro: picture = "nitro"; break;
            case AchievementType::UnlockCar: picture = "lock"; break;
            case AchievementType::AirTime: picture = "star"; break;
            case AchievementType::FinishMission: picture = "trophy"; break;
            case AchievementType::WatchAds: picture = "video"; break;
            // The four upgrade achievements share one picture.
            case AchievementType::UpgradeSpeed: case AchievementType::UpgradeHandling: case AchievementType::UpgradeAccel:
            case AchievementType::UpgradeNitro: picture = "upgrade"; break;
            case AchievementType::CrashObstacles: picture = "box"; break;
            case AchievementType::CollectCoin: picture = "coin"; break;
            case AchievementType::RepairCar: picture = "wrench"; break;
        }
        return Picture(picture, {128.0f, 128.0f});
    };
}

// Registers four gallery shots, each with a name, its scene and a callback that writes progress
// and then opens the screen. The progress goes through PlayerPreb, and nothing here puts the old
// values back afterwards.
void AddDailyGalleryShots() {
    // Shows a popup through its UIAnim; a null panel or one without that component is skipped. The
    // callbacks copy this lambda because they run after this function has returned.
    auto show = [](engine::Component* panel) {
        if (panel)
            if (auto* a = panel->GetComponent<UIAnim>()) a->Show();
    };
    // Mid-week, so claimed, current and later days all show.
    Gallery::Add({"uIDailyRewardFirstWeek", "Garage", [show] {
                      PlayerPreb::SetDailyReward(3);
                      if (UIInstance* ui = UIInstance::Instance()) show(ui->uIDailyRewardFirstWeek.Get());
                  }});
    Gallery::Add({"uIDailyReward", "Garage", [show] {
                      PlayerPreb::SetDailyReward(1);
                      if (UIInstance* ui = UIInstance::Instance()) show(ui->uIDailyReward.Get());
                  }});
    // Goals part done: one claimable, one under way, one claimed; a combo already on the bar.
    Gallery::Add({"uIDailyHunt_goals", "Garage", [] {
                      // The time is set relative to now, 5 hours 12 minutes back, so the shot does
                      // not depend on the day it is taken.
                      PlayerPreb::SetTimeDailyGoal(DateText::Format(DateText::Now() - std::chrono::hours(5) - std::chrono::minutes(12)));
                      PlayerPreb::SetDaiLyGoals(0);
                      PlayerPreb::SetGoalComboDone(1);
                      PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::UpgradeCar), 1.0f);
                      PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::UseNitro), 2.0f);
                      // -1 cannot be a progress count; it is what puts this goal in the claimed
                      // state.
                      PlayerPreb::SetDailyGoal(static_cast<int>(GoalType::WatchAds), -1.0f);
                      UIDailyHunt::Open();
                  }});
    Gallery::Add({"uIDailyHunt_achievements", "Garage", [] {
                      PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::UseNitro), 7.0f);
                      PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::AirTime), 4.5f);
                      PlayerPreb::SetDailyAchievement(static_cast<int>(AchievementType::CollectCoin), 2.0f);
                      // This sets a level, unlike the three progress values above, so the shot
                      // also has a row far along its levels.
                      PlayerPreb::SetDailyAchievementLV(static_cast<int>(AchievementType::RepairCar), 11);
                      UIDailyHunt::Open();
                      // Runs after Open() and calls the same handler as the tab button, so the
                      // shot shows the state a player's click leads to.
                      if (UIInstance* ui = UIInstance::Instance())
                          if (UIDailyHunt* h = ui->uIDailyHunt.Get()) h->Click_Achievements();
                  }});
}

}  // namespace ScreenBuilders
