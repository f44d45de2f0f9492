/*
 * Registers five gallery shots: the parked car on the riding ground, three steps of the win
 * sequence and the fail screen. A shot that opens a screen calls that screen's Init, kills the
 * tweens running under the screen's own address and then writes the end values by hand, so the
 * picture does not depend on how far an animation had got. The reward and fail shots also borrow
 * the shared current mission while Init runs and put it back straight after.
 */
#include "content/CarGallery.h"

#include "bike/CarComponent.h"
#include "content/BigCityScene.h"
#include "content/CarTemplates.h"
#include "content/ui/Gallery.h"
#include "platform/city/CarController.h"
#include "platform/city/VehicleSceneManager.h"
#include "data/PlayerPreb.h"
#include "data/UserDataManager.h"
#include "platform/ui/UIParticleImage.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UIInstance.h"
#include "screens/UILose.h"
#include "screens/UIWinTalk.h"

namespace {

// A car parked left of the bike's start, as the riding ground's player vehicle.
void ParkCar() {
    // Two shots call this, so a car left by the first is reused. Without the test a second car and
    // a second VehicleSceneManager would be made.
    if (engine::FindObjectOfType<CarComponent>()) return;
    engine::GameObject* car = SpawnCar(4, {-4.5f, 0.0f, 7.0f}, -25.0f);
    if (!car) return;
    // The manager is made after the null check, so it never exists without a car to point at.
    auto* scene = engine::GameObject::Create("VehicleSceneManager")->AddComponent<engine::VehicleSceneManager>();
    scene->activePlayerVehicle = car->GetComponent<engine::CarController>();
    scene->activeMainCamera = engine::Camera::main();
}

// Null when there is no UI root or it holds no such screen; the shots then return and change
// nothing on the screen.
UIWinTalk* Talk() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->uiWinTalk.Get() : nullptr;
}

void On(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}

// Each shot shows the sequence as it stands once its phase has settled.
void SettleTalk(UIWinTalk& w) {
    // The kill has to come first: a tween still running would write over the values set below on
    // its next step.
    engine::Tweens::KillById(static_cast<const void*>(&w));
    if (auto* t = w.title.Get()) {
        // The x comes from the start point and the y from the end, because the title travels
        // straight up or down.
        t->anchoredPosition = {UIWinTalk::kTitleStart.x, UIWinTalk::kTitleEndY};
        t->transform().SetLocalScale(engine::Vector3(UIWinTalk::kTitleScale));
    }
    if (auto* f = w.fill.Get()) f->SetFillAmount(1.0f);
    if (auto* t = w.talk.Get()) t->anchoredPosition = {UIWinTalk::kTalkStart.x, UIWinTalk::kTalkEndY};
    if (auto* v = w.vfx.Get()) {
        v->anchoredPosition = {UIWinTalk::kVfxEndX, 0.0f};
        if (auto* p = v->gameObject()->GetComponent<engine::UIParticleImage>()) p->Stop();
    }
    if (auto* m = w.txtMess.Get(); m && !w.sponsorLines.empty()) m->SetText(w.sponsorLines[1]);
}

void SettleChest(UIWinPhaseOne& one) {
    engine::Tweens::KillById(static_cast<const void*>(&one));
    // The bar and the label are set apart from each other, so 0.5 here and "50%" below must be
    // changed together.
    if (auto* f = one.fill.Get()) f->SetFillAmount(0.5f);
    if (auto* t = one.txtPercent.Get()) {
        t->SetText("50%");
        t->color.a = 1.0f;
    }
    // Killing the tweens also drops a pending step that would have shown this button, so it is
    // switched on by hand.
    On(one.btnNoThanks.Get(), true);
}

void SettleCoins(UIWinPhaseTwo& two) {
    engine::Tweens::KillById(static_cast<const void*>(&two));
    if (auto* x3 = two.btnClaimX3.Get()) x3->SetFillAmount(1.0f);
    if (auto* p = two.parSpawn.Get()) {
        p->anchoredPosition = {UIWinPhaseTwo::kSpawnX, 0.0f};
        if (auto* ps = p->gameObject()->GetComponent<engine::UIParticleImage>()) ps->Stop();
    }
    On(two.claim.Get(), true);
}

}  // namespace

void RegisterCarGalleryShots() {
    Gallery::Add({"car_testground", "TestGround", ParkCar, Gallery::kNoPanel});
    Gallery::Add({"uiWinTalk", "TestGround", [] {
                      ParkCar();
                      UIWinTalk* w = Talk();
                      if (!w) return;
                      w->Init();
                      SettleTalk(*w);
                  }});
    Gallery::Add({"uIWinPhaseOne", "TestGround", [] {
                      UIWinTalk* w = Talk();
                      if (!w || !w->uIWinPhaseOne) return;
                      w->Init();
                      // Stops the talk sequence before the chest opens, so that it cannot go on
                      // behind the phase being shown.
                      engine::Tweens::KillById(static_cast<const void*>(w));
                      On(w->uIWinPhaseZero.Get(), false);
                      PlayerPreb::SetUnlockItemPercent(0.0f);  // a half-full chest
                      w->uIWinPhaseOne->Init();
                      SettleChest(*w->uIWinPhaseOne);
                  }});
    Gallery::Add({"uIWinPhaseTwo", "TestGround", [] {
                      UIWinTalk* w = Talk();
                      if (!w || !w->uIWinPhaseTwo) return;
                      w->Init();
                      engine::Tweens::KillById(static_cast<const void*>(w));
                      On(w->uIWinPhaseZero.Get(), false);
                      // A ZigZag win at level 7: 2970 coins, 8910 for the video.
                      UIInstance* ui = UIInstance::Instance();
                      // No null check is needed: Talk() got its screen through this same instance.
                      const MissionType was = ui->currentMission;
                      ui->currentMission = MissionType::ZigZag;
                      UserDataManager::Instance()->SetMissionLevel(MissionType::ZigZag, 7);
                      w->uIWinPhaseTwo->Init();
                      // Put back as soon as Init returns, so code that runs later sees the real
                      // mission and not ZigZag.
                      ui->currentMission = was;
                      SettleCoins(*w->uIWinPhaseTwo);
                  }});
    Gallery::Add({"uiLose", kBigCitySceneName, [] {
                      UIInstance* ui = UIInstance::Instance();
                      UILose* lose = ui ? ui->uiLose.Get() : nullptr;
                      if (!lose) return;
                      const MissionType was = ui->currentMission;
                      ui->currentMission = MissionType::ZigZag;
                      lose->Init(LoseReason::TimeOut);
                      ui->currentMission = was;
                      // The kill follows Init, as Init is what starts the screen's tweens; the
                      // lines below then show the middle part and both buttons.
                      engine::Tweens::KillById(static_cast<const void*>(lose));
                      if (auto* m = lose->middle.Get()) m->SetAlpha(1.0f);
                      if (auto* r = lose->btnRestart.Get()) r->gameObject()->SetActive(true);
                      On(lose->claim.Get(), true);
                  }});
}
