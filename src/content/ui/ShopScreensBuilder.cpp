// The rider outfit store, the first-run screens and the shared widgets of the UI root.
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "content/NativeAdTemplates.h"
#include "data/GameDataManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "screens/AnimCollect.h"
#include "screens/ChildOption.h"
#include "screens/UICharacterStore.h"
#include "screens/UIChooseCar.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"
#include "screens/UINoti.h"
#include "screens/UISuggestCursor.h"
#include "screens/UITryCharacter.h"
#include "screens/UITryMotor.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

// Anchor runs first because it ensures the RectTransform that the next line reads. It moves the
// pivot along with the anchors, so pos is the offset between matching points: {1, 0.5} with {-30,
// -40} puts the node's right edge 30 units inside the parent's right edge and its middle 40 below
// centre.
void SetAnchor(GameObject* go, Vector2 a, Vector2 pos) {
    Anchor(go, a);
    engine::RectTransform::Of(go)->anchoredPosition = pos;
}

// Takes getters instead of panels, so both are looked up at each tap and may be built after the
// button is wired. The Ref turns the handler into a no-op once the UIInstance is gone.
void ShowHide(engine::Button* b, UIInstance& ui, engine::Component* (*hide)(UIInstance&), engine::Component* (*show)(UIInstance&)) {
    engine::Ref<UIInstance> uiRef(&ui);
    b->onClick.Add([uiRef, hide, show] {
        UIInstance* u = uiRef.Get();
        if (!u) return;
        // Each half stands alone: a missing panel or one without a UIAnim is skipped, and the
        // other half still runs.
        if (engine::Component* h = hide(*u))
            if (auto* a = h->GetComponent<UIAnim>()) a->Hide();
        if (engine::Component* s = show(*u))
            if (auto* a = s->GetComponent<UIAnim>()) a->Show();
    }, "switch panels");
}

// Builds one grid cell and places it by how many children the parent already has, so callers pass
// no index. BuildCharacterStore hands this function to the store as its cell factory.
ChildCusChar* OutfitCell(GameObject* parent, const CharacterItem& item) {
    // Seven across, so the longest list (30 shirts) fits the panel in five rows.
    const Vector2 size{106.0f, 106.0f};
    const int columns = 7;
    // Counted before ButtonNode adds this cell, so the first gets 0. Index 9 is column 2, row 1: x
    // = (2 - 3) * 116 = -116 and y = -116. Any other child under the parent would shift the grid.
    const int index = static_cast<int>(parent->children().size());
    // The 3.0f is the middle of seven columns and has to change together with the column count.
    // Seven cells with their gaps take 802 units of the 820 wide content node.
    const float x = (static_cast<float>(index % columns) - 3.0f) * (size.x + 10.0f);
    const float y = -static_cast<float>(index / columns) * (size.y + 10.0f);
    engine::Button* b = engine::UiFactory::ButtonNode("cell_" + std::to_string(item.id), parent, size, {x, y});
    auto* rt = engine::RectTransform::Of(b->gameObject());
    // Hangs the cell from the parent's top centre, so row 0 at y = 0 touches the top edge and
    // later rows go down from there.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1.0f};
    auto* img = b->GetComponent<engine::Image>();
    img->SetSprite(RoundRect(size, 18.0f));
    img->color = Palette::kPanelLight;
    GameObject* go = b->gameObject();
    auto* cell = go->AddComponent<ChildCusChar>();
    // The accent panel is as large as the cell and the inner panel is 10 units smaller each way,
    // which leaves a 5 unit rim. The inner one is a child of the outline, so switching the outline
    // switches both.
    engine::Image* outline = Panel("outline", go, size, {}, Palette::kAccent, 18.0f);
    outline->raycastTarget = false;
    Panel("inner", outline->gameObject(), size - Vector2{10.0f, 10.0f}, {}, Palette::kPanelLight, 14.0f)->raycastTarget = false;
    cell->outline = outline->gameObject();
    engine::Image* main = engine::UiFactory::ImageNode("main", go, {80.0f, 80.0f});
    // The pictures on the cell are no raycast targets, so a tap anywhere on it reaches the button.
    main->raycastTarget = false;
    cell->main = main;
    // The lock centre is 33 units right and up; half of its 32 units takes it to 49, 4 short of
    // the cell's edge at 53. The check, 30 wide and centred at 34, keeps the same margin in the
    // bottom right corner.
    cell->locked = Icon("locked", go, "lock", {32.0f, 32.0f}, {size.x * 0.5f - 20.0f, size.y * 0.5f - 20.0f})->gameObject();
    cell->check = Icon("check", go, "check", {30.0f, 30.0f}, {size.x * 0.5f - 19.0f, -size.y * 0.5f + 19.0f})->gameObject();
    Wire(b, cell, &ChildCusChar::Click, "ChildCusChar.Click");
    return cell;
}

}  // namespace

