// The HUD's gifts (gift box, bonus-coin offer, commercial gift, letter bar, shop button) and
// the gift screens of the UI root (the gift ladder, the pick-your-part gift).
#include <chrono>
#include <functional>
#include <string>

#include "city/UIGamePlayManager.h"
#include "content/BigCityScene.h"
#include "content/CarTemplates.h"
#include "content/ui/Gallery.h"
#include "data/CatalogueAssets.h"
#include "data/DateText.h"
#include "data/PlayerPreb.h"
#include "platform/time/Time.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiFactory.h"
#include "screens/AnimCollect.h"
#include "screens/UICormercialGift.h"
#include "screens/UICustomCarGift.h"
#include "screens/UIGameOtherGift.h"
#include "screens/UIGroupWord.h"
#include "screens/UIInstance.h"
#include "screens/RideOverlays.h"
#include "screens/UIShop.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace ScreenBuilders {
namespace {

// Builds the gift parts of the HUD and two gift screens out of UI nodes, and stores each finished
// component in a field of UIGamePlayManager or UIInstance, which is how the rest of the game
// reaches it. Build calls run once per root: they create nodes, hand their images and texts to the
// screen component, wire the buttons to its methods and switch off what must start hidden. The
// amounts, texts and visibility that change later belong to those components. AddGiftGalleryShots
// works on the finished objects through the same fields, so it does nothing for a part that has
// not been built.
void Place(GameObject* go, Vector2 anchor, Vector2 pivot, Vector2 pos) {
    auto* rt = engine::RectTransform::Of(go);
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
}

// Adds a second listener that hides the panel's UIAnim. Call it after Wire, so the button's own
// handler is registered first. The listener holds a Ref instead of the raw pointer: a press after
// the panel is gone, or on a panel without a UIAnim, does nothing.
void HideAfterPress(engine::Button* b, engine::Component* panel) {
    engine::Ref<engine::Component> ref(panel);
    b->onClick.Add([ref] {
        if (engine::Component* p = ref.Get())
            if (auto* a = p->GetComponent<UIAnim>()) a->Hide();
    }, "UIAnim.Hide");
}

// The right edge's free band between the repair row and the nitro bar (canvas y from the top).
constexpr float kCornerY = -605.0f;
// Shared by both corner gifts, whose pivots sit at half height. With 62 around y -605 they cover
// the band from -574 to -636, so a taller value grows towards both neighbours at once.
constexpr float kCornerHeight = 62.0f;

// Creates the gift box and the coin offer under one stretched holder that carries UIGameOtherGift.
// Both start inactive and off to the side. The component gets their RectTransforms because showing
// them means moving them along x.
void BuildCornerGifts(GameObject* gameUi, UIGamePlayManager& hud) {
    GameObject* holder = engine::UiFactory::Stretched("uIGameOtherGift", gameUi);
    auto* gifts = holder->AddComponent<UIGameOtherGift>();
    hud.uIGameOtherGift = gifts;

    // Both slide in from beyond the right edge (pivot on their left side).
    GameObject* gift = engine::UiFactory::Node("gift", holder, {120.0f, kCornerHeight});
    // The anchor is the screen's right edge and the pivot the node's left edge, so x is the
    // distance between the two. At 0 the node is just out of sight, and this 120 wide one is fully
    // in view from x -120 on.
    Place(gift, {1.0f, 1.0f}, {0.0f, 0.5f}, {UIGameOtherGift::kGiftAway, kCornerY});
    gifts->gift = engine::RectTransform::Of(gift);
    engine::Button* box = engine::UiFactory::ButtonNode("giftBox", gift, {74.0f, 74.0f}, {-14.0f, -6.0f});
    box->GetComponent<engine::Image>()->SetSprite(Picture("gift", {74.0f, 74.0f}));
    // The box leads to the gift ladder.
    box->onClick.Add([] { if (auto* h = UIGamePlayManager::Instance()) h->ClickShop(); }, "ClickShop");
    // Two handles are kept: gift is the node that slides, giftBox the button inside it.
    gifts->giftBox = box->gameObject();
    gift->SetActive(false);

    // 240 wide, so it stands clear of the screen's edge when shown.
    engine::Button* offer = Button("bonusCoin", holder, {240.0f, kCornerHeight}, {}, "", Palette::kPurple);
    Place(offer->gameObject(), {1.0f, 1.0f}, {0.0f, 0.5f}, {UIGameOtherGift::kOfferOut, kCornerY});
    Icon("video", offer->gameObject(), "video", {44.0f, 44.0f}, {-88.0f, 0.0f});
    // The number comes from the component's own constant, so the offer's text follows when the
    // bonus changes.
    Label("label", offer->gameObject(), "<b>+" + std::to_string(UIGameOtherGift::kBonusCoins) + "</b>", {110.0f, 56.0f},
          {-4.0f, 0.0f}, Size::kBody, Palette::kGold);
    Icon("coin", offer->gameObject(), "coin", {40.0f, 40.0f}, {86.0f, 0.0f});
    Wire(offer, gifts, &UIGameOtherGift::ClickCoin, "ClickCoin");
    // The offer's own button is the sliding part here, without a wrapper node like the one around
    // the gift box.
    gifts->bonusCoin = engine::RectTransform::Of(offer->gameObject());
    offer->gameObject()->SetActive(false);
}

// Builds the popup that offers a coin gift or a larger one for a video. It hangs from hudRoot and
// not from gameUi, so it does not depend on the riding controls being switched on.
void BuildCommercialGift(GameObject* hudRoot, UIGamePlayManager& hud) {
    GameObject* popup = PanelNode("uICormercialGift", hudRoot, NavigationType::Popup);
    auto* gift = popup->AddComponent<UICormercialGift>();
    hud.uICormercialGift = gift;
    Backdrop(popup);
    Panel("card", popup, {860.0f, 520.0f});
    Label("title", popup, "<b>THANKS FOR WATCHING!</b>", {820.0f, 80.0f}, {0.0f, 180.0f}, Size::kHeading, Palette::kGold);
    Icon("coin", popup, "coin", {130.0f, 130.0f}, {-90.0f, 50.0f});
    // Both amounts are asked from BonusAmount while building and become fixed text. The card shows
    // the plain Comercial amount and the button below the ComercialX2 one. If the amounts could
    // change during play, these labels would have to be rewritten.
    Label("amount", popup, "<b>+" + std::to_string(UIGamePlayManager::BonusAmount(ParCoinType::Comercial)) + "</b>",
          {220.0f, 90.0f}, {80.0f, 50.0f}, Size::kTitle, Palette::kGold);
    engine::Text* caption = nullptr;
    engine::Button* ads = IconButton("btnAds", popup, {420.0f, 110.0f}, {0.0f, -95.0f}, "video",
                                     "GET " + std::to_string(UIGamePlayManager::BonusAmount(ParCoinType::ComercialX2)),
                                     Palette::kPurple, &caption);
    Wire(ads, gift, &UICormercialGift::Click_Ads, "Click_Ads");
    engine::Button* no = Button("btnNoThanks", popup, {300.0f, 70.0f}, {0.0f, -205.0f}, "NO THANKS", Palette::kPanelLight,
                                Size::kBody);
    Wire(no, gift, &UICormercialGift::Click_NoThanks, "Click_NoThanks");
}

// Builds the row of letter cells for the word to collect. Each cell gets a plate, a letter image
// and a ChildLetter that knows its own transform and image. UIGroupWord receives the cells, their
// spacing and the alphabet's sprites, and decides what to show.
void BuildLetterBar(GameObject* hudRoot, UIGamePlayManager& hud) {
    // Under the speed panel, top centre; the cells hang from the bar's top edge.
    GameObject* bar = engine::UiFactory::Node("uIGroupWord", hudRoot, {900.0f, 10.0f});
    Place(bar, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -170.0f});
    auto* word = bar->AddComponent<UIGroupWord>();
    hud.uIGroupWord = word;
    const Vector2 cell{92.0f, 92.0f};
    // Distance from centre to centre: the 92 wide cell plus a gap of 12 gives 104.
    word->cellSpacing = cell.x + 12.0f;
    // Eight cells are made whatever the word is, and each starts switched off. A word with more
    // letters than that would have no cell for the rest.
    for (int i = 0; i < 8; ++i) {
        GameObject* c = engine::UiFactory::Node("letters_" + std::to_string(i), bar, cell);
        // Each cell is created at the same x of 0, on top of the others. Spreading them out takes
        // the cellSpacing set above.
        Place(c, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, UIGroupWord::kRestY});
        auto* letter = c->AddComponent<ChildLetter>();
        letter->rectTransform = engine::RectTransform::Of(c);
        // A light plate, so a white letter and a dark silhouette both read over the city.
        Panel("plate", c, cell, {}, {0.72f, 0.78f, 0.9f, 0.55f}, 18.0f)->raycastTarget = false;
        // 18 smaller than the cell in both directions, which leaves a 9 wide rim of the plate
        // around the letter.
        engine::Image* img = engine::UiFactory::ImageNode("letter", c, cell - Vector2{18.0f, 18.0f});
        img->raycastTarget = false;
        letter->letter = img;
        word->letters.emplace_back(letter);
        c->SetActive(false);
    }
    // The slot is the letter's place in the alphabet: l = 2 loads "letter_C" into imgLetters[2].
    // Look a sprite up with the capital minus 'A'.
    for (int l = 0; l < 26; ++l)
        word->imgLetters[static_cast<size_t>(l)] = Picture(std::string("letter_") + static_cast<char>('A' + l), cell);
}

}  // namespace

