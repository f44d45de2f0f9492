// The pause screen with its distance achievements, the settings screen and the rate popup of the
// UI root, and the HUD's distance-achievement banner.
#include <string>

#include "content/BikeTemplates.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "screens/AchievementAnim.h"
#include "screens/AnimCollect.h"
#include "screens/Panels.h"
#include "screens/UIInstance.h"
#include "screens/UIPause.h"
#include "screens/UIRate.h"
#include "screens/UISetting.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

// The anchor is set first and the offset last, so `pos` is measured from the new anchor whatever
// the anchor call does to the position. With {0, 0.5} and {40, -40} the object sits 40 in from the
// parent's left edge and 40 below its middle. Callers that need a centred pivot set it afterwards.
void Place(GameObject* go, Vector2 anchor, Vector2 pos) {
    Anchor(go, anchor);
    engine::RectTransform::Of(go)->anchoredPosition = pos;
}

// What the editor wired to a button before its handler: hide this panel.
void HideFirst(engine::Button* b, engine::Component* panel) {
    // The handler keeps a Ref and resolves it at each click instead of holding on to the raw
    // pointer from build time.
    engine::Ref<engine::Component> ref(panel);
    b->onClick.Add([ref] { Panels::Hide(ref.Get()); }, "UIAnim.Hide");
}