// Assembles the store and hands it references to the parts it drives: tabs, content node, cell
// factory, price buttons and their texts. No outfit cells are made here; the content node starts
// empty.
void BuildCharacterStore(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uICharacterStore", root, NavigationType::Screen);
    auto* store = screen->AddComponent<UICharacterStore>();
    ui.uICharacterStore = store;
    Title(screen, "RIDER");
    CurrencyBar(screen, false);
    engine::Image* panel = Panel("items", screen, {860.0f, 780.0f});
    SetAnchor(panel->gameObject(), {1.0f, 0.5f}, {-30.0f, -40.0f});
    GameObject* p = panel->gameObject();
    // Glasses, hair, sets, masks, shirts (lit at opening), trousers, shoes, hair colours.
    const ItemType kinds[] = {ItemType::Glasses, ItemType::Hair, ItemType::Set, ItemType::Mask, ItemType::Shirt,
                              ItemType::Pants, ItemType::Shoes, ItemType::HairColor};
    // Eight tabs 103.5 apart run from -362 to 362.5, which centres the row in the 860 wide panel.
    // Adding a kind means reworking both the start and the step.
    float x = -362.0f;
    for (ItemType k : kinds) {
        // The empty caption keeps Button from adding a label, which leaves the face to the icon.
        // The starting colour is the off colour, so building lights no tab.
        engine::Button* b = Button("tab" + game_types::Name(k), p, {92.0f, 92.0f}, {x, 330.0f}, "", Palette::kPanelLight);
        auto* tab = b->gameObject()->AddComponent<BtnCusCharOption>();
        tab->charItemType = k;
        tab->bg = b->GetComponent<engine::Image>();
        tab->colourOn = Palette::kAccent;
        tab->colourOff = Palette::kPanelLight;
        tab->store = store;
        // Spells out the picture name that OutfitThumb would give for white, here at 68 units.
        Icon("icon", b->gameObject(), "outfit_" + game_types::Name(k) + "_FFFFFF", {68.0f, 68.0f});
        Wire(b, tab, &BtnCusCharOption::Click, "BtnCusCharOption.Click");
        // Tabs are stored in the order of kinds, so the shirt tab has index 4. Reordering the
        // array changes these indices.
        store->btnCusCharOptions.emplace_back(tab);
        x += 103.5f;
    }
    GameObject* content = engine::UiFactory::Node("content", p, {820.0f, 640.0f}, {0.0f, 260.0f});
    // With the pivot at the top, y = 260 becomes the top edge, 24 units below the tabs, whose
    // lower edge is at 284. The node then reaches down to -380, inside the panel's -390.
    engine::RectTransform::Of(content)->pivot = {0.5f, 1.0f};
    store->content = content;
    store->childCusChar = OutfitCell;
    // Taps on the open floor count towards a double tap.
    GameObject* floor = engine::UiFactory::Node("viewCharacter", screen, {600.0f, 700.0f});
    SetAnchor(floor, {0.0f, 0.5f}, {200.0f, 0.0f});
    // Fully transparent, yet it still gives the button an area to hit, since its raycastTarget is
    // not switched off as it is for icons and labels.
    floor->AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    Wire(floor->AddComponent<engine::Button>(), store, &UICharacterStore::ViewCharacter, "ViewCharacter");

    GameObject* actions = engine::UiFactory::Node("actions", screen, {900.0f, 120.0f});
    SetAnchor(actions, {0.0f, 0.0f}, {40.0f, 40.0f});
    // The layout group places the buttons, so they are created at {}. Width and height control is
    // off to keep their own 260 by 110; three with two gaps take 820 of the 900 units.
    auto* row = actions->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 20.0f;
    row->childAlignment = engine::TextAnchor::MiddleLeft;
    row->childControlWidth = row->childControlHeight = false;
    // IconButton writes the caption's Text through these pointers while the button is being built,
    // so they are read only in the statement after each Wire call. The video button's caption is
    // fixed and needs none.
    engine::Text* coinText = nullptr;
    engine::Text* gemText = nullptr;
    store->btnCoin = Wire(IconButton("btnCoin", actions, {260.0f, 110.0f}, {}, "coin", "0", Palette::kAccentDark, &coinText),
                          store, &UICharacterStore::ClickCoin, "ClickCoin")->gameObject();
    store->txtPrice = coinText;
    store->btnGems = Wire(IconButton("btnGems", actions, {260.0f, 110.0f}, {}, "gem", "0", Palette::kBlue, &gemText),
                          store, &UICharacterStore::ClickGem, "ClickGem")->gameObject();
    store->txtGem = gemText;
    store->btnAds = Wire(IconButton("btnAds", actions, {260.0f, 110.0f}, {}, "video", "FREE", Palette::kPurple), store,
                         &UICharacterStore::ClickAds, "ClickAds")->gameObject();
    // The whole row starts switched off, after the references are stored, so no price shows until
    // a button is switched on.
    for (auto* g : {store->btnCoin.Get(), store->btnGems.Get(), store->btnAds.Get()}) g->SetActive(false);

    engine::Button* back = Button("btnBack", screen, {200.0f, 80.0f}, {}, "BACK", Palette::kPanelLight, Size::kBody);
    SetAnchor(back->gameObject(), {1.0f, 0.0f}, {-30.0f, 30.0f});
    engine::Ref<UIInstance> uiRef(&ui);
    // Back carries two handlers: this one tells the garage manager, and the one from ShowHide
    // below swaps the panels. Both the UIInstance and the garage are checked at tap time.
    back->onClick.Add([uiRef] {
        if (UIInstance* u = uiRef.Get())
            if (UIGaraManager* g = u->uiGara.Get()) g->Click_Gara();
    }, "Click_Gara");
    // The lambdas capture nothing, so they convert to plain function pointers. The explicit return
    // type is needed because each getter yields a derived pointer while ShowHide expects
    // engine::Component*.
    ShowHide(back, ui, [](UIInstance& u) -> engine::Component* { return u.uICharacterStore.Get(); },
             [](UIInstance& u) -> engine::Component* { return u.uiGara.Get(); });
}

