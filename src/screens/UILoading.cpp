/*
 * A request passes two checks, is announced to listeners, clears the panels off the UI root and
 * then hands over to a routine that follows the load frame by frame. The scene name doubles as the
 * busy flag: it is set before the routine starts and cleared when it ends.
 */
#include "screens/UILoading.h"

#include "screens/Counters.h"
#include "base/UIAnim.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/time/Routine.h"
#include "platform/ui/Image.h"
#include "screens/UIInstance.h"

UILoading* UILoading::Current() {
    UIInstance* ui = UIInstance::Instance();
    return ui ? ui->uiLoading.Get() : nullptr;
}

bool UILoading::LoadScence(const std::string& sceneName) {
    if (!engine::SceneManager::IsRegistered(sceneName)) {
        engine::Debug::LogWarning("LoadScence refused: '" + sceneName + "' is not a scene of the game");
        return false;
    }
    if (isLoading()) {
        engine::Debug::LogWarning("LoadScence refused: '" + sceneName + "' asked while '" + loadingScene_ +
                                  "' is loading");
        return false;
    }
    // Raised after both refusals, so listeners do not hide their parts for a load that never
    // starts.
    OnLoadStarting.Invoke();
    if (UIInstance* ui = UIInstance::Instance()) {
        // The overlay is left out because it is about to be shown.
        for (UIAnim* panel : ui->gameObject()->GetComponentsInChildren<UIAnim>(false))
            if (panel->gameObject() != gameObject() && panel->status() != UIAnimStatus::IsHide) panel->Hide();
    }
    gameObject()->SetActive(true);
    if (engine::Image* f = fill.Get()) f->SetFillAmount(0.0f);
    if (FirebaseManager::HasInstance()) FirebaseManager::Instance()->LogEvent("x_screen_loading");
    loadingScene_ = sceneName;
    StartRoutine(Load(sceneName));
    return true;
}

engine::Routine UILoading::Load(std::string sceneName) {
    auto op = engine::SceneManager::LoadSceneAsync(sceneName);
    // Without a load operation the loop is skipped, and the flag and overlay are still cleared
    // below.
    while (op && !op->isDone()) {
        if (engine::Image* f = fill.Get()) f->SetFillAmount(op->progress());
        co_await engine::NextFrame();
    }
    loadingScene_.clear();
    gameObject()->SetActive(false);
}