// A bar with a fill that follows the value; the player drags it only when `interactive`.
engine::Slider* SliderBar(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos,
                          engine::Color fillColour, bool interactive, engine::Color trackColour = Palette::kTrack) {
    // Half the height as corner radius gives the bar round ends: a 30 high bar gets a radius of
    // 15.
    engine::Image* track = Panel(name, parent, size, pos, trackColour, size.y * 0.5f);
    // A display bar lets touches pass through; a draggable one needs them, because the Slider sits
    // on the track itself.
    track->raycastTarget = interactive;
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->interactable = interactive;
    GameObject* fill = engine::UiFactory::Stretched("fill", track->gameObject());
    auto* img = fill->AddComponent<engine::Image>();
    img->SetSprite(RoundRect(size, size.y * 0.5f));
    img->color = fillColour;
    // Touches on the filled part must reach the track that carries the Slider, so the fill takes
    // none.
    img->raycastTarget = false;
    slider->fillRect = engine::RectTransform::Of(fill);
    if (interactive) {
        // The knob is a child of the fill and anchored to its right end, so it travels with the
        // value without code of its own. It is 1.7 times the bar's height: 57.8 across on a 34
        // high bar.
        engine::Image* knob = Icon("handle", fill, "circle", {size.y * 1.7f, size.y * 1.7f});
        Place(knob->gameObject(), {1.0f, 0.5f}, {0.0f, 0.0f});
        // Set after Place, so that the knob's middle, not its edge, lies on the end of the fill.
        engine::RectTransform::Of(knob->gameObject())->pivot = {0.5f, 0.5f};
    }
    // Starts the bar empty without raising onValueChanged. The real value has to be set by the
    // screen that owns the bar.
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

// The coin, gem and bike icons with their texts, centred at `at`.
struct RewardIcons {
    // The texts are children of their icons, and `tier` is a child of `car`, so switching an
    // icon's object off takes its text, and for the bike its tier badge, along with it.
    engine::Image *coin, *gem, *car, *tier;
    engine::Text *txtCoin, *txtGem, *txtCar;
};
// The three icons are stacked on the same spot and none is hidden here, so the layout reads
// properly with one of them shown at a time; choosing which is left to the component that receives
// them.
RewardIcons Rewards(GameObject* parent, Vector2 at, float side, int fontSize, bool textBelow) {
    RewardIcons r{};
    // Below the icon, or on its right starting just past it (the bike picture is wider).
    auto textAt = [&](float iconWidth, float width) {
        // Offsets count from the icon's centre. Below a 136 icon the text is at y -68 - 26 = -94.
        // Beside a 60 icon a 220 wide text is centred at 30 + 14 + 110 = 154, so its left edge is
        // at 44, which is 14 past the icon. For the 90 wide bike it is 45 + 14 + 150 = 209, with
        // the edge at 59.
        return textBelow ? Vector2{0.0f, -side * 0.5f - 26.0f} : Vector2{iconWidth * 0.5f + 14.0f + width * 0.5f, 0.0f};
    };
    const auto align = textBelow ? engine::TextAnchor::MiddleCenter : engine::TextAnchor::MiddleLeft;
    r.coin = Icon("coin", parent, "coin", {side, side}, at);
    r.txtCoin = Label("txtCoin", r.coin->gameObject(), "", {220.0f, 50.0f}, textAt(side, 220.0f), fontSize, Palette::kGold, align);
    r.gem = Icon("diamon", parent, "gem", {side, side}, at);
    r.txtGem = Label("txtGem", r.gem->gameObject(), "", {220.0f, 50.0f}, textAt(side, 220.0f), fontSize, Palette::kGem, align);
    r.car = Icon("car", parent, "bike_FF8A1F", {side * 1.5f, side}, at);
    // 0.75 of `side` is half the bike picture's width, so the badge is centred on its right edge,
    // a little below the top corner.
    r.tier = Icon("tier", r.car->gameObject(), "tier_C", {side * 0.45f, side * 0.45f}, {side * 0.75f, side * 0.4f});
    r.txtCar = Label("txtCar", r.car->gameObject(), "", {300.0f, 50.0f}, textAt(side * 1.5f, 300.0f), fontSize, Palette::kText, align);
    return r;
}

// `rewardCard` may be null, when the root has no reward card; it is just handed on to the main
// achievement.
void BuildPause(GameObject* root, UIInstance& ui, AnimCollect* rewardCard) {
    GameObject* screen = PanelNode("uIPause", root, NavigationType::Popup);
    auto* pause = screen->AddComponent<UIPause>();
    ui.uIPause = pause;
    Backdrop(screen);
    Title(screen, "PAUSED");

    // The buttons slide in from the right into this column.
    GameObject* column = engine::UiFactory::Node("buttons", screen, {430.0f, 540.0f});
    Place(column, {0.0f, 0.5f}, {40.0f, -40.0f});
    // The four buttons are built on one spot at the top of the column. Nothing here spaces them
    // out, so their rows must be set at run time through the references kept in `pause`.
    auto button = [&](const char* name, const char* caption, engine::Color colour) {
        engine::Button* b = Button(name, column, {360.0f, 104.0f}, {}, caption, colour);
        Place(b->gameObject(), {0.0f, 1.0f}, {UIPause::kButtonEndX, 0.0f});
        // Makes kButtonEndX the x of the button's centre, counted from the column's left edge. It
        // comes after Place, so the anchoring cannot replace this pivot.
        engine::RectTransform::Of(b->gameObject())->pivot = {0.5f, 0.5f};
        return b;
    };
    engine::Button* leave = button("btnLeaveMission", "FREE RIDE", Palette::kBlue);
    // HideFirst has to come before Wire on each button, because listeners are added in call order
    // and the panel should be hidden before the handler acts.
    HideFirst(leave, pause);
    Wire(leave, pause, &UIPause::ClickLeaveMission, "ClickLeaveMission");
    pause->btnLeaveMission = leave->gameObject();
    engine::Button* setting = button("btnSetting", "SETTINGS", Palette::kPanelLight);
    HideFirst(setting, pause);
    engine::Ref<UIInstance> uiRef(&ui);
    // The settings screen is looked up at the click, not now: BuildSettings runs after this
    // function, so `uISetting` is not filled in yet. This button has no UIPause handler; it just
    // swaps the two panels.
    setting->onClick.Add([uiRef] { if (UIInstance* u = uiRef.Get()) Panels::Show(u->uISetting.Get()); }, "UIAnim.Show");
    pause->btnSetting = engine::RectTransform::Of(setting->gameObject());
    engine::Button* garage = button("btnGarage", "GARAGE", Palette::kPanelLight);
    HideFirst(garage, pause);
    Wire(garage, pause, &UIPause::ClickGara, "ClickGara");
    pause->btnGarage = engine::RectTransform::Of(garage->gameObject());
    engine::Button* cont = button("btnContinue", "CONTINUE", Palette::kAccent);
    HideFirst(cont, pause);
    Wire(cont, pause, &UIPause::ClickContinue, "ClickContinue");
    pause->btnContinue = engine::RectTransform::Of(cont->gameObject());

    engine::Image* board = Panel("board", screen, {1300.0f, 900.0f}, {250.0f, -40.0f});
    GameObject* b = board->gameObject();
    pause->txtDisProgress = Label("txtDisProgress", b, "DISTANCE PROGRESS: 0.00KM", {1220.0f, 70.0f}, {0.0f, 395.0f},
                                  Size::kHeading, Palette::kAccent, engine::TextAnchor::MiddleLeft);

    // The achievement to claim next.
    engine::Image* mainCard = Panel("mainAchievement", b, {640.0f, 450.0f}, {-300.0f, 130.0f}, Palette::kPanelLight);
    GameObject* m = mainCard->gameObject();
    auto* card = m->AddComponent<MainAchievement>();
    pause->mainAchievement = card;
    card->animCollect = rewardCard;
    card->txtDes = Label("txtDes", m, "", {600.0f, 56.0f}, {0.0f, 180.0f}, Size::kHeading);
    RewardIcons r = Rewards(m, {0.0f, 62.0f}, 136.0f, Size::kHeading, true);
    card->coin = r.coin, card->diamon = r.gem, card->car = r.car, card->tier = r.tier;
    card->txtCoin = r.txtCoin, card->txtGem = r.txtGem, card->txtCar = r.txtCar;
    // The fill is tinted white, which leaves a sprite's own colours unchanged. The two pictures
    // below have the bar's exact size, so either fits as its fill; `green` holds the one named
    // fill_blue.
    card->fill = SliderBar("fill", m, {540.0f, 30.0f}, {0.0f, -92.0f}, engine::Color::white(), false, Palette::kNight);
    card->green = Picture("fill_blue", {540.0f, 30.0f});
    card->yellow = Picture("fill_yellow", {540.0f, 30.0f});
    card->txtDis = Label("txtDis", m, "", {540.0f, 40.0f}, {0.0f, -126.0f}, Size::kBody, Palette::kTextDim);
    engine::Button* claim = Button("btnclaim", m, {300.0f, 72.0f}, {0.0f, -181.0f}, "CLAIM", Palette::kGreen);
    Wire(claim, card, &MainAchievement::ClickClaimAchievement, "ClickClaimAchievement");
    card->btnclaim = claim->gameObject();
    // Has the same rectangle as the claim button, so one of the two should be on at a time. It is
    // a plain notice: not interactable and wired to nothing.
    engine::Button* claimOff = Button("btnclaimOff", m, {300.0f, 72.0f}, {0.0f, -181.0f}, "RIDE ON", Palette::kDisabled);
    claimOff->interactable = false;
    card->btnclaimOff = claimOff->gameObject();

    // The totals.
    engine::Image* stats = Panel("stats", b, {560.0f, 450.0f}, {330.0f, 130.0f}, Palette::kPanelLight);
    auto line = [&](const char* name, float y) {
        return Label(name, stats->gameObject(), "", {500.0f, 60.0f}, {0.0f, y}, Size::kBody, Palette::kText,
                     engine::TextAnchor::MiddleLeft);
    };
    pause->txtDistance = line("txtDistance", 150.0f);
    pause->txtCarCollection = line("txtCarCollection", 50.0f);
    pause->txtgoldCollect = line("txtgoldCollect", -50.0f);
    pause->txtChallengesComplete = line("txtChallengesComplete", -150.0f);
    // The rules lie halfway between the four lines, which are 100 apart from 150 down to -150.
    for (float y : {100.0f, 0.0f, -100.0f})
        Panel("rule", stats->gameObject(), {500.0f, 2.0f}, {0.0f, y}, Palette::kTrack, 1.0f)->raycastTarget = false;

    // The next achievements to reach.
    GameObject* rows = engine::UiFactory::Node("verticalLayout", b, {1240.0f, 300.0f}, {0.0f, -280.0f});
    pause->verticalLayout = rows;
    Label("caption", rows, "NEXT REWARDS", {600.0f, 36.0f}, {-320.0f, 152.0f}, Size::kSmall, Palette::kTextDim,
          engine::TextAnchor::MiddleLeft);
    // The row centres are 92, -2 and -96: a step of 94 for 84 high rows leaves gaps of 10. The
    // object names and the order in `childAchievements` both follow `i`, top row first.
    for (int i = 0; i < 3; ++i) {
        engine::Image* rowImg = Panel(std::to_string(i), rows, {1240.0f, 84.0f}, {0.0f, 92.0f - 94.0f * i}, Palette::kPanelLight);
        GameObject* row = rowImg->gameObject();
        auto* child = row->AddComponent<ChildAchievement>();
        child->txtDes = Label("txtDes", row, "", {260.0f, 60.0f}, {-470.0f, 0.0f}, Size::kBody, Palette::kText,
                              engine::TextAnchor::MiddleLeft);
        RewardIcons ri = Rewards(row, {-270.0f, 0.0f}, 60.0f, Size::kBody, false);
        child->coin = ri.coin, child->diamon = ri.gem, child->imgCar = ri.car, child->tier = ri.tier;
        // `car` and `imgCar` refer to the same bike icon, once as the object to switch and once as
        // the image to fill.
        child->car = ri.car->gameObject();
        child->txtCoin = ri.txtCoin, child->txtGem = ri.txtGem, child->txtCar = ri.txtCar;
        child->fill = SliderBar("fill", row, {330.0f, 22.0f}, {250.0f, 0.0f}, Palette::kBlue, false, Palette::kNight);
        child->txtDis = Label("txtDis", row, "", {190.0f, 60.0f}, {510.0f, 0.0f}, Size::kSmall, Palette::kTextDim,
                              engine::TextAnchor::MiddleRight);
        pause->childAchievements.emplace_back(child);
    }
}

// Builds the controls and registers them with UISetting, but selects nothing: sliders stand at 0
// and each choice is unmarked until the saved state is applied elsewhere.
void BuildSettings(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uISetting", root, NavigationType::Popup);
    auto* settings = screen->AddComponent<UISetting>();
    ui.uISetting = settings;
    Backdrop(screen);
    engine::Image* cardImg = Panel("card", screen, {1160.0f, 780.0f});
    GameObject* card = cardImg->gameObject();
    Label("title", card, "<b>SETTINGS</b>", {1000.0f, 90.0f}, {0.0f, 320.0f}, Size::kTitle);
    auto caption = [&](const char* name, const char* text, float y) {
        Label(name, card, text, {260.0f, 60.0f}, {-400.0f, y}, Size::kButton, Palette::kTextDim,
              engine::TextAnchor::MiddleLeft);
    };
    caption("captionSound", "SOUND", 200.0f);
    settings->sound = SliderBar("sound", card, {660.0f, 34.0f}, {150.0f, 200.0f}, Palette::kAccent, true);
    // Subscribed after SliderBar has set its starting 0, so building the screen does not report a
    // volume of 0.
    settings->sound->onValueChanged.Subscribe(settings, &UISetting::ChangeSound);
    caption("captionMusic", "MUSIC", 100.0f);
    settings->music = SliderBar("music", card, {660.0f, 34.0f}, {150.0f, 100.0f}, Palette::kAccent, true);
    settings->music->onValueChanged.Subscribe(settings, &UISetting::ChangeMusic);

    // Makes one choice of a row. The centres are -135, 55, 245 and 435, so 176 wide buttons stand
    // 14 apart. The returned box is the selection mark: a transparent holder whose tick and
    // underline go on and off together.
    auto cell = [&](GameObject* parent, const std::string& name, const char* text, int i, float y) {
        engine::Button* btn = Button(name, parent, {176.0f, 84.0f}, {-135.0f + 190.0f * i, y}, text, Palette::kPanelLight,
                                     Size::kSmall);
        engine::Image* box = Panel("box", btn->gameObject(), {176.0f, 84.0f}, {}, {0.0f, 0.0f, 0.0f, 0.0f});
        // The box covers the whole button and would otherwise take its touches.
        box->raycastTarget = false;
        Icon("tick", box->gameObject(), "check", {40.0f, 40.0f}, {70.0f, 30.0f});
        Panel("line", box->gameObject(), {140.0f, 8.0f}, {0.0f, -36.0f}, Palette::kAccent, 4.0f)->raycastTarget = false;
        box->gameObject()->SetActive(false);
        return std::pair{btn, box->gameObject()};
    };
    caption("captionQuality", "GRAPHICS", -20.0f);
    // The holder is centred on the card, so the y given to `cell` is also the card's y and lines
    // up with the caption's.
    GameObject* qualities = engine::UiFactory::Node("childQualities", card, {800.0f, 90.0f}, {0.0f, 0.0f});
    const char* qualityNames[] = {"LOW", "MEDIUM", "HIGH", "ULTRA"};
    for (int i = 0; i < 4; ++i) {
        auto [btn, box] = cell(qualities, std::to_string(i + 1), qualityNames[i], i, -20.0f);
        auto* q = btn->gameObject()->AddComponent<ChildQuality>();
        // Qualities count from 1, so LOW is 1 and ULTRA is 4, while the controls below count from
        // 0. The captions must stay in the order of the enum values.
        q->qualityType = static_cast<QualityType>(i + 1);
        q->box = box;
        Wire(btn, q, &ChildQuality::Click, "ChildQuality.Click");
        settings->childQualities.emplace_back(q);
    }
    caption("captionControls", "CONTROLS", -140.0f);
    GameObject* controls = engine::UiFactory::Node("btnChildControls", card, {800.0f, 90.0f}, {0.0f, 0.0f});
    const char* controlNames[] = {"TOUCH", "TILT", "WHEEL", "JOYSTICK"};
    for (int i = 0; i < 4; ++i) {
        auto [btn, box] = cell(controls, std::to_string(i), controlNames[i], i, -140.0f);
        auto* c = btn->gameObject()->AddComponent<BtnChildControl>();
        c->mobileController = static_cast<engine::MobileController>(i);
        c->box = box;
        Wire(btn, c, &BtnChildControl::Click, "BtnChildControl.Click");
        settings->btnChildControls.emplace_back(c);
    }
    engine::Button* back = Button("btnBack", card, {320.0f, 100.0f}, {0.0f, -295.0f}, "BACK", Palette::kAccent);
    HideFirst(back, settings);
    Wire(back, settings, &UISetting::ClickBack, "ClickBack");
}

// Unlike the pause and settings buttons, these two get no HideFirst, so closing the popup is up to
// the UIRate handlers. The stars are pictures, not buttons.
void BuildRate(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uIRate", root, NavigationType::Popup);
    auto* rate = screen->AddComponent<UIRate>();
    ui.uIRate = rate;
    Backdrop(screen);
    engine::Image* cardImg = Panel("card", screen, {920.0f, 600.0f});
    GameObject* card = cardImg->gameObject();
    Label("title", card, "<b>ENJOYING MOTO METRO?</b>", {860.0f, 90.0f}, {0.0f, 210.0f}, Size::kHeading);
    for (int i = 0; i < 5; ++i) Icon("star_" + std::to_string(i), card, "star", {96.0f, 96.0f}, {-220.0f + 110.0f * i, 90.0f}, Palette::kGold);
    Label("mess", card, "Tell us with five stars on the store.", {820.0f, 70.0f}, {0.0f, -20.0f}, Size::kBody,
          Palette::kTextDim);
    Wire(Button("btnRate", card, {380.0f, 110.0f}, {0.0f, -170.0f}, "RATE 5 STARS", Palette::kAccent), rate,
         &UIRate::SubmitRate, "SubmitRate");
    Wire(Button("btnClose", card, {90.0f, 90.0f}, {400.0f, 240.0f}, "X", Palette::kPanelLight), rate,
         &UIRate::CloseRateButton, "CloseRateButton");
}

}  // namespace