// Builds three independent screens, each in its own block, and registers each screen's component
// in ui so that other code can reach it.
void BuildFirstRunScreens(GameObject* root, UIInstance& ui) {
    // First-bike chooser: three cards.
    {
        GameObject* screen = PanelNode("uIChooseCar", root, NavigationType::Screen);
        auto* chooser = screen->AddComponent<UIChooseCar>();
        ui.uIChooseCar = chooser;
        Backdrop(screen);
        Label("title", screen, "<b>CHOOSE YOUR FIRST BIKE</b>", {1400.0f, 90.0f}, {0.0f, 400.0f}, Size::kTitle);
        // Cards sit at x = -520, 0 and 520; at 480 wide they leave gaps of 40.
        for (int i = 0; i < 3; ++i) {
            engine::Image* card = Panel("card_" + std::to_string(i), screen, {480.0f, 580.0f},
                                        {-520.0f + 520.0f * static_cast<float>(i), -30.0f});
            GameObject* c = card->gameObject();
            auto* choose = c->AddComponent<ChildCarChoose>();
            // The card keeps a link back to its chooser. Its picture and name are left blank here.
            choose->chooser = chooser;
            choose->car = engine::UiFactory::ImageNode("car", c, {340.0f, 340.0f}, {0.0f, 80.0f});
            choose->car->raycastTarget = false;
            choose->txtName = Label("txtName", c, "", {440.0f, 60.0f}, {0.0f, -120.0f}, Size::kHeading);
            Wire(Button("btnFree", c, {200.0f, 96.0f}, {-110.0f, -220.0f}, "TAKE", Palette::kGreen), choose,
                 &ChildCarChoose::Click, "ChildCarChoose.Click");
            Wire(IconButton("btnAds", c, {200.0f, 96.0f}, {110.0f, -220.0f}, "video", "TAKE", Palette::kPurple), choose,
                 &ChildCarChoose::ClickAds, "ChildCarChoose.ClickAds");
            // Written by index, not appended, so childCarChooses must already have at least three
            // slots.
            chooser->childCarChooses[static_cast<size_t>(i)] = choose;
        }
    }
    // Outfit trial: hair, shirt and trousers rows on the right; the rider stands on the left.
    {
        GameObject* screen = PanelNode("uITryCharacter", root, NavigationType::Screen);
        auto* trial = screen->AddComponent<UITryCharacter>();
        ui.uITryCharacter = trial;
        Title(screen, "DRESS YOUR RIDER");
        engine::Image* panel = Panel("rows", screen, {640.0f, 700.0f});
        SetAnchor(panel->gameObject(), {1.0f, 0.5f}, {-40.0f, 20.0f});
        // Ties each row's node name, item kind and caption to the list of the trial screen that
        // its cells go into. A new row needs only a new entry, plus room in the panel.
        const struct { const char* name; ItemType type; std::vector<engine::Ref<TryChild>>* row; const char* caption; } rows[] = {
            {"hair", ItemType::Hair, &trial->hair, "HAIR"},
            {"shirt", ItemType::Shirt, &trial->shirt, "SHIRT"},
            {"pant", ItemType::Pants, &trial->pant, "TROUSERS"}};
        // Rows are centred at 220, 10 and -200: 190 high with gaps of 20, inside the panel's 350
        // above and below centre.
        float y = 220.0f;
        // Without a data manager the screen is still built, with the fallback ids and white
        // pictures chosen below.
        const GameDataManager* catalogue = GameDataManager::HasInstance() ? GameDataManager::Instance() : nullptr;
        for (const auto& r : rows) {
            GameObject* rowGo = engine::UiFactory::Node(r.name, panel->gameObject(), {600.0f, 190.0f}, {0.0f, y});
            Label("caption", rowGo, r.caption, {300.0f, 40.0f}, {-140.0f, 72.0f}, Size::kSmall, Palette::kTextDim,
                  engine::TextAnchor::MiddleLeft);
            // The first three of the kind, owned or not: the ride keeps the picked ones.
            const auto* items = catalogue ? catalogue->GetCharItemArray(r.type) : nullptr;
            for (int i = 0; i < 3; ++i) {
                // Each row gets three cells whatever the list holds. With only two items, the
                // third cell takes its own index, 2, as id, and white as colour. The size check
                // has to come before the element is read, here and for the colour.
                const int id = items && static_cast<size_t>(i) < items->size() ? (*items)[static_cast<size_t>(i)].id : i;
                const engine::Color colour = items && static_cast<size_t>(i) < items->size()
                                                 ? (*items)[static_cast<size_t>(i)].color : engine::Color::white();
                engine::Button* b = Button("item_" + std::to_string(id), rowGo, {150.0f, 120.0f},
                                   {-190.0f + 190.0f * static_cast<float>(i), -10.0f}, "", Palette::kPanelLight);
                auto* child = b->gameObject()->AddComponent<TryChild>();
                child->itemType = r.type;
                child->id = id;
                child->screen = trial;
                // Same rim as in OutfitCell: a 150 by 120 accent panel under a 140 by 110 inner
                // one. It is switched off below, so no cell starts out marked.
                engine::Image* outline = Panel("outline", b->gameObject(), {150.0f, 120.0f}, {}, Palette::kAccent, 18.0f);
                outline->raycastTarget = false;
                Panel("inner", outline->gameObject(), {140.0f, 110.0f}, {}, Palette::kPanelLight, 14.0f)->raycastTarget = false;
                child->outline = outline->gameObject();
                outline->gameObject()->SetActive(false);
                Icon("main", b->gameObject(), "outfit_" + game_types::Name(r.type) + "_" +
                     [&] {
                         char buf[8];
                         // Adding 0.5 before the cast rounds to nearest: 0.5 gives 128, printed as
                         // 80. Channels are expected in 0 to 1. The mask keeps each to two digits,
                         // so six digits and the terminator fit in buf.
                         auto ch = [](float v) { return static_cast<unsigned>(v * 255.0f + 0.5f) & 255u; };
                         std::snprintf(buf, sizeof buf, "%02X%02X%02X", ch(colour.r), ch(colour.g), ch(colour.b));
                         return std::string(buf);
                     }(), {96.0f, 96.0f});
                Wire(b, child, &TryChild::Click, "TryChild.Click");
                // Cells are appended left to right, so a cell's place in the list is its place on
                // screen.
                r.row->emplace_back(child);
            }
            y -= 210.0f;
        }
        GameObject* mess = engine::UiFactory::Node("mess", screen, {900.0f, 60.0f});
        SetAnchor(mess, {0.5f, 0.0f}, {-300.0f, 170.0f});
        trial->mess = mess->AddComponent<engine::CanvasGroup>();
        // Hidden through alpha and not switched off, so the node stays active and the hint can be
        // faded in.
        trial->mess->alpha = 0.0f;
        Label("text", mess, "Pick a look, then hit RIDE", {900.0f, 60.0f}, {}, Size::kBody, Palette::kTextDim);
        engine::Button* race = Button("btnRace", screen, {360.0f, 120.0f}, {}, "RIDE", Palette::kAccent, Size::kHeading);
        SetAnchor(race->gameObject(), {1.0f, 0.0f}, {-180.0f, 40.0f});
        Wire(race, trial, &UITryCharacter::ClickRace, "ClickRace");
    }
    // Trial-bike intro, shown in the girl scene.
    {
        // Two cards of the same size share the centre of this popup: the intro shows first, and
        // getMotor, which holds the claim button, is switched off until needed.
        GameObject* screen = PanelNode("uITryMotor", root, NavigationType::Popup);
        auto* intro = screen->AddComponent<UITryMotor>();
        ui.uITryMotor = intro;
        Backdrop(screen);
        engine::Image* card = Panel("intro", screen, {900.0f, 520.0f});
        intro->intro = card->gameObject();
        intro->txtLevelIntro = Label("txtLevelIntro", card->gameObject(), "<b>SHE NEEDS A RIDE.\nTAKE THE BEST BIKE IN TOWN</b>",
                                     {820.0f, 200.0f}, {0.0f, 100.0f}, Size::kHeading);
        // Both arrows use the Filled type, so they can be drawn partly through their fill amount.
        // The lambda captures the card by reference and is used only inside this block.
        auto arrow = [&](const char* name, float y) {
            engine::Image* a = engine::UiFactory::ImageNode(name, card->gameObject(), {360.0f, 90.0f}, {0.0f, y});
            a->SetSprite(Picture("arrow", {360.0f, 90.0f}));
            a->color = Palette::kAccent;
            a->type = engine::Image::Type::Filled;
            a->raycastTarget = false;
            return a;
        };
        intro->arrow = arrow("arrow", -80.0f);
        intro->arrow2 = arrow("arrow2", -180.0f);
        engine::Image* get = Panel("getMotor", screen, {900.0f, 520.0f});
        intro->getMotor = get->gameObject();
        engine::Image* bike = engine::UiFactory::ImageNode("car", get->gameObject(), {320.0f, 320.0f}, {0.0f, 70.0f});
        bike->SetSprite(BikeThumb({0.85f, 0.15f, 0.2f, 1.0f}));
        bike->raycastTarget = false;
        Label("caption", get->gameObject(), "<b>TRIAL BIKE UNLOCKED</b>", {820.0f, 60.0f}, {0.0f, -120.0f}, Size::kHeading);
        Wire(Button("btnClaim", get->gameObject(), {360.0f, 110.0f}, {0.0f, -200.0f}, "RIDE NOW", Palette::kAccent),
             intro, &UITryMotor::Click_Claim, "Click_Claim");
        get->gameObject()->SetActive(false);
        // Its native ad sits under the cards.
        auto* ad = BuildNativeAdView(screen, {"admobNativeUI", NativeAdLayout::Banner});
        // The cards end 260 below centre, so -380 puts the ad's anchored point 120 under their
        // lower edge.
        engine::RectTransform::Of(ad->gameObject())->anchoredPosition = {0.0f, -380.0f};
        intro->admobNativeUI = ad;
    }
}

