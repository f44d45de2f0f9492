/*
 * Walks a list of shots through the running game, writes one PNG per shot and then quits the
 * world. The option handler records the target folder; a startup step later finds it set, puts the
 * root panels' shots ahead of those already added and hands a Photographer to the world. From
 * there Photographer::Input counts frames to load the scene, hide the root, open one panel and
 * save. The shot list and the folder are function-local statics that these steps share.
 */
#include "content/ui/Gallery.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/UIAnim.h"
#include "content/ui/UIRootBuilder.h"
#include "data/PlayerPreb.h"
#include "platform/app/AppHooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiDriver.h"
#include "screens/AnimCollect.h"
#include "screens/UIInstance.h"
#include "screens/UIGirl.h"
#include "screens/UITryMotor.h"
#include "screens/UIUnlockGirl.h"

namespace Gallery {
namespace {

// Built on first use, so Add also works during the static initialisation of another source file.
std::vector<Shot>& Shots() {
    static std::vector<Shot> s;
    return s;
}
std::filesystem::path& Folder() {
    static std::filesystem::path p;
    return p;
}

// Every panel of the root hidden at once, so each shot shows one.
void HideRoot() {
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    for (engine::GameObject* child : ui->gameObject()->children()) {
        if (!child->IsAlive()) continue;
        if (auto* anim = child->GetComponent<UIAnim>()) {
            if (anim->status() != UIAnimStatus::IsHide) anim->Hide({}, true);
        } else if (child->name() != "suggestCursor") {
            child->SetActive(false);
        }
    }
}

void ShowRootPanel(const std::string& path) {
    engine::GameObject* go = engine::UiDriver::Find(path);
    if (!go) return;
    if (auto* anim = go->GetComponent<UIAnim>()) anim->Show();
    else go->SetActive(true);
}

// A shot takes 110 Input calls, because frame_ returns to 0 after the save: three shots take 330
// calls, and call 331 finds index_ past the end and quits. The gaps before frames 40, 50 and 110
// leave time for the load, the hiding and the panel's opening.
class Photographer : public engine::System {
public:
    void Input() override {
        auto& shots = Shots();
        engine::World& w = engine::World::Get();
        if (index_ >= shots.size()) {
            w.Quit();
            return;
        }
        const Shot& shot = shots[index_];
        ++frame_;
        // Consecutive shots of one scene share its load, so whatever an earlier shot opened is
        // still up until HideRoot runs at frame 40.
        if (frame_ == 1 && w.activeSceneName() != shot.scene) engine::SceneManager::LoadScene(shot.scene);
        if (frame_ == 40) {
            HideRoot();
        } else if (frame_ == 50) {
            if (shot.show) shot.show();
        } else if (frame_ == 110) {
            // The frame drawn after the panel settled.
            auto* rs = engine::RenderSystem::Current();
            const auto file = Folder() / (shot.name + ".png");
            if (!rs || !rs->SaveFrame(file)) std::fprintf(stderr, "gallery: could not write %s\n", file.c_str());
            else std::fprintf(stderr, "gallery: %s\n", file.c_str());
            // Reached after a failed write too, so one bad shot is reported and the run goes on.
            ++index_;
            frame_ = 0;
        }
    }

private:
    size_t index_ = 0;
    int frame_ = 0;
};

void AddRootShots() {
    for (const std::string& path : UIRootPanels()) {
        // "a/b/uIGirl" gives "uIGirl". Without a slash rfind returns npos, adding 1 wraps to 0,
        // and the whole path is kept.
        const std::string name = path.substr(path.rfind('/') + 1);
        std::function<void()> show = [path] { ShowRootPanel(path); };
        if (name == "animCollect")
            show = [path] {
                if (auto* go = engine::UiDriver::Find(path))
                    if (auto* c = go->GetComponent<AnimCollect>()) c->Init(RewardType::Coin, 500);
            };
        if (name == "uIGirl")
            show = [] {
                if (UIInstance* ui = UIInstance::Instance())
                    if (UIGirl* g = ui->uIGirl.Get()) g->Init();
            };
        if (name == "uIUnlockGirl")
            show = [] {
                if (UIInstance* ui = UIInstance::Instance())
                    if (UIUnlockGirl* g = ui->uIUnlockGirl.Get()) g->Init();
            };
        if (name == "uITryMotor")
            show = [] {
                if (UIInstance* ui = UIInstance::Instance())
                    if (UITryMotor* m = ui->uITryMotor.Get()) m->Init();
            };
        Add({name, "Garage", show});
    }
    // The unlock popup's claim card, as it stands four seconds after the intro.
    Add({"uIUnlockGirl_claim", "Garage", [] {
             UIInstance* ui = UIInstance::Instance();
             UIUnlockGirl* g = ui ? ui->uIUnlockGirl.Get() : nullptr;
             if (!g) return;
             g->Init();
             for (auto* o : {&g->intro, &g->getGirl, &g->btnX})
                 if (engine::GameObject* go = o->Get()) go->SetActive(o != &g->intro);
         }});
}

}  // namespace

void Add(Shot shot) { Shots().push_back(std::move(shot)); }

void RegisterOption() {
    engine::AppHooks::AddOption({"--gallery", "DIR", "write a PNG of every screen and popup into DIR, then quit (windowed)",
                                 [](const std::string& dir) {
                                     if (dir.empty()) return false;
                                     std::error_code ec;
                                     std::filesystem::create_directories(dir, ec);
                                     Folder() = dir;
                                     return !ec;
                                 }});
    engine::AppHooks::AddStartupStep([] {
        // An empty folder means the option was not given, and the game starts normally.
        if (Folder().empty()) return;
        // A returning player, so the garage opens on its own screen under the shots.
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetShowDaily(1);
        // AddRootShots appends to the same list, so the shots added earlier are set aside first
        // and put back behind the root panels.
        std::vector<Shot> later = std::move(Shots());
        Shots().clear();
        AddRootShots();
        for (auto& s : later) Shots().push_back(std::move(s));
        // Adopted after the list is complete, since a Photographer that finds no shots quits on
        // its first Input.
        engine::World::Get().AdoptSystem(std::make_unique<Photographer>());
    });
}

}  // namespace Gallery
