// The girl screens: the girl button (garage screen and city HUD), the girl list, the unlock
// popup and the HUD's notice that a girl waits on the road.
#include "content/NativeAdTemplates.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiFactory.h"
#include "screens/BtnGirl.h"
#include "screens/UIGirl.h"
#include "screens/UIInstance.h"
#include "screens/UIUnlockGirl.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

// Builds the girl list, the unlock popup, the girl button and the road notice from shared pieces:
// a ringed avatar, a fill bar and a list cell. BuildGirlScreens creates the two popups and stores
// them in UIInstance, while GirlButton and GirlNotice return their component for the caller to
// keep. Names, distances and fill amounts are left empty or at a start value, and the screen
// components receive pointers to the texts and images to fill in. A girl's id is her index
// everywhere: in the cells, in the avatar sprites and in the sprite names.
constexpr int kGirlCells = 6;

// Sets the position after calling Anchor, so pos is the value that stands.
void SetAnchor(GameObject* go, Vector2 a, Vector2 pos) {
    Anchor(go, a);
    engine::RectTransform::Of(go)->anchoredPosition = pos;
}

// Draws a round ring and the girl's picture over it. The ring is 10 larger, which leaves a rim of
// 5: a 150 avatar gets a 160 ring. Only the picture is returned, so a caller can swap the sprite
// and the ring stays as it is.
engine::Image* Avatar(const std::string& name, GameObject* parent, float size, Vector2 pos, int id) {
    engine::Image* ring = Icon(name + "Ring", parent, "circle", {size + 10.0f, size + 10.0f}, pos, Palette::kAccent);
    ring->raycastTarget = false;
    engine::Image* a = engine::UiFactory::ImageNode(name, parent, {size, size}, pos);
    a->SetSprite(Picture("girl_avatar_" + std::to_string(id), {size, size}));
    a->raycastTarget = false;
    return a;
}

// Makes a dark track with a Filled image of the same size inside it and returns the fill, not the
// track. Progress is shown by changing the fill amount, so the size never has to change. To move
// or hide the whole bar, take the fill's parent.
engine::Image* FillBar(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos, engine::Color colour) {
    // Darker than the cells, so an empty bar still reads as a bar.
    engine::Image* track = Panel(name + "Track", parent, size, pos, {0.07f, 0.08f, 0.13f, 1.0f}, size.y * 0.5f);
    track->raycastTarget = false;
    engine::Image* fill = engine::UiFactory::ImageNode(name, track->gameObject(), size);
    // A corner radius of half the height gives round ends: a 22 high bar gets a radius of 11.
    fill->SetSprite(RoundRect(size, size.y * 0.5f));
    fill->color = colour;
    fill->type = engine::Image::Type::Filled;
    fill->raycastTarget = false;
    // A bar reads as empty until its owner sets the real progress.
    fill->SetFillAmount(0.0f);
    return fill;
}