// Builds the popup with its parts linked to AnimCollect and returns it hidden. It depends only on
// the parent, so more than one place can have its own card.
AnimCollect* RewardCard(GameObject* parent) {
    GameObject* popup = engine::UiFactory::Stretched("animCollect", parent);
    auto* collect = popup->AddComponent<AnimCollect>();
    // The backdrop starts fully clear and is kept in bg, so its colour can be changed later.
    engine::Image* bg = Backdrop(popup, {0.0f, 0.0f, 0.0f, 0.0f});
    collect->bg = bg;
    // Shares the card's centre at y = 40 and is added before it, so the faint star lies behind the
    // card.
    collect->spawPar = Icon("spawPar", popup, "star", {700.0f, 700.0f}, {0.0f, 40.0f}, {1.0f, 0.85f, 0.3f, 0.35f})->gameObject();
    engine::Image* card = Panel("card", popup, {440.0f, 560.0f}, {0.0f, 40.0f}, Palette::kPanelLight, 28.0f);
    collect->card = card->gameObject();
    collect->imgCard = Icon("imgCard", card->gameObject(), "coin", {240.0f, 240.0f}, {0.0f, 70.0f});
    collect->iconSmall = Icon("iconSmall", card->gameObject(), "coin", {64.0f, 64.0f}, {-80.0f, -140.0f});
    collect->txtPrice = Label("txtPrice", card->gameObject(), "0", {220.0f, 80.0f}, {40.0f, -140.0f}, Size::kTitle,
                              Palette::kGold);
    // Both currencies are prepared in both sizes, 240 for imgCard and 64 for iconSmall, so
    // switching between coin and gem is only a sprite change.
    collect->coin = Picture("coin", {240.0f, 240.0f});
    collect->gem = Picture("gem", {240.0f, 240.0f});
    collect->smallCoin = Picture("coin", {64.0f, 64.0f});
    collect->smallGem = Picture("gem", {64.0f, 64.0f});
    // Added last among the card's children and at the card's full size, so while active it covers
    // the face. Anything added to the card after it would show on top.
    collect->backCard = Panel("backCard", card->gameObject(), {440.0f, 560.0f}, {}, Palette::kAccent, 28.0f)->gameObject();
    // A child of the popup and not of the card, so it does not move or turn with the card. Its top
    // edge at -270 leaves 30 units below the card.
    Wire(Button("btnClaim", popup, {320.0f, 100.0f}, {0.0f, -320.0f}, "COLLECT", Palette::kGreen), collect,
         &AnimCollect::Click, "AnimCollect.Click");
    popup->SetActive(false);
    return collect;
}

