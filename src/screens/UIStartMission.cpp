/*
 * Plays four pictures in turn as a start countdown, then sets the mission going. OnEnable resets
 * the pictures and builds one tween sequence per picture, tagged with the component's address so
 * that OnDisable can stop them together. The fourth sequence calls StartGame when it completes;
 * StartGame releases the bike, switches on what the mission type needs and switches its own object
 * off. Both check for a result screen first, so no mission starts beneath one.
 */
#include "screens/UIStartMission.h"

#include <vector>

#include "bike/TorquixBikeControllerPro.h"
#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/MissionResult.h"
#include "screens/UICrash.h"
#include "screens/UIInstance.h"

namespace {

MissionType Mission() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->currentMission : MissionType::None;
}

// The picture and its caption fade together.
std::vector<engine::Graphic*> Graphics(engine::RectTransform* rt) {
    return rt->gameObject()->GetComponentsInChildren<engine::Graphic>(true);
}

}  // namespace

void UIStartMission::OnEnable() {
    struct Step {
        engine::RectTransform* picture;
        engine::Vector2 start;
        float endX;
        float delay;
    };
    // A step is 0.2 s of slide plus 0.8 s of fade, so delays one second apart play the pictures
    // back to back. The last starts at 3 s and ends at 4 s, which is kSeconds; durations, delays
    // and that constant have to change together.
    const Step steps[] = {{img3.Get(), {1614.0f, 0.0f}, 60.0f, 0.0f},
                          {img2.Get(), {1614.0f, 0.0f}, 60.0f, 1.0f},
                          {img1.Get(), {1614.0f, 0.0f}, 40.0f, 2.0f},
                          {imgGO.Get(), {1730.0f, 0.0f}, 120.0f, 3.0f}};
    // A sequence left from an earlier run would call StartGame a second time.
    engine::Tweens::KillById(static_cast<const void*>(this));
    if (MissionResult::ResultShown()) {
        // Switched on late over a result screen (an intro's fade that was still running): it
        // shows nothing and never starts the mission.
        for (const Step& s : steps)
            if (s.picture)
                for (engine::Graphic* g : Graphics(s.picture)) g->color.a = 0.0f;
        return;
    }
    for (const Step& s : steps) {
        if (!s.picture) continue;
        s.picture->anchoredPosition = s.start;
        for (engine::Graphic* g : Graphics(s.picture)) g->color.a = 1.0f;
        // The picture's own graphic goes fully white; graphics below it keep their tint and only
        // get their alpha back.
        if (engine::Graphic* g = s.picture->GetComponent<engine::Graphic>()) g->color = engine::Color::white();
    }
    for (const Step& s : steps) {
        auto seq = engine::Tweens::NewSequence();
        if (s.picture) {
            seq->Append(engine::DOAnchorPosX(s.picture, s.endX, 0.2f));
            bool first = true;
            for (engine::Graphic* g : Graphics(s.picture)) {
                // Joined fades run side by side. Appended one after another, three graphics would
                // take 2.4 s instead of 0.8 s.
                if (first) seq->Append(engine::DOFade(g, 0.0f, 0.8f));
                else seq->Join(engine::DOFade(g, 0.0f, 0.8f));
                first = false;
            }
        } else {
            // A missing picture still uses up its second, so a missing last one still starts the
            // mission at 4 s.
            seq->AppendInterval(1.0f);
        }
        seq->SetDelay(s.delay);
        seq->SetId(static_cast<const void*>(this));
        if (&s == &steps[3]) {
            engine::Ref<UIStartMission> self(this);
            seq->OnComplete([self] {
                if (UIStartMission* s = self.Get()) s->StartGame();
            });
        }
    }
}

void UIStartMission::OnDisable() { engine::Tweens::KillById(static_cast<const void*>(this)); }

void UIStartMission::StartGame() {
    const MissionType type = Mission();
    GameManager* gm = GameManager::Instance();
    // The mission can end during the countdown; then nothing is started and only the countdown
    // goes away.
    if (MissionResult::ResultShown()) {
        gameObject()->SetActive(false);
        return;
    }
    // The bike was held from its placing until GO.
    if (auto* bike = gm ? gm->player.Get() : nullptr) bike->StartBike();
    if (type != MissionType::RopeBank && type != MissionType::MegaRamp && gm)
        if (engine::GameObject* traffic = gm->trafficComponent.Get()) traffic->SetActive(true);
    UIGamePlayManager* hud = UIGamePlayManager::Instance();
    switch (type) {
        case MissionType::RopeBank:
            MissionResult::StartCountdown(type);
            MissionResult::StartPoliceCars();
            if (UICopChase* chase = hud ? hud->uiCopChase.Get() : nullptr) chase->Init(UIFeeling::CopChase);
            break;
        case MissionType::Shipper:
        case MissionType::Rada:
        case MissionType::ZigZag: MissionResult::StartCountdown(type); break;
        default: break;
    }
    if (hud) {
        hud->OnGameUI();
        if (engine::GameObject* pause = hud->btnPause.Get()) pause->SetActive(true);
    }
    gameObject()->SetActive(false);
}