// The reward card must already be under `root` when this runs; otherwise the pause screen gets
// none and nothing is brought to the front.
void BuildPauseScreens(GameObject* root, UIInstance& ui) {
    AchievementLooks::avatarOf = [](const AchievementData& a) { return BikeThumb(BikePaint(a.value)); };
    // An achievement without a tier gets an empty sprite instead of a picture lookup with an empty
    // name.
    AchievementLooks::tierOf = [](const AchievementData& a) { return a.tier.empty() ? engine::Sprite{} : Picture(a.tier); };
    // Under the reward card, which shows over the pause screen when a reward is claimed.
    GameObject* cardObj = root->FindChild("animCollect");
    BuildPause(root, ui, cardObj ? cardObj->GetComponent<AnimCollect>() : nullptr);
    BuildSettings(root, ui);
    BuildRate(root, ui);
    // Later siblings draw on top, and the three screens were just added after the card, so it has
    // to be moved behind them in the list to show over them.
    if (cardObj) cardObj->transform().SetAsLastSibling();
}

// The whole banner is one button with a fully transparent face; the visible pieces are its
// children. It is returned switched off, and the caller keeps the pointer.
AchievementAnim* BuildAchievementBanner(GameObject* hudGroup) {
    engine::Button* button = Button("achievementAnim", hudGroup, {640.0f, 130.0f}, {}, "", {0.0f, 0.0f, 0.0f, 0.0f});
    GameObject* go = button->gameObject();
    Place(go, {0.5f, 1.0f}, {0.0f, -215.0f});
    auto* banner = go->AddComponent<AchievementAnim>();
    Panel("bg", go, {520.0f, 120.0f}, {}, Palette::kPanel, 60.0f)->raycastTarget = false;
    banner->coin = Icon("coin", go, "coin", {96.0f, 96.0f});
    banner->gem = Icon("gem", go, "gem", {96.0f, 96.0f});
    banner->car = Icon("car", go, "bike_FF8A1F", {150.0f, 100.0f});
    Label("label", go, "<b>REWARD!</b>", {300.0f, 40.0f}, {0.0f, -82.0f}, Size::kSmall, Palette::kGold);
    // The two halves are 260 wide and centred at -130 and 130, so they meet in the middle and
    // cover the 520 wide background. Being added after the icons, they hide them until moved
    // apart.
    auto bar = [&](const char* name, float x) {
        engine::Image* img = Panel(name, go, {260.0f, 118.0f}, {x, 1.0f}, engine::Color::white(), 50.0f);
        img->raycastTarget = false;
        return img->rectTransform();
    };
    banner->leftBA = bar("leftBA", -130.0f);
    banner->rightBA = bar("rightBA", 130.0f);
    auto arrow = [&](const char* name, const char* glyph, float x) {
        return Label(name, go, glyph, {60.0f, 90.0f}, {x, 1.0f}, Size::kTitle, Palette::kAccent)->rectTransform();
    };
    banner->leftA = arrow("leftA", "<", -190.0f);
    banner->rightA = arrow("rightA", ">", 190.0f);
    Wire(button, banner, &AchievementAnim::ClickClaim, "ClickClaim");
    go->SetActive(false);
    return banner;
}

}  // namespace ScreenBuilders