// The reward card is built last so that it lies above the notice and the cursors; its returned
// pointer is not needed here.
void BuildSharedWidgets(GameObject* root, UIInstance& ui) {
    // The notice panel.
    {
        GameObject* screen = PanelNode("uINoti", root, NavigationType::Popup);
        auto* noti = screen->AddComponent<UINoti>();
        ui.uINoti = noti;
        Backdrop(screen);
        engine::Image* card = Panel("card", screen, {800.0f, 420.0f});
        noti->icon = Icon("icon", card->gameObject(), "star_on", {120.0f, 120.0f}, {0.0f, 110.0f});
        noti->txtName = Label("txtName", card->gameObject(), "<b>NOTICE</b>", {740.0f, 60.0f}, {0.0f, 10.0f}, Size::kHeading);
        noti->txtDes = Label("txtDes", card->gameObject(), "", {740.0f, 120.0f}, {0.0f, -100.0f}, Size::kBody,
                             Palette::kTextDim);
    }
    // Tutorial cursors by slot: upgrade, unlock, customise, free gems, repair.
    {
        GameObject* group = engine::UiFactory::Stretched("suggestCursor", root);
        // The position in this table is the slot number in ui.suggestCursor, so entries must keep
        // their order. The loop's 5 has to match both the table and that array.
        const struct { Vector2 anchor, at; } slots[] = {
            {{1.0f, 0.5f}, {-120.0f, 120.0f}}, {{0.5f, 0.0f}, {-160.0f, 100.0f}}, {{0.5f, 0.0f}, {160.0f, 100.0f}},
            {{1.0f, 1.0f}, {-140.0f, -160.0f}}, {{0.5f, 0.0f}, {0.0f, 100.0f}}};
        for (int i = 0; i < 5; ++i) {
            GameObject* go = engine::UiFactory::Node(std::to_string(i), group, {10.0f, 10.0f});
            SetAnchor(go, slots[i].anchor, slots[i].at);
            auto* cursor = go->AddComponent<UISuggestCursor>();
            // The hand sits 30 units right of and 50 below the target node. Both are children of
            // the slot node, so moving its anchor moves the pair together.
            engine::Image* hand = Icon("hand", go, "hand", {110.0f, 110.0f}, {50.0f, -90.0f});
            GameObject* target = engine::UiFactory::Node("target", go, {10.0f, 10.0f}, {20.0f, -40.0f});
            cursor->cursor = engine::RectTransform::Of(hand->gameObject());
            cursor->target = engine::RectTransform::Of(target);
            ui.suggestCursor[static_cast<size_t>(i)] = cursor;
            // Each cursor starts switched off, so building shows no hint.
            go->SetActive(false);
        }
    }
    // The reward card.
    RewardCard(root);
}

}  // namespace ScreenBuilders
