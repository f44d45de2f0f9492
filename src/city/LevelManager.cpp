/*
 * Tells what the bike should head for next and leads from the level's intro back to play. Passed
 * shortens the checkpoint list that NextTarget reads from the front, so progress is kept in the
 * list itself. CutSceneDone hides the change behind the black layer: it fades to black, switches
 * the virtual camera off, opens the HUD or the mini-game card, and then clears the layer.
 */
#include "city/LevelManager.h"

#include <algorithm>

#include "city/GameManager.h"
#include "city/UIGamePlayManager.h"
#include "platform/anim/Timeline.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Image.h"
#include "screens/RideOverlays.h"
#include "screens/UIInstance.h"

namespace {
void SetOn(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* o = g.Get()) o->SetActive(on);
}
}  // namespace

engine::GameObject* LevelManager::NextTarget() const {
    for (const auto& c : shipPos)
        if (engine::GameObject* g = c.Get()) return g;
    return endPos.Get();
}

void LevelManager::Passed(engine::GameObject* checkpoint) {
    // Empty references go out along with the passed one; remove_if keeps the order of the rest, so
    // the front stays the next checkpoint.
    shipPos.erase(std::remove_if(shipPos.begin(), shipPos.end(),
                                 [checkpoint](const engine::Ref<engine::GameObject>& r) {
                                     return !r.Get() || r.Get() == checkpoint;
                                 }),
                  shipPos.end());
}

void LevelManager::CutSceneDone() {
    if (engine::PlayableDirector* t = timeline.Get()) t->Stop();
    GameManager* gm = GameManager::Instance();
    if (gm) SetOn(gm->virtualCamera, true);
    UIInstance* ui = UIInstance::Instance();
    engine::Image* black = ui ? ui->layerBlack.Get() : nullptr;
    auto after = [] {
        // With a black layer this runs only after the fade, when objects found earlier may be
        // gone, so everything is looked up again.
        UIInstance* root = UIInstance::Instance();
        engine::Image* layer = root ? root->layerBlack.Get() : nullptr;
        if (layer) {
            engine::Ref<engine::Image> ref(layer);
            // The whole passage takes 0.4 s to black, 1 s held and 0.4 s to clear.
            engine::DOFade(layer, 0.0f, 0.4f)->SetDelay(1.0f).OnComplete([ref] {
                if (engine::Image* l = ref.Get()) l->gameObject()->SetActive(false);
            });
        }
        if (GameManager* g = GameManager::Instance()) SetOn(g->virtualCamera, false);
        UIGamePlayManager* hud = UIGamePlayManager::Instance();
        if (!hud) return;
        if (root && root->currentMission == MissionType::RopeBank) hud->OnGameUI();
        else if (UIAfterCutScene* card = hud->uiAfterCutScene.Get()) card->Init(CutSceneType::MiniGame);
    };
    if (!black) {
        after();
        return;
    }
    black->gameObject()->SetActive(true);
    engine::DOFade(black, 1.0f, 0.4f)->OnComplete(after);
}