// Entry point for the HUD's gifts. The corner gifts and the shop button become children of gameUi;
// the letter bar, the commercial popup and the reward card become children of hudRoot. The order
// of the calls under hudRoot matters, because later children are drawn over earlier ones.
void BuildHudGifts(GameObject* hudRoot, GameObject* gameUi, UIGamePlayManager& hud) {
    BuildCornerGifts(gameUi, hud);
    engine::Button* shop = IconButton("btnShop", gameUi, {190.0f, 76.0f}, {}, "gift", "SHOP", Palette::kAccent);
    Place(shop->gameObject(), {0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -220.0f});
    // The button can outlive the HUD object, so the press goes through a Ref and is dropped when
    // the HUD is gone. Capturing the hud reference itself would dangle.
    engine::Ref<UIGamePlayManager> hudRef(&hud);
    shop->onClick.Add([hudRef] { if (UIGamePlayManager* h = hudRef.Get()) h->ClickShop(); }, "ClickShop");
    BuildLetterBar(hudRoot, hud);
    BuildCommercialGift(hudRoot, hud);
    // Last, so the card lies over every other popup of the HUD.
    hud.animCollect = RewardCard(hudRoot);
}

// Builds the gift ladder: a title, a message, a timer text and one card for each entry of the
// steps table. Each card is a button with a ChildShop that holds its reward and the three overlays
// (ads, locked, cover) that show its state.
void BuildShop(GameObject* root, UIInstance& ui) {
    GameObject* screen = PanelNode("uIShop", root, NavigationType::Screen);
    auto* shop = screen->AddComponent<UIShop>();
    ui.uIShop = shop;
    Backdrop(screen, Palette::kNight);
    Title(screen, "FREE GIFTS");
    CurrencyBar(screen, false);
    Label("mess", screen, "Watch a video to claim each gift in turn.", {1200.0f, 60.0f}, {0.0f, 250.0f}, Size::kBody,
          Palette::kTextDim);
    engine::Text* time = Label("txtTime", screen, "", {600.0f, 60.0f}, {0.0f, -300.0f}, Size::kHeading, Palette::kGold);
    // The timer starts empty and hidden; UIShop keeps the text so that it can fill it in and
    // switch it on.
    shop->txtTime = time;
    time->gameObject()->SetActive(false);

    // The ladder: one card per step, claimed left to right.
    struct Step {
        RewardType type;
        int value;
    };
    // The order of this table is the order of claiming, and the index becomes the card's id and
    // its "GIFT n" number. The screen shows value as it stands here, so the label and the reward
    // on the component cannot drift apart.
    const Step steps[] = {{RewardType::Coin, 1000}, {RewardType::Gem, 10}, {RewardType::Coin, 2000},
                          {RewardType::Gem, 20},    {RewardType::Coin, 3000}, {RewardType::Gem, 50}};
    // Six cards of 250 with five gaps of 26 need 1630, which fits the 1700 width. A seventh would
    // need 1906, so a longer table calls for smaller cards or a wider ladder.
    GameObject* ladder = engine::UiFactory::Node("childShops", screen, {1700.0f, 380.0f}, {0.0f, -10.0f});
    const Vector2 size{250.0f, 340.0f};
    const int count = static_cast<int>(std::size(steps));
    for (int i = 0; i < count; ++i) {
        // Centres the row on the ladder for any count. With six cards the middle index is 2.5 and
        // the step 276, so the first card sits at -690 and the last at 690.
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * (size.x + 26.0f);
        engine::Button* b = Button(std::to_string(i), ladder, size, {x, 0.0f}, "", Palette::kPanelLight);
        GameObject* go = b->gameObject();
        // Made before the card's texts and icons, so the glow is drawn beneath them.
        auto* glow = engine::UiFactory::Node("partical", go, size)->AddComponent<engine::UIParticleImage>();
        glow->raycastTarget = false;
        glow->loop = true;
        // No burst, just a steady stream: 14 particles a second living 1.2 seconds keep about 17
        // alive at once.
        glow->burst = 0;
        glow->rate = 14.0f;
        glow->emitRadius = 110.0f;
        glow->startSpeed = 40.0f;
        glow->lifetime = 1.2f;
        glow->startSize = 18.0f;
        glow->endSize = 4.0f;
        glow->startColor = {1.0f, 0.85f, 0.3f, 0.9f};
        // Same colour as the start with zero alpha, so a particle fades out without changing its
        // tint.
        glow->endColor = {1.0f, 0.85f, 0.3f, 0.0f};
        auto* step = go->AddComponent<ChildShop>();
        step->id = i;
        step->rewardType = steps[i].type;
        step->value = steps[i].value;
        step->btn = b;
        step->partical = glow;
        // The card keeps a link back to its shop, and the shop lists the card in childShops.
        step->shop = shop;
        const bool coin = steps[i].type == RewardType::Coin;
        Label("day", go, "<b>GIFT " + std::to_string(i + 1) + "</b>", {220.0f, 50.0f}, {0.0f, 135.0f}, Size::kBody,
              Palette::kTextDim);
        Icon("icon", go, coin ? "coin" : "gem", {130.0f, 130.0f}, {0.0f, 40.0f});
        Label("value", go, "<b>" + std::to_string(steps[i].value) + "</b>", {220.0f, 64.0f}, {0.0f, -58.0f},
              Size::kHeading, coin ? Palette::kGold : Palette::kGem);
        // The overlays are created in drawing order: ads, then locked, then cover. None of the
        // three plates takes raycasts, so a press on them still reaches the card's button.
        engine::Image* ads = Panel("ads", go, {200.0f, 62.0f}, {0.0f, -128.0f}, Palette::kPurple, 22.0f);
        ads->raycastTarget = false;
        Icon("video", ads->gameObject(), "video", {44.0f, 44.0f}, {-58.0f, 0.0f});
        Label("label", ads->gameObject(), "<b>FREE</b>", {110.0f, 56.0f}, {26.0f, 0.0f}, Size::kButton);
        step->ads = ads->gameObject();
        // The veil has an alpha of 0.6, so the reward stays readable through it. Its padlock sits
        // at y -118, over the FREE plate at -128.
        engine::Image* locked = Panel("locked", go, size, {}, {0.05f, 0.06f, 0.1f, 0.6f});
        locked->raycastTarget = false;
        Icon("lock", locked->gameObject(), "lock", {84.0f, 84.0f}, {0.0f, -118.0f});
        step->locked = locked->gameObject();
        // At 0.94 alpha this hides nearly all of the card, and being made last it also covers the
        // locked veil.
        engine::Image* cover = Panel("cover", go, size, {}, {0.08f, 0.1f, 0.15f, 0.94f});
        cover->raycastTarget = false;
        Icon("check", cover->gameObject(), "check", {96.0f, 96.0f}, {0.0f, 30.0f});
        Label("label", cover->gameObject(), "<b>CLAIMED</b>", {220.0f, 56.0f}, {0.0f, -70.0f}, Size::kButton,
              Palette::kGreen);
        step->cover = cover->gameObject();
        cover->gameObject()->SetActive(false);
        Wire(b, step, &ChildShop::Click, "ChildShop.Click");
        // Appended in loop order, so a card's position in childShops equals its id. Keep it that
        // way when cards are added.
        shop->childShops.emplace_back(step);
    }

    engine::Button* back = Button("btnBack", screen, {220.0f, 84.0f}, {}, "BACK", Palette::kPanelLight, Size::kButton);
    Place(back->gameObject(), {1.0f, 0.0f}, {1.0f, 0.0f}, {-40.0f, 40.0f});
    Wire(back, shop, &UIShop::ClickBack, "ClickBack");
    // Comes after Wire, so ClickBack is registered ahead of the hide.
    HideAfterPress(back, shop);
}

