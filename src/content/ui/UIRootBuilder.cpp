#include "content/ui/UIRootBuilder.h"

#include "screens/UIGaraManager.h"

#include "base/EventSystemManager.h"
#include "base/UIAnimManager.h"
#include "platform/ui/RectTransform.h"
#include "content/BikeTemplates.h"
#include "content/NativeAdTemplates.h"
#include "content/ui/ScreenBuilders.h"
#include "content/ui/Theme.h"
#include "data/CatalogueItems.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiFactory.h"
#include "screens/ChildOption.h"
#include "screens/UIGaraManager.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

using engine::GameObject;
using engine::Vector2;
using namespace UiTheme;

namespace {

// The picture of a catalogue item: bikes in their paint, parts by kind, outfits in their colour.
engine::Sprite AvatarOf(const BaseItemData& item) {
    switch (item.itemType) {
        case ItemType::Car: return BikeThumb(BikePaint(item.id));
        case ItemType::Tire: return Picture("tire");
        case ItemType::Rim: return Picture("rim");
        case ItemType::DishBrake: return Picture("disc");
        case ItemType::Smoke: return Picture("smoke");
        case ItemType::Skin: return Picture("skin");
        case ItemType::Color: return Picture("paint");
        case ItemType::Glasses: case ItemType::Hair: case ItemType::Set: case ItemType::Shirt: case ItemType::Mask:
        case ItemType::Pants: case ItemType::Shoes: case ItemType::HairColor:
            return OutfitThumb(item.itemType, static_cast<const CharacterItem&>(item).color);
        case ItemType::Girl: return Picture(item.itemAvatar, {192.0f, 192.0f});
        default: return {};
    }
}

void BuildLoading(GameObject* root, UIInstance& ui) {
    GameObject* go = engine::UiFactory::Stretched("uiLoading", root);
    auto* loading = go->AddComponent<UILoading>();
    Backdrop(go, Palette::kNight)->gameObject()->SetName("bg");
    Label("title", go, "<b>MOTO <color=#FF8A1F>METRO</color></b>", {1200.0f, 200.0f}, {0.0f, 120.0f}, 120);
    Label("status", go, "LOADING...", {800.0f, 60.0f}, {0.0f, -200.0f}, Size::kBody, Palette::kTextDim);
    engine::Image* bar = Bar("bar", go, {900.0f, 28.0f}, {0.0f, -260.0f}, Palette::kAccent);
    loading->fill = bar->gameObject()->FindChild("fill")->GetComponent<engine::Image>();
    ui.uiLoading = loading;
    go->SetActive(false);
}

}  // namespace

UIInstance* BuildUIRoot() {
    if (UIInstance* live = UIInstance::Instance()) return live;
    ChildOption::avatarOf = AvatarOf;
    if (!EventSystemManager::Instance()) {
        auto* es = engine::UiFactory::EventSystemObject("EventSystem");
        es->gameObject()->AddComponent<EventSystemManager>()->eventSystem = es;
    }
    GameObject* root = engine::UiFactory::Canvas("UIInstance", kReference, 1.0f);
    // Every popup sits above whatever canvas a scene brings (the city's HUD and minimap), however
    // the scenes were loaded; only the full-screen ad overlay is higher still.
    root->GetComponent<engine::Canvas>()->sortingOrder = kUIRootSortingOrder;
    auto* ui = root->AddComponent<UIInstance>();
    // The panels slide and fade within the root (no panel manager of its own: a later one would
    // remove the root).
    if (!UIAnimManager::RootRectTransform) {
        UIAnimManager::RootTransform = root;
        UIAnimManager::RootRectTransform = engine::RectTransform::Of(root);
    }
    ScreenBuilders::BuildGarageScreen(root, *ui);
    // The root's native ad: a strip in the garage screen's bottom left corner, under the bike
    // list, where no button of the screen comes (the action row sits right of it), hidden until
    // an ad has loaded. It lives in that screen so it goes with it: over a ride it would cover
    // the steering buttons. First among the screen's children, so the screen's own buttons draw,
    // and take presses, over it.
    GameObject* adParent = ui->uiGara.Get() ? ui->uiGara->gameObject() : root;
    auto* ad = BuildNativeAdView(adParent, {"nativeAds", NativeAdLayout::Banner});
    ad->gameObject()->transform().SetAsFirstSibling();
    engine::RectTransform* adRect = engine::RectTransform::Of(ad->gameObject());
    adRect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    adRect->pivot = {0.0f, 0.0f};
    adRect->anchoredPosition = {30.0f, 18.0f};
    ad->gameObject()->transform().SetLocalScale({0.59f, 0.59f, 1.0f});
    ui->nativeAds = ad;
    ScreenBuilders::BuildCustomScreen(root, *ui);
    ScreenBuilders::BuildCharacterStore(root, *ui);
    ScreenBuilders::BuildFirstRunScreens(root, *ui);
    ScreenBuilders::BuildDailyScreens(root, *ui);
    ScreenBuilders::BuildShop(root, *ui);
    ScreenBuilders::BuildCarGift(root, *ui);
    ScreenBuilders::BuildSharedWidgets(root, *ui);
    ScreenBuilders::BuildResultScreens(root, *ui);
    ScreenBuilders::BuildPauseScreens(root, *ui);
    ScreenBuilders::BuildGirlScreens(root, *ui);
    ScreenBuilders::BuildDialogueScreens(root, *ui);
    GameObject* black = engine::UiFactory::Stretched("layerBlack", root);
    auto* img = black->AddComponent<engine::Image>();
    img->color = {0.0f, 0.0f, 0.0f, 0.0f};
    ui->layerBlack = img;
    black->SetActive(false);
    BuildLoading(root, *ui);
    ScreenBuilders::AttachButtonSounds(root);
    ScreenBuilders::AttachDelayClick(root, {"uiGara/main/actions/btnRace", "uITryCharacter/btnRace"});
    return ui;
}

std::vector<std::string> UIRootPanels() {
    return {"UIInstance/uiGara",          "UIInstance/uiGaraCustom", "UIInstance/uICharacterStore",
            "UIInstance/uIChooseCar",     "UIInstance/uITryCharacter", "UIInstance/uITryMotor",
            "UIInstance/uIGirl",          "UIInstance/uIUnlockGirl",
            "UIInstance/uINoti",          "UIInstance/animCollect",  "UIInstance/uiLoading"};
}
