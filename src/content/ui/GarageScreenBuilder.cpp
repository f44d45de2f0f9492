// The garage screen (bike list, detail board, state buttons) and the customisation screen.
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "screens/BtnGirl.h"
#include "screens/ChildOption.h"
#include "screens/UICharacterStore.h"
#include "screens/CurrencyManager.h"
#include "screens/GaraManager.h"
#include "screens/UIDetailBoard.h"
#include "screens/UIGaraCustom.h"
#include "screens/UIGaraManager.h"
#include "screens/Panels.h"
#include "screens/UIInstance.h"
#include "screens/UISetting.h"
#include "screens/UISuggestCursor.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {

// The UIAnim goes on the same object that the screen builders below add their manager to. The
// click handlers rely on that: they fetch the manager from UIInstance and call
// GetComponent<UIAnim>() on it to show or hide the whole screen.
GameObject* PanelNode(const std::string& name, GameObject* parent, NavigationType navigation) {
    GameObject* go = engine::UiFactory::Stretched(name, parent);
    auto* anim = go->AddComponent<UIAnim>();
    anim->navigation = navigation;
    anim->animationIn = AnimType::FadeIn;
    anim->animationOut = AnimType::FadeOut;
    anim->positionStart = anim->positionOut = MovePosition::ParentPosition;
    anim->timeAnimationIn = 0.2f;
    anim->timeAnimationOut = 0.15f;
    return go;
}

// The bar hangs from the parent's top left corner, 40 units in and 24 down. The text is wrapped in
// bold tags here, so callers pass it plain.
engine::Text* Title(GameObject* parent, const std::string& text) {
    GameObject* holder = Anchor(engine::UiFactory::Node("titleBar", parent, {900.0f, 90.0f}), {0.0f, 1.0f});
    engine::RectTransform::Of(holder)->anchoredPosition = {40.0f, -24.0f};
    return Label("title", holder, "<b>" + text + "</b>", {900.0f, 90.0f}, {}, Size::kTitle, Palette::kText,
                 engine::TextAnchor::MiddleLeft);
}

// Builds the row of balances at the parent's top right corner. Without withKm the bar is narrower
// and txtKM is left unset, so code that writes the distance has to allow for that.
CurrencyManager* CurrencyBar(GameObject* parent, bool withKm) {
    GameObject* bar = Anchor(engine::UiFactory::Node("currencyManager", parent, {withKm ? 820.0f : 540.0f, 76.0f}),
                             {1.0f, 1.0f});
    engine::RectTransform::Of(bar)->anchoredPosition = {-30.0f, -30.0f};
    auto* cm = bar->AddComponent<CurrencyManager>();
    // Returns just the value text, the one part the CurrencyManager has to update. The background
    // takes no raycasts, so the pill's panel does not swallow taps meant for what lies behind it.
    auto pill = [&](const char* name, const char* icon, float x, engine::Color tint) {
        engine::Image* p = Panel(name, bar, {250.0f, 68.0f}, {x, 0.0f}, Palette::kPanel, 34.0f);
        p->raycastTarget = false;
        Icon("icon", p->gameObject(), icon, {58.0f, 58.0f}, {-92.0f, 0.0f});
        return Label("value", p->gameObject(), "0", {170.0f, 60.0f}, {24.0f, 0.0f}, Size::kButton, tint,
                     engine::TextAnchor::MiddleRight);
    };
    // Pills are 250 wide and stand 270 apart, and the last one ends flush with the bar: 285 + 125
    // is half of 820, and 145 + 125 is half of 540. With km the centres are -255, 15 and 285;
    // without it, -125 and 145. A change of pill or bar width has to be carried into these
    // numbers.
    const float right = withKm ? 285.0f : 145.0f;
    if (withKm) cm->txtKM = pill("km", "km", right - 540.0f, Palette::kText);
    cm->txtCoins = pill("coins", "coin", right - 270.0f, Palette::kGold);
    cm->txtGem = pill("gems", "gem", right, Palette::kGem);
    return cm;
}