// Builds one card of the list: a button with a ChildGirl that receives each part it has to change.
// The id picks the avatar and the printed number, while name and distance stay blank here.
ChildGirl* GirlCell(GameObject* parent, int id, Vector2 pos) {
    const Vector2 size{470.0f, 250.0f};
    engine::Button* b = engine::UiFactory::ButtonNode("cell_" + std::to_string(id), parent, size, pos);
    auto* img = b->GetComponent<engine::Image>();
    img->SetSprite(RoundRect(size, 20.0f));
    img->color = Palette::kPanelLight;
    GameObject* go = b->gameObject();
    auto* cell = go->AddComponent<ChildGirl>();
    // The frame is a full-size accent panel with a smaller panel in the cell's colour on top, 12
    // less each way, so a rim of 6 shows. It has to be made before the avatar and texts, or the
    // inner panel would cover them.
    engine::Image* outline = Panel("outline", go, size, {}, Palette::kAccent, 20.0f);
    outline->raycastTarget = false;
    Panel("inner", outline->gameObject(), size - Vector2{12.0f, 12.0f}, {}, Palette::kPanelLight, 15.0f)->raycastTarget = false;
    cell->outline = outline->gameObject();
    outline->gameObject()->SetActive(false);
    cell->avatar = Avatar("avatar", go, 150.0f, {-140.0f, 10.0f}, id);
    cell->txtName = Label("txtName", go, "", {250.0f, 56.0f}, {95.0f, 70.0f}, Size::kHeading, Palette::kText,
                          engine::TextAnchor::MiddleLeft);
    cell->txtKM = Label("txtKM", go, "", {250.0f, 40.0f}, {95.0f, 12.0f}, Size::kSmall, Palette::kTextDim,
                        engine::TextAnchor::MiddleLeft);
    cell->fill = FillBar("fill", go, {230.0f, 22.0f}, {85.0f, -36.0f}, Palette::kGreen);
    // Ids start at 0 and the printed numbers at 1, so id 0 shows as #1.
    Label("number", go, "#" + std::to_string(id + 1), {80.0f, 40.0f}, {-195.0f, 90.0f}, Size::kSmall, Palette::kGold);
    engine::Image* lock = Icon("locked", go, "lock", {64.0f, 64.0f}, {-80.0f, -60.0f});
    lock->raycastTarget = false;
    cell->locked = lock->gameObject();
    engine::Image* tag = Panel("rejected", go, {200.0f, 44.0f}, {95.0f, -86.0f}, Palette::kRed, 22.0f);
    tag->raycastTarget = false;
    Label("label", tag->gameObject(), "<b>TURNED DOWN</b>", {200.0f, 44.0f}, {}, Size::kSmall);
    // The tag starts hidden, while the padlock above starts visible; ChildGirl holds both objects
    // so that it can switch them.
    cell->rejected = tag->gameObject();
    tag->gameObject()->SetActive(false);
    Wire(b, cell, &ChildGirl::Click, "ChildGirl.Click");
    return cell;
}

// Builds the popup with the grid of girls and its back button. The cells are added in id order, so
// childGirls[i] is the card of girl i.
void BuildGirlList(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uIGirl", root, NavigationType::Popup);
    auto* list = screen->AddComponent<UIGirl>();
    ui.uIGirl = list;
    Backdrop(screen);
    engine::Image* panel = Panel("panel", screen, {1560.0f, 800.0f}, {0.0f, -10.0f});
    GameObject* p = panel->gameObject();
    Label("title", p, "<b>GIRLS</b>", {600.0f, 80.0f}, {-440.0f, 335.0f}, Size::kTitle, Palette::kText,
          engine::TextAnchor::MiddleLeft);
    Label("hint", p, "Ride the distance to meet the next girl. Tap a girl you have met to ride with her.",
          {1100.0f, 40.0f}, {90.0f, 337.0f}, Size::kSmall, Palette::kTextDim, engine::TextAnchor::MiddleRight);
    GameObject* cells = engine::UiFactory::Node("cells", p, {1500.0f, 540.0f}, {0.0f, -30.0f});
    // The grid has three columns but only two rows. Six cells fill it; a seventh (i = 6) would get
    // x -490 and y -135, exactly on top of cell 3, so raising kGirlCells needs a new layout.
    for (int i = 0; i < kGirlCells; ++i) {
        // The columns land at -490, 0 and 490, which leaves 20 between cells 470 wide. The rows at
        // 135 and -135 leave the same 20 between cells 250 high.
        const float x = (static_cast<float>(i % 3) - 1.0f) * 490.0f;
        const float y = i < 3 ? 135.0f : -135.0f;
        list->childGirls.emplace_back(GirlCell(cells, i, {x, y}));
    }
    engine::Button* back = Button("btnBack", p, {240.0f, 84.0f}, {0.0f, -348.0f}, "BACK", Palette::kBlue);
    Wire(back, list, &UIGirl::Click_Back, "Click_Back");
}

