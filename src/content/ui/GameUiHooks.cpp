#include "content/ui/GameUiHooks.h"

#include "base/UIAnim.h"
#include "content/ui/Gallery.h"
#include "platform/app/AppHooks.h"
#include "platform/core/GameObject.h"
#include "platform/render/WindowApp.h"
#include "platform/ui/Screen.h"
#include "screens/UIInstance.h"
#include "screens/UILoading.h"

std::string TopmostScreen() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return "-";
    if (UILoading* loading = ui->uiLoading.Get(); loading && loading->gameObject()->activeInHierarchy())
        return loading->gameObject()->name();
    std::string top = "-";
    // Later siblings draw over earlier ones.
    for (engine::GameObject* child : ui->gameObject()->children()) {
        if (!child->IsAlive() || !child->activeSelf()) continue;
        auto* anim = child->GetComponent<UIAnim>();
        if (anim && (anim->status() == UIAnimStatus::IsShow || anim->status() == UIAnimStatus::IsShowing))
            top = child->name();
    }
    return top;
}

void RegisterGameUiHooks() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::AppHooks::AddSummaryField("screen", [] { return TopmostScreen(); });
    Gallery::RegisterOption();
    // A headless run lays the screens out as the default window would, so scripted taps land
    // where a player's clicks would.
    engine::AppHooks::AddStartupStep([] {
        if (!engine::WindowApp::presenting())
            engine::Screen::SetResolution(engine::WindowApp::options().width, engine::WindowApp::options().height);
    });
}
