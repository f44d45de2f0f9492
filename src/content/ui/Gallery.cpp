/*
 * Runs a photo session over the game's screens. Parsing the option fills in the folder; a startup
 * step then puts the root panels' shots ahead of those added earlier and hands over to a system
 * that works through the list by counting frames. For each shot it loads the scene if needed,
 * hides what is open, brings the panel up, checks that it is on top and saves the frame. The shot
 * list, folder, fault list and counter are function-local statics shared by these parts.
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
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiDriver.h"
#include "screens/AnimCollect.h"
#include "screens/UIInstance.h"
#include "screens/UIGirl.h"
#include "screens/UITryMotor.h"
#include "screens/UIUnlockGirl.h"

namespace Gallery {
namespace {

// Created on the first call, so Add also works from a static initialiser in another source file.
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

// The popups and screens of the scene's own canvases too (the city's crash, fine and offer
// popups), so a shot starts from the bare scene.
void HideScenePanels() {
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
        if (UIInstance* ui = UIInstance::Instance(); ui && canvas->gameObject() == ui->gameObject()) continue;
        // Panels are collected first and hidden after the walk, so nothing Hide does to the tree
        // can disturb the child lists being iterated.
        std::vector<UIAnim*> open;
        std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* go) {
            if (!go->IsAlive() || !go->activeInHierarchy()) return;
            auto* anim = go->GetComponent<UIAnim>();
            // A panel with NavigationType::None stays as it is, but its children are still
            // searched. Panels nested in a collected one are not, since the walk returns there.
            if (anim && anim->navigation != NavigationType::None && anim->status() != UIAnimStatus::IsHide) {
                open.push_back(anim);
                return;
            }
            for (engine::GameObject* child : go->children()) visit(child);
        };
        visit(canvas->gameObject());
        for (UIAnim* anim : open) anim->Hide({}, true);
    }
}

// Open, visible panels in draw order: the outermost open panel of each branch, or for a
// canvas or node without a panel of its own, the node itself when it is the one asked about.
std::vector<engine::GameObject*> OpenLayers(engine::GameObject* asked) {
    std::vector<engine::GameObject*> out;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
        std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* go) {
            if (!go->IsAlive() || !go->activeInHierarchy() || engine::CanvasGroup::GroupAlpha(go) < 0.01f) return;
            auto* anim = go->GetComponent<UIAnim>();
            // The walk stops at the first match, so when an open panel contains the asked one,
            // that outer panel is recorded and the asked node is not reached. Check allows for
            // this.
            if (go == asked || (anim && anim->status() != UIAnimStatus::IsHide)) {
                out.push_back(go);
                return;
            }
            for (engine::GameObject* child : go->children()) visit(child);
        };
        visit(canvas->gameObject());
    }
    return out;
}

bool IsWithin(const engine::GameObject* go, const engine::GameObject* ancestor) {
    for (const engine::GameObject* g = go; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

engine::GameObject* PanelOf(const Shot& shot) {
    if (!shot.panel.empty()) return engine::UiDriver::Find(shot.panel);
    // For "uIUnlockGirl_claim" this gives "uIUnlockGirl"; a name without '_' makes find return
    // npos and is taken whole.
    const std::string name = shot.name.substr(0, shot.name.find('_'));
    engine::GameObject* found = nullptr;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
        std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* go) {
            // Inactive nodes are searched too, so Check can report a panel as not active instead
            // of missing.
            if (found || !go->IsAlive()) return;
            if (go->name() == name) {
                found = go;
                return;
            }
            for (engine::GameObject* child : go->children()) visit(child);
        };
        visit(canvas->gameObject());
    }
    return found;
}

void ShowRootPanel(const std::string& path) {
    engine::GameObject* go = engine::UiDriver::Find(path);
    if (!go) return;
    if (auto* anim = go->GetComponent<UIAnim>()) anim->Show();
    else go->SetActive(true);
}

std::vector<std::string>& Faults() {
    static std::vector<std::string> f;
    return f;
}

int& Checked() {
    static int n = 0;
    return n;
}

// Spends a fixed number of frames on a shot: scene load at 1, hiding at 30, show at 50, picture at
// 50 plus shot.frames, which is 110 with the default of 60. frame_ then goes back to 0 and the
// next Input starts the following shot at 1. shot.frames has to be at least 1, because the show
// branch takes frame 50.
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
        if (frame_ == 1 && w.activeSceneName() != shot.scene) engine::SceneManager::LoadScene(shot.scene);
        // Hidden well before the show, so every hide has run its course when the panel comes in.
        if (frame_ == 30) {
            HideRoot();
            HideScenePanels();
        } else if (frame_ == 50) {
            if (shot.show) shot.show();
        } else if (frame_ == 50 + shot.frames) {
            // The frame drawn after the panel settled.
            ++Checked();
            // The check comes before the picture and does not prevent it, so a faulty shot still
            // gets its PNG, and a run without a window still does the checks.
            if (const std::string why = Check(shot); !why.empty()) {
                Faults().push_back(shot.name + ": " + why);
                engine::Debug::LogError("gallery: " + shot.name + " does not show its panel: " + why);
            }
            auto* rs = engine::RenderSystem::Current();
            const auto file = Folder() / (shot.name + ".png");
            if (!rs) std::fprintf(stderr, "gallery: %s checked (no window, no picture)\n", shot.name.c_str());
            else if (!rs->SaveFrame(file)) std::fprintf(stderr, "gallery: could not write %s\n", file.c_str());
            else std::fprintf(stderr, "gallery: %s\n", file.c_str());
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
        // Without a '/' rfind returns npos, and npos + 1 wraps to 0, so the whole path becomes the
        // name.
        const std::string name = path.substr(path.rfind('/') + 1);
        std::function<void()> show = [path] { ShowRootPanel(path); };
        // The four panels named below replace the plain show with a call to their own Init.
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
             // The loop compares addresses, so intro is switched off while getGirl and btnX are
             // switched on.
             for (auto* o : {&g->intro, &g->getGirl, &g->btnX})
                 if (engine::GameObject* go = o->Get()) go->SetActive(o != &g->intro);
         }});
}

}  // namespace

// A show callback must not call this: it runs from an element of the same vector, which may move
// when the vector grows.
void Add(Shot shot) { Shots().push_back(std::move(shot)); }

const std::vector<std::string>& ShotFaults() { return Faults(); }
int ShotsChecked() { return Checked(); }

// The tests run in order and the first failure gives the reason. A panel still in its show
// animation fails too, since only IsShow passes, so shot.frames has to outlast the animation.
std::string Check(const Shot& shot) {
    if (shot.panel == kNoPanel) return {};
    engine::GameObject* panel = PanelOf(shot);
    if (!panel) return "no panel " + (shot.panel.empty() ? shot.name.substr(0, shot.name.find('_')) : shot.panel);
    if (!panel->activeInHierarchy()) return panel->Path() + " is not active";
    if (auto* anim = panel->GetComponent<UIAnim>(); anim && anim->status() != UIAnimStatus::IsShow)
        return panel->Path() + " is " + ToString(anim->status());
    if (engine::CanvasGroup::GroupAlpha(panel) < 0.01f) return panel->Path() + " is transparent";
    const auto layers = OpenLayers(panel);
    if (layers.empty()) return panel->Path() + " is not drawn";
    engine::GameObject* top = layers.back();
    // The last layer has to be the panel itself or an outer panel recorded in its place; anything
    // else in that position covers it.
    if (!IsWithin(top, panel) && !IsWithin(panel, top)) return top->Path() + " is drawn over " + panel->Path();
    return {};
}

void RegisterOption() {
    // Fixed steps, so every panel has run the same animation frames whatever the machine's speed.
    engine::AppHooks::AddOption({"--gallery", "DIR", "write a PNG of every screen and popup into DIR, then quit (windowed)",
                                 [](const std::string& dir) {
                                     if (dir.empty()) return false;
                                     std::error_code ec;
                                     std::filesystem::create_directories(dir, ec);
                                     Folder() = dir;
                                     return !ec;
                                 },
                                 /*impliesFixedStep=*/true});
    engine::AppHooks::AddStartupStep([] {
        // Without the option the folder stays empty, and the step leaves the player flags and the
        // shot list alone.
        if (Folder().empty()) return;
        // A returning player, so the garage opens on its own screen under the shots.
        PlayerPreb::SetFirstTimeOpenGame(1);
        PlayerPreb::SetFirstTimeTryCar(1);
        PlayerPreb::SetShowDaily(1);
        // The city's one-time rate popup would come up over whichever city shot is taken first.
        PlayerPreb::SetShowUIRate(true);
        // Shots added by other code are set aside so that the root panels come first; the others
        // follow in the order they were added.
        std::vector<Shot> later = std::move(Shots());
        Shots().clear();
        AddRootShots();
        for (auto& s : later) Shots().push_back(std::move(s));
        engine::World::Get().AdoptSystem(std::make_unique<Photographer>());
    });
}

}  // namespace Gallery