// Builds two cards in the same place at the right: the introduction, which starts visible, and the
// claim card, which starts hidden. UIUnlockGirl holds both and switches between them. The close
// button and the ad belong to the screen itself, so they do not vanish with either card.
void BuildUnlockPopup(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uIUnlockGirl", root, NavigationType::Popup);
    auto* popup = screen->AddComponent<UIUnlockGirl>();
    ui.uIUnlockGirl = popup;
    // The girl stands on the stage at the left; the cards take the right of the screen.
    engine::Image* intro = Panel("intro", screen, {760.0f, 560.0f});
    SetAnchor(intro->gameObject(), {1.0f, 0.5f}, {-60.0f, 40.0f});
    popup->intro = intro->gameObject();
    GameObject* ic = intro->gameObject();
    Label("caption", ic, "<b>YOU MET A GIRL</b>", {700.0f, 60.0f}, {0.0f, 220.0f}, Size::kHeading, Palette::kTextDim);
    popup->txtNameIntro = Label("txtNameIntro", ic, "", {700.0f, 80.0f}, {0.0f, 140.0f}, Size::kTitle);
    Label("numberCaption", ic, "GIRL", {200.0f, 50.0f}, {0.0f, 60.0f}, Size::kBody, Palette::kGold);
    popup->txtLevelIntro = Label("txtLevelIntro", ic, "", {300.0f, 150.0f}, {0.0f, -30.0f}, 140, Palette::kText);
    // Both arrows are Filled images, so they can be wiped in by their fill amount. They differ
    // only in name and height, and both are children of the intro card.
    auto arrow = [&](const char* name, float y) {
        engine::Image* a = engine::UiFactory::ImageNode(name, ic, {360.0f, 70.0f}, {0.0f, y});
        a->SetSprite(Picture("arrow", {360.0f, 70.0f}));
        a->color = Palette::kAccent;
        a->type = engine::Image::Type::Filled;
        a->raycastTarget = false;
        return a;
    };
    popup->arrow = arrow("arrow", -150.0f);
    popup->arrow2 = arrow("arrow2", -230.0f);

    engine::Image* get = Panel("getGirl", screen, {760.0f, 640.0f});
    SetAnchor(get->gameObject(), {1.0f, 0.5f}, {-60.0f, 40.0f});
    popup->getGirl = get->gameObject();
    GameObject* gc = get->gameObject();
    Label("caption", gc, "<b>SHE WANTS A RIDE!</b>", {700.0f, 60.0f}, {0.0f, 270.0f}, Size::kHeading);
    // Avatar 1 is just the picture to start with; the popup keeps the image so that it can show
    // the girl who was met.
    popup->avatar = Avatar("avatar", gc, 220.0f, {0.0f, 110.0f}, 1);
    popup->txtName = Label("txtName", gc, "", {500.0f, 70.0f}, {0.0f, -40.0f}, Size::kTitle);
    Label("levelCaption", gc, "GIRL", {120.0f, 44.0f}, {-50.0f, -100.0f}, Size::kBody, Palette::kGold,
          engine::TextAnchor::MiddleRight);
    popup->txtLevel = Label("txtLevel", gc, "", {100.0f, 44.0f}, {70.0f, -100.0f}, Size::kHeading, Palette::kGold,
                            engine::TextAnchor::MiddleLeft);
    popup->fill = FillBar("fill", gc, {520.0f, 26.0f}, {0.0f, -150.0f}, Palette::kAccent);
    engine::Button* claim = Button("btnClaim", gc, {360.0f, 110.0f}, {0.0f, -240.0f}, "CLAIM", Palette::kGreen, Size::kHeading);
    Wire(claim, popup, &UIUnlockGirl::Click_Claim, "Click_Claim");
    popup->btnClaim = claim->gameObject();
    // Same size and position as the claim button, so only one of the two should be active. With
    // both on, this one would cover the other.
    engine::Button* ads = IconButton("btnAds", gc, {360.0f, 110.0f}, {0.0f, -240.0f}, "video", "CLAIM", Palette::kPurple);
    Wire(ads, popup, &UIUnlockGirl::Click_Ads, "Click_Ads");
    popup->btnAds = ads->gameObject();
    engine::Button* x = Button("btnX", screen, {90.0f, 90.0f}, {}, "X", Palette::kPanelLight, Size::kHeading);
    SetAnchor(x->gameObject(), {1.0f, 1.0f}, {-40.0f, -40.0f});
    Wire(x, popup, &UIUnlockGirl::Click_X, "Click_X");
    popup->btnX = x->gameObject();
    // Off from the start, because both cards share one anchor and offset and would otherwise
    // overlap.
    get->gameObject()->SetActive(false);
    // Its native ad under the cards.
    auto* ad = BuildNativeAdView(screen, {"admobNativeUI", NativeAdLayout::Banner});
    SetAnchor(ad->gameObject(), {1.0f, 0.0f}, {-60.0f, 20.0f});
    popup->admobNativeUI = ad;
}

}  // namespace