namespace {

// How far right of the screen's centre the action row and the distance progress stand.
constexpr float kActionsRight = 170.0f;


// The position is written after the anchor, because it is an offset from that anchor: with {1,
// 0.5} a negative x moves the object inwards from the right edge.
void SetAnchor(GameObject* go, Vector2 a, Vector2 pos) {
    Anchor(go, a);
    engine::RectTransform::Of(go)->anchoredPosition = pos;
}

// A list cell named after its item: picture, tier letter, lock, equipped tick and frame.
ChildOption* MakeCell(GameObject* parent, const BaseItemData& item, Vector2 size, int columns, float gap) {
    // The cell's place in the grid comes from how many children the parent already has, so cells
    // must be created in display order and the parent should hold nothing else. In the garage (4
    // columns, 132 by 108, gap 10) the sixth cell has index 5: column 1, row 1, x = (1 - 1.5) *
    // 142 = -71 and y = -118. columns must not be zero.
    const int index = static_cast<int>(parent->children().size());
    const float x = (static_cast<float>(index % columns) - (static_cast<float>(columns) - 1.0f) * 0.5f) * (size.x + gap);
    const float y = -static_cast<float>(index / columns) * (size.y + gap);
    engine::Button* b = engine::UiFactory::ButtonNode("cell_" + std::to_string(item.id), parent, size, {x, y});
    // Anchor and pivot both sit at the top centre, so y = 0 puts the first row's upper edge on the
    // parent's upper edge and further rows grow downwards, whatever the parent's height.
    engine::RectTransform::Of(b->gameObject())->anchorMin = engine::RectTransform::Of(b->gameObject())->anchorMax = {0.5f, 1.0f};
    engine::RectTransform::Of(b->gameObject())->pivot = {0.5f, 1.0f};
    auto* img = b->GetComponent<engine::Image>();
    img->SetSprite(RoundRect(size, 16.0f));
    img->color = Palette::kPanelLight;
    GameObject* go = b->gameObject();
    auto* cell = go->AddComponent<ChildOption>();
    cell->button = b;
    // The outline is a full-size accent panel with a panel 10 units smaller on top, which leaves a
    // 5 unit rim visible on every side. Switching the outline object off removes both, and the
    // button's own background shows again.
    engine::Image* outline = Panel("outline", go, size, {}, Palette::kAccent, 16.0f);
    outline->raycastTarget = false;
    Panel("inner", outline->gameObject(), size - Vector2{10.0f, 10.0f}, {}, Palette::kPanelLight, 12.0f)->raycastTarget = false;
    cell->outline = outline->gameObject();
    // Pictures are square. A bike's is sized from the cell's width, about 113.5 for a 132 wide
    // cell; other items use the height, about 54.6 for an 88 high one.
    const Vector2 pic = item.itemType == ItemType::Car ? Vector2{size.x * 0.86f, size.x * 0.86f} : Vector2{size.y * 0.62f, size.y * 0.62f};
    // The slots lie on top of each other and start inactive, so a new cell has no item picture
    // until one of them is switched on. None takes raycasts, which leaves the click to the button
    // underneath.
    auto slot = [&](const char* name) {
        engine::Image* i = engine::UiFactory::ImageNode(name, go, pic, {0.0f, item.itemType == ItemType::Car ? -2.0f : 4.0f});
        i->raycastTarget = false;
        i->gameObject()->SetActive(false);
        return i;
    };
    cell->car = slot("car");
    cell->tire = slot("tire");
    cell->skin = slot("skin");
    cell->rim = slot("rim");
    cell->disbrake = slot("disbrake");
    cell->color = slot("color");
    cell->smoke = slot("smoke");
    // The cast is unchecked: an item whose itemType is Color must really be a ColorItemData, or
    // this reads memory that is not a colour.
    if (item.itemType == ItemType::Color) cell->color->color = static_cast<const ColorItemData&>(item).color;
    // The markers are placed from the cell's centre by half its size, one per corner: tier top
    // left, lock top right, tick bottom right and distance mark bottom left. They keep their
    // corners when a caller passes another cell size.
    cell->txtTier = Label("txtTier", go, "", {60.0f, 34.0f}, {-size.x * 0.5f + 32.0f, size.y * 0.5f - 20.0f}, Size::kSmall,
                          Palette::kGold);
    cell->locked = Icon("locked", go, "lock", {38.0f, 38.0f}, {size.x * 0.5f - 24.0f, size.y * 0.5f - 24.0f})->gameObject();
    cell->select = Icon("select", go, "check", {34.0f, 34.0f}, {size.x * 0.5f - 22.0f, -size.y * 0.5f + 22.0f})->gameObject();
    cell->enoughCondition =
        Icon("enoughCondition", go, "km", {34.0f, 34.0f}, {-size.x * 0.5f + 22.0f, -size.y * 0.5f + 22.0f}, Palette::kGreen)
            ->gameObject();
    // The listener keeps a Ref instead of the raw pointer and tests it on each click, so a click
    // does nothing once the Ref no longer yields a cell. The other listeners in these builders
    // follow the same pattern.
    engine::Ref<ChildOption> ref(cell);
    b->onClick.Add([ref] { if (ChildOption* c = ref.Get()) c->Click(); }, "ChildOption.Click");
    return cell;
}

// One line of the detail board for a single upgrade type. The row gets a pointer back to its
// board, and its widgets are stored in the ChildUpgrade, which handles the click on the buy
// button.
ChildUpgrade* UpgradeRow(GameObject* parent, UpgradeType type, const char* caption, float y, UIDetailBoard* board) {
    GameObject* row = engine::UiFactory::Node(std::string("upgrade") + game_types::Name(type), parent, {540.0f, 96.0f},
                                              {0.0f, y});
    auto* r = row->AddComponent<ChildUpgrade>();
    r->upgradeType = type;
    r->board = board;
    Label("caption", row, caption, {200.0f, 40.0f}, {-160.0f, 26.0f}, Size::kSmall, Palette::kTextDim,
          engine::TextAnchor::MiddleLeft);
    r->txtNumber = Label("txtNumber", row, "0", {110.0f, 40.0f}, {-40.0f, 26.0f}, Size::kBody, Palette::kText,
                         engine::TextAnchor::MiddleRight);
    r->txtUpgradeNumber = Label("txtUpgradeNumber", row, "", {110.0f, 40.0f}, {70.0f, 26.0f}, Size::kSmall,
                                Palette::kGreen, engine::TextAnchor::MiddleLeft);
    r->txtStage = Label("txtStage", row, "00", {70.0f, 40.0f}, {-235.0f, -14.0f}, Size::kSmall, Palette::kGold);
    engine::Image* track = Panel("track", row, {330.0f, 18.0f}, {-25.0f, -14.0f}, Palette::kTrack, 9.0f);
    track->raycastTarget = false;
    // Both bars have the track's full size and show their value through the fill amount, starting
    // at zero.
    auto bar = [&](const char* name, engine::Color c) {
        engine::Image* f = engine::UiFactory::ImageNode(name, track->gameObject(), {330.0f, 18.0f});
        f->SetSprite(RoundRect({330.0f, 18.0f}, 9.0f));
        f->type = engine::Image::Type::Filled;
        f->color = c;
        f->raycastTarget = false;
        f->SetFillAmount(0.0f);
        return f;
    };
    // fillPlus is created before fill, so it is drawn underneath and just the part reaching beyond
    // fill can be seen. With fill at 0.5 and fillPlus at 0.6, a tenth of the track shows in
    // translucent green. Swapping the two lines would lay the green over the whole bar.
    r->fillPlus = bar("fillPlus", {0.3f, 0.9f, 0.45f, 0.55f});
    r->fill = bar("fill", engine::Color::white());
    engine::Button* buy = Button("btnUpgrade", row, {128.0f, 64.0f}, {200.0f, -6.0f}, "", Palette::kGreen);
    r->btnUpgrade = buy->gameObject();
    // The coin and video icons share one spot on the button and both start active, so code that
    // updates the row has to leave just one of them on.
    r->coin = Icon("coin", buy->gameObject(), "coin", {34.0f, 34.0f}, {-40.0f, 0.0f})->gameObject();
    r->ads = Icon("ads", buy->gameObject(), "video", {38.0f, 38.0f}, {-40.0f, 0.0f})->gameObject();
    r->txtPrice = Label("txtPrice", buy->gameObject(), "", {86.0f, 50.0f}, {16.0f, 0.0f}, Size::kSmall);
    engine::Ref<ChildUpgrade> ref(r);
    buy->onClick.Add([ref] { if (ChildUpgrade* c = ref.Get()) c->ClickUpgrade(); }, "ChildUpgrade.ClickUpgrade");
    // Has the same size and position as the buy button and starts hidden. It is meant to stand in
    // for the button, so the two should not be shown together.
    engine::Image* max = Panel("max", row, {128.0f, 64.0f}, {200.0f, -6.0f}, Palette::kGold, 18.0f);
    Label("label", max->gameObject(), "<b>MAX</b>", {120.0f, 56.0f}, {}, Size::kButton, Palette::kNight);
    r->max = max->gameObject();
    max->gameObject()->SetActive(false);
    return r;
}

UIDetailBoard* DetailBoard(GameObject* parent) {
    engine::Image* panel = Panel("uiDetailBoard", parent, {600.0f, 640.0f});
    SetAnchor(panel->gameObject(), {1.0f, 0.5f}, {-30.0f, 10.0f});
    GameObject* go = panel->gameObject();
    auto* board = go->AddComponent<UIDetailBoard>();
    board->txtName = Label("txtName", go, "", {420.0f, 70.0f}, {-60.0f, 270.0f}, Size::kHeading, Palette::kText,
                           engine::TextAnchor::MiddleLeft);
    board->curTier = Icon("curTier", go, "tier_C", {96.0f, 96.0f}, {232.0f, 256.0f});
    // The pictures are stored by position alone, from C up to SS, so a new tier has to be inserted
    // at its rank and not simply appended.
    for (const char* t : {"tier_C", "tier_B", "tier_A", "tier_S", "tier_S+", "tier_SS"})
        board->tiers.push_back(Picture(t, {96.0f, 96.0f}));
    board->onStar = Picture("star_on", {44.0f, 44.0f});
    board->offStar = Picture("star_off", {44.0f, 44.0f});
    // Five stars, 50 units apart, with centres from -250 to -50. They start with the empty
    // picture; onStar and offStar have the same size, so swapping sprites does not shift the row.
    for (int i = 0; i < 5; ++i) {
        engine::Image* s = Icon("star_" + std::to_string(i), go, "star_off", {44.0f, 44.0f},
                                {-250.0f + 50.0f * static_cast<float>(i), 205.0f});
        board->stars.emplace_back(s);
    }
    const struct { UpgradeType t; const char* c; } rows[] = {
        {UpgradeType::Speed, "SPEED"}, {UpgradeType::Accel, "ACCELERATION"}, {UpgradeType::Handling, "HANDLING"},
        {UpgradeType::Nitro, "NITRO"}};
    // Rows are 96 high and step down by 112, which leaves 16 between them. The four centres are
    // 110, -2, -114 and -226, so the last row ends at -274, inside the panel's lower edge at -320.
    // A fifth row would not fit without changing these figures.
    float y = 110.0f;
    for (const auto& r : rows) {
        board->childUpgrades.emplace_back(UpgradeRow(go, r.t, r.c, y, board));
        y -= 112.0f;
    }
    return board;
}

}  // namespace