// Sets up the hook that makes the showroom car and builds the panel at the left of the screen,
// leaving the rest of the view to the car. The message, option cells and buttons start empty or
// hidden and are handed to UICustomCarGift to drive.
void BuildCarGift(GameObject* root, UIInstance& ui) {
    (void)ui;  // no caller opens it: it runs when its object is switched on
    // The hook is a static member, so one function serves every instance, and it captures nothing
    // that could go stale. Without a spot the car appears at the world origin. A null result means
    // no car could be made, and the caller has to expect that.
    UICustomCarGift::spawnCar = [](int bikeId, GameObject* spot) -> GameObject* {
        const engine::Vector3 at = spot ? spot->transform().position() : engine::Vector3{0.0f, 0.0f, 0.0f};
        // Side on to the garage's wide view.
        GameObject* car = SpawnCar(bikeId, at, 0.0f);
        if (!car) return nullptr;
        // A showroom car on the stand: held where it stands (the garage floor is no road).
        if (auto* body = car->GetComponent<engine::Rigidbody>()) {
            // Kinematic keeps forces and collisions from moving the body, so the car stays exactly
            // at the spot's position.
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
        }
        return car;
    };
    GameObject* screen = PanelNode("uICustomCarGift", root, NavigationType::Screen);
    auto* gift = screen->AddComponent<UICustomCarGift>();
    engine::Image* panel = Panel("panel", screen, {560.0f, 450.0f});
    Place(panel->gameObject(), {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f});
    GameObject* p = panel->gameObject();
    Label("gift", p, "<b>FREE PARTS</b>", {500.0f, 60.0f}, {0.0f, 180.0f}, Size::kBody, Palette::kGold);
    engine::Image* mess = Panel("mess", p, {500.0f, 90.0f}, {0.0f, 105.0f}, Palette::kPanelLight, 18.0f);
    gift->mess = mess->gameObject();
    gift->txtMess = Label("txtMess", mess->gameObject(), "", {480.0f, 80.0f}, {}, Size::kHeading);
    GameObject* content = engine::UiFactory::Node("content", p, {500.0f, 150.0f}, {0.0f, 40.0f});
    // With the pivot at the top, y 40 is the upper edge of the options. That is 20 below the
    // message plate, which ends at 105 - 45 = 60, and the 150 high area grows downwards from
    // there.
    engine::RectTransform::Of(content)->pivot = {0.5f, 1.0f};
    gift->content = content;
    // The screen calls this for each part it offers, so the look of a cell stays here and the
    // choice of items stays in the component.
    gift->childOption = [](GameObject* parent, const BaseItemData& item) {
        return OptionCell(parent, item, {140.0f, 130.0f}, UICustomCarGift::kOptions, 16.0f);
    };
    engine::Button* apply = Button("btnApply", p, {300.0f, 96.0f}, {0.0f, -155.0f}, "APPLY", Palette::kGreen);
    Wire(apply, gift, &UICustomCarGift::Click_Apply, "Click_Apply");
    gift->btnApply = apply->gameObject();
    // Overlaps the other button: APPLY covers y -107 to -203 and RIDE NOW -50 to -150. It also
    // reaches into the options area, so these parts are alternatives; both buttons start off and
    // should not be shown together.
    engine::Button* play = Button("btnPlay", p, {340.0f, 100.0f}, {0.0f, -100.0f}, "RIDE NOW", Palette::kAccent);
    Wire(play, gift, &UICustomCarGift::Click_Play, "Click_Play");
    gift->btnPlay = play->gameObject();
    apply->gameObject()->SetActive(false);
    play->gameObject()->SetActive(false);
}