// Builds the button for whichever screen asks, at the given anchor, and returns its BtnGirl. The
// caller stores the pointer; nothing here registers it.
BtnGirl* GirlButton(GameObject* parent, Vector2 anchor, Vector2 pos) {
    engine::Button* b = engine::UiFactory::ButtonNode("btnGirl", parent, {250.0f, 90.0f});
    SetAnchor(b->gameObject(), anchor, pos);
    auto* img = b->GetComponent<engine::Image>();
    img->SetSprite(RoundRect({250.0f, 90.0f}, 45.0f));
    img->color = Palette::kPanel;
    GameObject* go = b->gameObject();
    auto* girl = go->AddComponent<BtnGirl>();
    girl->avatar = Avatar("avatar", go, 74.0f, {-80.0f, 0.0f}, 0);
    // Loads a sprite for each girl in id order, so avaGirls[id] matches the avatar of the same
    // cell in the list. The count is shared with the list, and each id needs its own girl_avatar
    // picture.
    for (int i = 0; i < kGirlCells; ++i) girl->avaGirls.push_back(Picture("girl_avatar_" + std::to_string(i), {74.0f, 74.0f}));
    Label("caption", go, "GIRL", {90.0f, 30.0f}, {10.0f, 20.0f}, Size::kSmall, Palette::kTextDim, engine::TextAnchor::MiddleLeft);
    girl->txtLevel = Label("txtLevel", go, "1", {60.0f, 40.0f}, {90.0f, 20.0f}, Size::kButton, Palette::kGold,
                           engine::TextAnchor::MiddleLeft);
    girl->fill = FillBar("fill", go, {140.0f, 16.0f}, {45.0f, -22.0f}, Palette::kAccent);
    // The particles sit on the button's own object and must not take raycasts. A burst of 24 is
    // prepared, and BtnGirl gets the component so that it can set it off.
    auto* shine = go->AddComponent<engine::UIParticleImage>();
    shine->raycastTarget = false;
    shine->burst = 24;
    shine->startColor = {1.0f, 0.55f, 0.8f, 1.0f};
    shine->endColor = {1.0f, 0.85f, 0.95f, 0.0f};
    shine->startSize = 22.0f;
    shine->endSize = 8.0f;
    girl->shine = shine;
    Wire(b, girl, &BtnGirl::Click, "BtnGirl.Click");
    return girl;
}

// Builds the notice at the top centre and returns its CanvasGroup, through which the caller fades
// the card and its text as one.
engine::CanvasGroup* GirlNotice(GameObject* parent) {
    engine::Image* card = Panel("noti", parent, {620.0f, 80.0f}, {}, {0.9f, 0.3f, 0.55f, 0.92f}, 40.0f);
    SetAnchor(card->gameObject(), {0.5f, 1.0f}, {0.0f, -200.0f});
    card->raycastTarget = false;
    Label("text", card->gameObject(), "<b>A GIRL IS WAITING!</b> Follow the path", {600.0f, 70.0f}, {},
          Size::kBody);
    auto* group = card->gameObject()->AddComponent<engine::CanvasGroup>();
    // The card stays active but fully transparent, so it shows nothing until alpha is raised. As
    // an invisible object it could still catch presses, which is why the group also stops blocking
    // raycasts.
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    return group;
}

// The unlock popup is created after the list, so it is the later child of root and lies over the
// list if both are open.
void BuildGirlScreens(GameObject* root, UIInstance& ui) {
    BuildGirlList(root, ui);
    BuildUnlockPopup(root, ui);
}

}  // namespace ScreenBuilders