// Builds the garage under root and registers it in ui. Creation order matters: viewCar comes first
// and main after it, so the controls are drawn over the tap area and get the taps that land on
// them.
void BuildGarageScreen(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uiGara", root, NavigationType::Screen);
    auto* gara = screen->AddComponent<UIGaraManager>();
    ui.uiGara = gara;
    // The background catches the double tap that switches to free look.
    GameObject* view = engine::UiFactory::Stretched("viewCar", screen);
    // The image is fully transparent but has to be there, since it gives the empty area something
    // for a tap to hit.
    view->AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};
    view->AddComponent<UIViewCar>();

    // The garage's visible controls hang under this one node, apart from viewCar, so they can be
    // switched off together while the view goes on catching taps.
    GameObject* main = engine::UiFactory::Stretched("main", screen);
    gara->main = main;
    Title(main, "GARAGE");
    {
        engine::Button* settings = Button("btnSetting", main, {220.0f, 72.0f}, {}, "SETTINGS", Palette::kPanelLight, Size::kSmall);
        SetAnchor(settings->gameObject(), {0.0f, 1.0f}, {360.0f, -33.0f});
        engine::Ref<UIInstance> uiRef(&ui);
        // The garage is hidden before the settings are shown. Both are looked up through
        // UIInstance at click time, so this does not depend on the settings screen having been
        // built yet.
        settings->onClick.Add([uiRef] {
            UIInstance* u = uiRef.Get();
            if (!u) return;
            Panels::Hide(u->uiGara.Get());
            Panels::Show(u->uISetting.Get());
        }, "OpenSetting");
    }
    CurrencyBar(main);

    engine::Image* list = Panel("list", main, {600.0f, 700.0f});
    SetAnchor(list->gameObject(), {0.0f, 0.5f}, {30.0f, -10.0f});
    Label("caption", list->gameObject(), "BIKES", {540.0f, 50.0f}, {0.0f, 315.0f}, Size::kBody, Palette::kTextDim,
          engine::TextAnchor::MiddleLeft);
    // Its top edge is at -30 + 310 = 280, just below the caption, which ends at 290. The cells
    // hang down from there.
    GameObject* content = engine::UiFactory::Node("content", list->gameObject(), {560.0f, 620.0f}, {0.0f, -30.0f});
    gara->content = content;
    // A factory that the manager calls with a parent and an item. Four cells across need 4 * 132 +
    // 3 * 10 = 558 units and so just fit the 560 wide content node.
    gara->childOption = [](GameObject* parent, const BaseItemData& item) {
        return MakeCell(parent, item, {132.0f, 108.0f}, 4, 10.0f);
    };
    gara->uiDetailBoard = DetailBoard(main);

    // The state buttons in one row at the bottom, centred right of the bike list so the
    // corner under the list stays free for the native ad; hidden ones take no room.
    GameObject* actions = engine::UiFactory::Node("actions", main, {1100.0f, 130.0f});
    SetAnchor(actions, {0.5f, 0.0f}, {kActionsRight, 40.0f});
    auto* row = actions->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 24.0f;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    // The layout places the buttons but leaves their sizes alone, so RACE can stay larger than its
    // neighbours.
    row->childControlWidth = row->childControlHeight = false;
    // The shown buttons side by side, not spread over the row's width.
    row->childForceExpandWidth = false;
    engine::Ref<UIGaraManager> g(gara);
    // The listener copies the Ref and the method pointer, so it stays valid after this function
    // returns, although wire itself captures by reference. The button is handed back so that
    // creating, wiring and storing fit in one statement.
    auto wire = [&](engine::Button* b, void (UIGaraManager::*method)(), const char* label) {
        b->onClick.Add([g, method] { if (UIGaraManager* s = g.Get()) (s->*method)(); }, label);
        return b;
    };
    // IconButton hands back its caption text through the last argument. The pointers are therefore
    // null until the call has run, and have to be stored in gara after it.
    engine::Text* coinText = nullptr;
    engine::Text* gemText = nullptr;
    gara->btnCoin = wire(IconButton("btnCoin", actions, {300.0f, 110.0f}, {}, "coin", "0", Palette::kAccentDark, &coinText),
                         &UIGaraManager::ClickCoin, "ClickCoin");
    gara->txtCoin = coinText;
    gara->btnGems = wire(IconButton("btnGems", actions, {300.0f, 110.0f}, {}, "gem", "0", Palette::kBlue, &gemText),
                         &UIGaraManager::ClickGem, "ClickGem");
    gara->txtGems = gemText;
    gara->btnAds = wire(IconButton("btnAds", actions, {300.0f, 110.0f}, {}, "video", "FREE", Palette::kPurple),
                        &UIGaraManager::ClickAds, "ClickAds");
    gara->btnClaim = wire(Button("btnClaim", actions, {300.0f, 110.0f}, {}, "CLAIM", Palette::kGreen),
                          &UIGaraManager::ClickClaim, "ClickClaim");
    engine::Button* repair = wire(IconButton("repairCar", actions, {300.0f, 110.0f}, {}, "video", "REPAIR", Palette::kRed),
                          &UIGaraManager::ClickRepair, "ClickRepair");
    gara->repairCar = repair->gameObject();
    engine::Button* custom = wire(Button("btnCustom", actions, {320.0f, 110.0f}, {}, "CUSTOMISE", Palette::kBlue),
                          &UIGaraManager::ClickCustom, "ClickCustom");
    gara->btnCustom = custom->gameObject();
    engine::Ref<UIInstance> uiRef(&ui);
    // A second listener on the same button: ClickCustom is wired above, and this one swaps the
    // screens. The Ref is tested before it is dereferenced, since either screen may be absent.
    custom->onClick.Add([uiRef] {
        UIInstance* u = uiRef.Get();
        if (!u) return;
        if (auto* a = u->uiGara.Get() ? u->uiGara->GetComponent<UIAnim>() : nullptr) a->Hide();
        if (auto* c = u->uiGaraCustom.Get())
            if (auto* a = c->GetComponent<UIAnim>()) a->Show();
    }, "open customisation");
    gara->btnRace = wire(Button("btnRace", actions, {340.0f, 120.0f}, {}, "RACE", Palette::kAccent, Size::kHeading),
                         &UIGaraManager::ClickRace, "ClickRace");

    // Distance progress towards a bike's km price, above the buttons.
    GameObject* progress = engine::UiFactory::Node("unlockCondition", main, {700.0f, 80.0f});
    SetAnchor(progress, {0.5f, 0.0f}, {kActionsRight, 190.0f});
    gara->unlockCondition = progress;
    gara->txtKm = Label("txtKm", progress, "", {700.0f, 40.0f}, {0.0f, 22.0f}, Size::kBody);
    engine::Image* track = Panel("fill", progress, {600.0f, 24.0f}, {0.0f, -20.0f}, Palette::kTrack, 12.0f);
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    // The slider serves as a progress bar only, so the player must not be able to drag it.
    slider->interactable = false;
    GameObject* fillArea = engine::UiFactory::Stretched("fillArea", track->gameObject());
    auto* fillImg = fillArea->AddComponent<engine::Image>();
    // Both fill pictures are kept on the manager so the bar can change colour without fetching
    // them again; it starts out blue.
    gara->yellow = Picture("fill_yellow", {256.0f, 32.0f});
    gara->blue = Picture("fill_blue", {256.0f, 32.0f});
    fillImg->SetSprite(gara->blue);
    fillImg->raycastTarget = false;
    slider->fillRect = engine::RectTransform::Of(fillArea);
    gara->fill = slider;
    gara->fillKm = fillImg;
    progress->SetActive(false);

    // The rider store, top left under the title.
    engine::Button* store = Button("btnCharacter", main, {260.0f, 76.0f}, {}, "RIDER", Palette::kPanelLight, Size::kBody);
    SetAnchor(store->gameObject(), {0.0f, 1.0f}, {660.0f, -34.0f});
    engine::Button* gems = IconButton("btnFreeGems", main, {230.0f, 76.0f}, {}, "gem", "+30", Palette::kPurple);
    SetAnchor(gems->gameObject(), {1.0f, 1.0f}, {-30.0f, -120.0f});
    wire(gems, &UIGaraManager::GetFreeGemsAds, "GetFreeGemsAds");
    gara->btnGirl = GirlButton(main, {0.0f, 1.0f}, {660.0f, -128.0f});
    store->onClick.Add([uiRef] {
        UIInstance* u = uiRef.Get();
        if (!u) return;
        if (auto* a = u->uiGara.Get() ? u->uiGara->GetComponent<UIAnim>() : nullptr) a->Hide();
        if (auto* c = u->uICharacterStore.Get())
            if (auto* a = c->GetComponent<UIAnim>()) a->Show();
    }, "open rider store");
    // The buttons that depend on the selected bike's state start hidden, which leaves CUSTOMISE
    // and RACE in the row. A new state button has to be added to this list too, or it shows from
    // the start.
    for (GameObject* b : {gara->btnCoin->gameObject(), gara->btnGems->gameObject(), gara->btnAds->gameObject(),
                          gara->btnClaim->gameObject(), gara->repairCar.Get()})
        b->SetActive(false);
}