// Registers one gallery entry for each gift view, with its scene and a function that brings the
// view up. The HUD shots go through hudDo, which first undoes what an earlier shot left behind and
// then runs the shot's own step. Some shots also write player data through PlayerPreb.
void AddGiftGalleryShots() {
    // Each shot starts from the riding HUD: the shop closed, time running, the HUD shown.
    auto hudDo = [](std::function<void(UIGamePlayManager&)> fn) {
        // Copies fn into the returned function, because the shot runs long after hudDo has
        // returned.
        return [fn] {
            UIGamePlayManager* hud = UIGamePlayManager::Instance();
            if (!hud) return;
            // An earlier shot may have left the clock stopped or slowed, and the views need
            // running time to animate.
            engine::Time::SetTimeScale(1.0f);
            if (UIInstance* ui = UIInstance::Instance())
                if (UIShop* shop = ui->uIShop.Get())
                    if (auto* a = shop->GetComponent<UIAnim>(); a && a->status() != UIAnimStatus::IsHide) a->Hide({}, true);
            // Hides the popup only if it is not hidden already, the same test as for the shop
            // above.
            if (UICormercialGift* g = hud->uICormercialGift.Get())
                if (auto* a = g->GetComponent<UIAnim>(); a && a->status() != UIAnimStatus::IsHide) a->Hide({}, true);
            if (auto* card = hud->uiAfterCutScene.Get()) card->gameObject()->SetActive(false);
            if (!hud->IsShown()) hud->OnGameUI();
            // The corner gifts out of sight (switching them off and on again puts them away).
            if (UIGameOtherGift* g = hud->uIGameOtherGift.Get(); g && g->gameObject()->activeSelf()) {
                g->gameObject()->SetActive(false);
                g->gameObject()->SetActive(true);
            }
            // Runs last, so the shot's own view is not closed again by the clean-up.
            fn(*hud);
        };
    };
    Gallery::Add({"uIShop", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      // Two gifts claimed three hours ago: claimed, ready and locked steps and the reset time.
                      PlayerPreb::SetShopReward(2);
                      // Both values must be stored before ClickShop opens the screen, so that it
                      // finds them when it sets up its cards.
                      PlayerPreb::SetTimeClaimShop(DateText::Format(DateText::Now() - std::chrono::hours{3}));
                      h.ClickShop();
                  })});
    Gallery::Add({"uIGameOtherGift", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      if (UIGameOtherGift* g = h.uIGameOtherGift.Get()) g->ShowBonusCoin();
                  })});
    Gallery::Add({"uIGameOtherGift_giftBox", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      UIGameOtherGift* g = h.uIGameOtherGift.Get();
                      engine::RectTransform* box = g ? g->gift.Get() : nullptr;
                      if (!box) return;
                      // Puts the box straight at its shown position instead of waiting for the
                      // slide.
                      box->anchoredPosition.x = UIGameOtherGift::kGiftIn;
                      box->gameObject()->SetActive(true);
                  })});
    Gallery::Add({"uICormercialGift", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      if (UICormercialGift* g = h.uICormercialGift.Get()) g->Init();
                  })});
    Gallery::Add({"uIGroupWord", kBigCitySceneName, hudDo([](UIGamePlayManager& h) {
                      UIGroupWord* bar = h.uIGroupWord.Get();
                      const Word* w = bar ? bar->ShownWord() : nullptr;
                      // The shot needs a second letter, since letter[1] is read below; without a
                      // word, or with a one-letter word, it stops here.
                      if (!w || w->letter.size() < 2) return;
                      // The first letter collected before; the second picked up now; the rest missing.
                      PlayerPreb::SetLetterPos(0, 1.0f);
                      // Init comes after the stored position and before GetLetter, so the first
                      // letter counts as collected earlier and the second as a fresh pick-up.
                      bar->Init();
                      bar->GetLetter(w->letter[1]);
                  })});
    // Runs in the garage, so it skips hudDo. The object is found by path, which ties this string
    // to the node name used in BuildCarGift.
    Gallery::Add({"uICustomCarGift", "Garage", [] {
                      if (auto* go = engine::UiDriver::Find("UIInstance/uICustomCarGift"))
                          if (auto* a = go->GetComponent<UIAnim>()) a->Show();
                  }});
}

}  // namespace ScreenBuilders
