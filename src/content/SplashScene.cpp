/*
 * Builds the start-up scene in code as a tree of UI nodes, then hands the nodes to the controllers
 * through their public fields. RegisterSplashScene supplies the callback that puts it all
 * together: first the overlay canvas that outlives the scene, then the ads objects, then the
 * splash canvas with the brand screen under it. Layout sizes are in units of a 1080 x 1920
 * portrait canvas. Controllers find their widgets only through the pointers assigned here, so a
 * node that is renamed or moved must still be assigned to its field.
 */
#include "content/SplashScene.h"
#include "content/ui/ScreenBuilders.h"

#include "ads/AdmobNetworkController.h"
#include "ads/AdsManager.h"
#include "ads/AdsSplash.h"
#include "ads/BrandScreenController.h"
#include "base/EventSystemManager.h"
#include "base/UILoadingController.h"
#include "content/ui/Theme.h"
#include "base/UIToatsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using namespace Vantorix::Base::Ads;
using engine::GameObject;
using engine::UiFactory;

namespace {

// Desktop windows are landscape: the canvases match the height of the portrait layout.
const engine::Color kNight = UiTheme::Palette::kNight;
const engine::Color kTrack = UiTheme::Palette::kTrack;
const engine::Color kAccent = UiTheme::Palette::kAccent;

// Sets the style shared by the fixed captions: white, centred, placed by an offset from the node's
// anchor. The caller gets the Text back so that it can keep it for later changes, as with
// statusTxt and autoCloseTxt; the titles ignore it.
engine::Text* Label(const std::string& name, GameObject* parent, const std::string& text, engine::Vector2 size,
                    engine::Vector2 pos, int fontSize) {
    engine::Text* t = UiFactory::TextNode(name, parent, text, size);
    t->GetComponent<engine::RectTransform>()->anchoredPosition = pos;
    t->color = engine::Color::white();
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->SetFontSize(fontSize);
    return t;
}

}  // namespace

// The global overlays live on one canvas kept across scenes: the bar's last step and the
// one-second overlay after an ad run over later scenes.
void BuildGlobalOverlays() {
    GameObject* canvas = UiFactory::Canvas("GlobalOverlays", {1080.0f, 1920.0f}, 1.0f);
    // Marking the root canvas is enough for both the loading overlay and the toast, because both
    // are built beneath it.
    engine::DontDestroyOnLoad(canvas);
    // The one UI event system, kept for every later scene.
    if (!EventSystemManager::Instance()) {
        engine::EventSystem* es = UiFactory::EventSystemObject("EventSystem");
        es->gameObject()->AddComponent<EventSystemManager>()->eventSystem = es;
    }

    GameObject* loading = UiFactory::Stretched("UILoading", canvas);
    auto* lc = loading->AddComponent<UILoadingController>();
    GameObject* container = UiFactory::Stretched("container", loading);
    // The controller sits on the outer node and the visuals on this child, so the visuals can be
    // switched off without disabling the controller itself.
    lc->container = container;
    // The whole window, whatever its shape, under the portrait picture: nothing of the scene
    // loading behind shows round it.
    UiFactory::Stretched("backdrop", container)->AddComponent<engine::Image>()->color = kNight;
    lc->backgroundImg = UiFactory::ImageNode("backgroundImg", container, {1080.0f, 1920.0f});
    // No sprite is assigned yet, so the picture starts in the same flat colour as the backdrop.
    lc->backgroundImg->color = kNight;
    for (const char* id : {"splash_bg_0", "splash_bg_1", "splash_bg_2"})
        lc->backgroundSprites.push_back(engine::Sprite{id, id, {1080.0f, 1920.0f}});
    UiTheme::Panel("fillTrack", container, {800.0f, 30.0f}, {0.0f, -700.0f}, kTrack, 15.0f);
    // Same size and offset as fillTrack, so the fill covers the track exactly when full. Change
    // both together, along with the rounded sprite below, which is cut for 800 x 30 with radius
    // 15, half the height.
    lc->fillImg = UiFactory::ImageNode("fillImg", container, {800.0f, 30.0f}, {0.0f, -700.0f});
    lc->fillImg->SetSprite(UiTheme::RoundRect({800.0f, 30.0f}, 15.0f));
    lc->fillImg->type = engine::Image::Type::Filled;
    lc->fillImg->color = kAccent;
    lc->statusTxt = Label("statusTxt", container, lc->statusString, {800.0f, 60.0f}, {0.0f, -630.0f}, 36);
    Label("title", container, "<b>MOTO <color=#FF8A1F>METRO</color></b>", {1000.0f, 200.0f}, {0.0f, 200.0f}, 110);

    GameObject* toast = UiFactory::Stretched("UIToats", canvas);
    auto* tc = toast->AddComponent<UIToatsController>();
    tc->_uiContentVerticalLayoutGroup = toast->AddComponent<engine::VerticalLayoutGroup>();
    // The 700 x 90 box leaves the 680 x 80 text a margin of 10 units at the sides and 5 above and
    // below.
    GameObject* box = UiFactory::Node("toastBox", toast, {700.0f, 90.0f});
    // The group is on the box, the parent of the text, so one alpha value fades background and
    // text together.
    tc->_canvasGroup = box->AddComponent<engine::CanvasGroup>();
    auto* boxImg = box->AddComponent<engine::Image>();
    boxImg->SetSprite(UiTheme::RoundRect({700.0f, 90.0f}, 30.0f));
    boxImg->color = engine::Color{0.0f, 0.0f, 0.0f, 0.75f};
    tc->_toastText = UiFactory::TextNode("toastText", box, "", {680.0f, 80.0f});
    tc->_toastText->color = engine::Color::white();
}