// Gives builders in other source files access to MakeCell, which is local to this one.
ChildOption* OptionCell(GameObject* parent, const BaseItemData& item, Vector2 size, int columns, float gap) {
    return MakeCell(parent, item, size, columns, gap);
}

// Builds the customisation screen: part tabs, the default item with the list of alternatives below
// it, and a row of state buttons. As in the garage, the manager fills the list later through the
// childOption factory.
void BuildCustomScreen(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uiGaraCustom", root, NavigationType::Screen);
    auto* custom = screen->AddComponent<UIGaraCustom>();
    ui.uiGaraCustom = custom;
    Title(screen, "CUSTOMISE");
    CurrencyBar(screen, false);
    engine::Image* panel = Panel("parts", screen, {620.0f, 760.0f});
    SetAnchor(panel->gameObject(), {0.0f, 0.5f}, {30.0f, -40.0f});
    GameObject* p = panel->gameObject();
    // Tabs across the panel's top.
    const struct { ItemType t; const char* icon; } kinds[] = {{ItemType::Skin, "skin"}, {ItemType::Color, "paint"},
                                                             {ItemType::Tire, "tire"}, {ItemType::Rim, "rim"},
                                                             {ItemType::DishBrake, "disc"}, {ItemType::Smoke, "smoke"}};
    // Six tabs, 92 wide and 100 apart, have centres from -250 to 250. The outer edges reach 296,
    // inside the panel's half width of 310, so a seventh tab needs a new spacing.
    float x = -250.0f;
    engine::Ref<UIGaraCustom> ref(custom);
    for (const auto& k : kinds) {
        engine::Button* b = Button("tab" + game_types::Name(k.t), p, {92.0f, 92.0f}, {x, 320.0f}, "", Palette::kPanelLight);
        auto* tab = b->gameObject()->AddComponent<btnCustomOption>();
        tab->itemType = k.t;
        tab->bg = b->GetComponent<engine::Image>();
        tab->colourOn = Palette::kAccent;
        tab->colourOff = Palette::kPanelLight;
        tab->screen = custom;
        Icon("icon", b->gameObject(), k.icon, {64.0f, 64.0f});
        // Declared inside the loop, so each listener captures the Ref of its own tab.
        engine::Ref<btnCustomOption> t(tab);
        b->onClick.Add([t] { if (btnCustomOption* o = t.Get()) o->Click(); }, "btnCustomOption.Click");
        custom->btnCustomOptions.emplace_back(tab);
        x += 100.0f;
    }
    Label("defaultCaption", p, "DEFAULT", {200.0f, 40.0f}, {-40.0f, 210.0f}, Size::kSmall, Palette::kTextDim,
          engine::TextAnchor::MiddleLeft);
    // The node's name matters: the factory below compares the parent's name with "defaultChild" to
    // lay out this single cell differently.
    GameObject* def = engine::UiFactory::Node("defaultChild", p, {104.0f, 88.0f}, {-230.0f, 210.0f});
    custom->defaultChild = def;
    GameObject* content = engine::UiFactory::Node("content", p, {560.0f, 400.0f}, {0.0f, 148.0f});
    // With the pivot at the top, y = 148 is the list's upper edge. The default cell above it ends
    // at 210 - 44 = 166, which leaves 18 units between them.
    engine::RectTransform::Of(content)->pivot = {0.5f, 1.0f};
    custom->content = content;
    custom->childOption = [](GameObject* parent, const BaseItemData& item) {
        const bool isDefault = parent->name() == "defaultChild";
        // Five across, so the longest list (twenty colours) fits the panel in four rows.
        ChildOption* c = MakeCell(parent, item, {104.0f, 88.0f}, isDefault ? 1 : 5, 8.0f);
        // MakeCell places by child count, so if the holder still had an earlier cell, the new one
        // would land a row lower, at y = -96. Resetting the position keeps it in its place.
        if (isDefault) engine::RectTransform::Of(c->gameObject())->anchoredPosition = {0.0f, 0.0f};
        return c;
    };
    GameObject* actions = engine::UiFactory::Node("actions", screen, {1000.0f, 120.0f});
    SetAnchor(actions, {0.5f, 0.0f}, {160.0f, 40.0f});
    auto* row = actions->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 24.0f;
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->childControlWidth = row->childControlHeight = false;
    // Unlike its namesake in the garage builder, this returns the object and not the button,
    // because UIGaraCustom is given objects to switch on and off.
    auto wire = [&](engine::Button* b, void (UIGaraCustom::*m)(), const char* label) {
        b->onClick.Add([ref, m] { if (UIGaraCustom* s = ref.Get()) (s->*m)(); }, label);
        return b->gameObject();
    };
    engine::Text* coinText = nullptr;
    engine::Text* gemText = nullptr;
    custom->btnCoin = wire(IconButton("btnCoin", actions, {280.0f, 110.0f}, {}, "coin", "0", Palette::kAccentDark, &coinText),
                           &UIGaraCustom::ClickCoin, "ClickCoin");
    custom->txtPrice = coinText;
    custom->btnGems = wire(IconButton("btnGems", actions, {280.0f, 110.0f}, {}, "gem", "0", Palette::kBlue, &gemText),
                           &UIGaraCustom::ClickGem, "ClickGem");
    custom->txtGem = gemText;
    custom->btnAds = wire(IconButton("btnAds", actions, {280.0f, 110.0f}, {}, "video", "FREE", Palette::kPurple),
                          &UIGaraCustom::ClickAds, "ClickAds");
    custom->btnDone = wire(Button("btnDone", actions, {280.0f, 110.0f}, {}, "EQUIP", Palette::kGreen),
                           &UIGaraCustom::ClickDone, "ClickDone");
    // A plain panel and not a button: it states that the part is equipped and has no click to
    // handle.
    engine::Image* doned = Panel("btnDoned", actions, {280.0f, 110.0f}, {}, Palette::kPanelLight, 22.0f);
    Label("label", doned->gameObject(), "<b>EQUIPPED</b>", {260.0f, 100.0f}, {}, Size::kButton, Palette::kGreen);
    custom->btnDoned = doned->gameObject();
    engine::Button* back = Button("btnBack", screen, {200.0f, 80.0f}, {}, "BACK", Palette::kPanelLight, Size::kBody);
    SetAnchor(back->gameObject(), {1.0f, 0.0f}, {-30.0f, 40.0f});
    wire(back, &UIGaraCustom::ClickBack, "ClickBack");
    engine::Ref<UIInstance> uiRef(&ui);
    // Works next to ClickBack, which is wired to the same button just above, and does the reverse
    // of the swap made by the garage's CUSTOMISE button.
    back->onClick.Add([uiRef] {
        UIInstance* u = uiRef.Get();
        if (!u) return;
        if (auto* c = u->uiGaraCustom.Get())
            if (auto* a = c->GetComponent<UIAnim>()) a->Hide();
        if (auto* g = u->uiGara.Get())
            if (auto* a = g->GetComponent<UIAnim>()) a->Show();
    }, "back to the garage");
    // The whole row starts empty, and its buttons appear once they are switched on for a chosen
    // part. BACK stands outside the row and stays visible, so the player can leave the screen at
    // any time.
    for (auto* g : {custom->btnCoin.Get(), custom->btnGems.Get(), custom->btnAds.Get(), custom->btnDone.Get(),
                    custom->btnDoned.Get()})
        g->SetActive(false);
}

}  // namespace ScreenBuilders