namespace {

void BuildAds() {
    GameObject* go = GameObject::Create("AdsManager");
    go->AddComponent<AdsManager>();
    // Made a child of the AdsManager object, so the network shares its parent's lifetime and
    // active state.
    GameObject* net = GameObject::Create("AdmobNetworkController", go);
    net->AddComponent<AdmobNetworkController>()->networkType = AdsNetworks::Admob;
}

// Builds three selectable bike tiles, a countdown caption and a confirm button, and returns the
// controller so the caller can hand it to the splash. Links run both ways: each item points to the
// screen, and the screen lists the items in left-to-right order.
BrandScreenController* BuildBrandScreen(GameObject* parent) {
    GameObject* screen = UiFactory::Stretched("brandScreen", parent);
    auto* bs = screen->AddComponent<BrandScreenController>();
    UiFactory::Stretched("bg", screen)->AddComponent<engine::Image>()->color = kNight;
    Label("title", screen, "<b>CHOOSE YOUR FAVOURITE</b>", {900.0f, 80.0f}, {0.0f, 500.0f}, 56);
    const engine::Color paints[] = {{0.9f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.55f, 0.95f, 1.0f}, {1.0f, 0.75f, 0.15f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        // Centres fall at x = -320, 0 and 320. With tiles 280 wide that leaves gaps of 40 and a
        // row of 920, inside the 1080 canvas.
        engine::Button* button = UiFactory::ButtonNode("item_" + std::to_string(i), screen, {280.0f, 280.0f},
                                                       {-320.0f + 320.0f * static_cast<float>(i), 200.0f});
        GameObject* itemGo = button->gameObject();
        auto* item = itemGo->AddComponent<BrandItemController>();
        item->btn = button;
        item->itemBG = itemGo->GetComponent<engine::Image>();
        item->unselectSprite = UiTheme::Picture("tile_off", {280.0f, 280.0f});
        item->selectedSprite = UiTheme::Picture("tile_on", {280.0f, 280.0f});
        // Every tile starts unselected: the off picture here agrees with the tick hidden below.
        item->itemBG->SetSprite(item->unselectSprite);
        engine::Image* bike = UiFactory::ImageNode("bike", itemGo, {220.0f, 220.0f});
        bike->SetSprite(UiTheme::BikeThumb(paints[i]));
        // The picture covers most of the tile, so it must let pointer hits through to the button
        // behind it.
        bike->raycastTarget = false;
        // An offset of 100 plus half of 64 reaches 132, which keeps the tick 8 units inside the
        // tile's edge at 140.
        item->tickGO = UiTheme::Icon("tick", itemGo, "check", {64.0f, 64.0f}, {100.0f, 100.0f})->gameObject();
        item->tickGO->SetActive(false);
        item->brandScreenController = bs;
        bs->brandItems.emplace_back(item);
    }
    bs->autoCloseTxt = Label("autoCloseTxt", screen, "", {900.0f, 60.0f}, {0.0f, -120.0f}, 36);
    engine::Button* confirm = UiTheme::Button("confirmBtn", screen, {400.0f, 120.0f}, {0.0f, -300.0f}, "CONFIRM");
    bs->confirmBtn = confirm;
    return bs;
}

}  // namespace

void RegisterSplashScene() {
    engine::SceneManager::Register(kSplashSceneName, [] {
        BuildGlobalOverlays();
        BuildAds();
        GameObject* root = UiFactory::Canvas("AdsSplash", {1080.0f, 1920.0f}, 1.0f);
        auto* splash = root->AddComponent<AdsSplash>();
        splash->sceneName = kSplashTargetScene;
        splash->brandScreen = BuildBrandScreen(root);
        // Comes after BuildBrandScreen so that the tiles and the confirm button already exist
        // under root.
        ScreenBuilders::AttachButtonSounds(root);
    });
}
