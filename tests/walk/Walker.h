#pragma once
// A seeded play-through over the real game, as the executable runs it: a fresh data folder, the
// start-up steps, the default start scene, frames of exactly 1/60 s. Each second it presses a
// random visible, interactable button of the panel on top (and rides the bike in between), and
// after every step it checks what a player must never meet. Every action is written down as a
// line of the executable's --input script, so a failing seed is replayed with
//   motometro --headless --seed N --data-dir <fresh> --input <script> --seconds S
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/UIAnim.h"
#include "bike/BikeInputScript.h"
#include "bike/TorquixBikeControllerPro.h"
#include "city/UIGamePlayManager.h"
#include "content/Content.h"
#include "data/GameTypes.h"
#include "data/UserDataManager.h"
#include "platform/app/AppHooks.h"
#include "platform/app/StateHash.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/math/Random.h"
#include "platform/render/WindowApp.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiDriver.h"
#include "screens/UIFail.h"
#include "screens/UIInstance.h"
#include "screens/UILose.h"
#include "screens/UIWin.h"
#include "screens/UIWinTalk.h"
#include "platform/storage/Storage.h"
#include "support/TestWorld.h"

namespace walk {

struct Fault {
    double time;
    std::string what;
};

struct WalkResult {
    std::vector<Fault> faults;
    std::vector<std::string> known;  // faults met that are known and not counted
    std::string script;             // the --input lines that replay the walk
    std::set<std::string> scenes;   // scenes the walk was in
    std::set<std::string> missions; // missions it played
    std::set<std::string> pressed;  // buttons it pressed
    std::string finalScene;
    std::string stateHash;  // as the executable's summary prints it
    int coins = 0, gems = 0;
    double seconds = 0;
    std::string Command(uint32_t seed) const {
        char buf[128];
        std::snprintf(buf, sizeof buf, "motometro --headless --seed %u --seconds %.0f --input walk.txt", seed, seconds);
        return buf;
    }
};

// Fault kinds a walk may be told to let pass (each named where a known fault is still open).
enum class Check { Blocked, HudOverResult, TimeScale, Negative, PaidTwice };

class Walker {
public:
    Walker(uint32_t seed, double seconds) : seed_(seed), seconds_(seconds), rng_(seed * 2654435761u + 17u) {}
    // Checks whose faults are only counted, not reported (a fault known and not yet mended).
    void Tolerate(Check c) { tolerated_.insert(c); }
    // A fault whose text holds `text` is known and mended elsewhere: reported, not counted.
    void Known(std::string text, std::string why) { known_.push_back({std::move(text), std::move(why)}); }
    // Preferences set before the first scene, as an earlier session left them.
    void SetPref(std::string key, int value) { prefs_[std::move(key)] = value; }

    WalkResult Run();

private:
    struct Layer {
        engine::GameObject* root;  // an open panel, or a root canvas
        std::vector<engine::GameObject*> buttons;
    };

    void Decide(double now);
    void Check(double now);
    void Fail(double now, enum Check kind, std::string what);
    void Line(double now, const std::string& text);
    void Ride(double now);
    void Key(double now, const std::string& action, bool press);
    bool Tap(double now, engine::GameObject* button, engine::GameObject* panel);
    std::vector<Layer> Layers() const;

    static bool Open(engine::GameObject* go);
    static bool Visible(engine::GameObject* go);
    static bool IsClaim(const std::string& name);
    static bool InOpenPanel(engine::GameObject* go);
    static bool AnyPopupOpen();
    static bool UIInstanceOwns(engine::GameObject* go);
    static bool IsUnder(engine::GameObject* go, engine::GameObject* ancestor);
    static std::string TextsAround(engine::GameObject* button);
    static std::string OpenPanels();

    uint32_t seed_;
    double seconds_;
    std::mt19937 rng_;
    std::set<enum Check> tolerated_;
    std::map<std::string, int> prefs_;
    WalkResult result_;
    std::set<std::string> held_;
    // Payments seen since the walker last looked: (coin or gem, amount).
    std::vector<std::pair<char, int>> paid_;
    std::set<std::string> reported_;
    // Per button: what outside the top panel took its presses, and since when.
    struct Blocked {
        std::string blocker;
        double since = 0, lastSeen = 0;
    };
    std::map<std::string, Blocked> blocked_;
    static constexpr double kBlockGrace = 5.0;
    std::vector<std::pair<std::string, std::string>> known_;
    size_t replayEnd_ = std::string::npos;
    // MOTOMETRO_WALK_TRACE=1: one line per step on stderr (scene, time scale, open panels).
    bool trace_ = std::getenv("MOTOMETRO_WALK_TRACE") != nullptr;
};

inline bool Walker::Open(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* anim = go->GetComponent<UIAnim>();
    return !anim || anim->status() != UIAnimStatus::IsHide;
}

inline bool Walker::Visible(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    if (engine::CanvasGroup::GroupAlpha(go) < 0.01f) return false;
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!rt) return false;
    const engine::Vector2 c = engine::UiDriver::ScreenCenter(go);
    const engine::Rect r = rt->CanvasRect();
    return r.width > 1.0f && r.height > 1.0f && c.x >= 0 && c.y >= 0 && c.x < engine::Screen::width() &&
           c.y < engine::Screen::height();
}

// True when `go` lies in an open, visible panel: what such a panel covers is covered in plain sight.
inline bool Walker::InOpenPanel(engine::GameObject* go) {
    if (!go || engine::CanvasGroup::GroupAlpha(go) < 0.01f) return false;
    for (engine::GameObject* g = go; g; g = g->parent())
        if (auto* anim = g->GetComponent<UIAnim>(); anim && anim->status() != UIAnimStatus::IsHide) return true;
    return false;
}

// A popup or screen that may hold the ride's time: any open panel but the garage's own screen
// and the HUD's corner widgets, or the loading screen.
inline bool Walker::AnyPopupOpen() {
    bool open = false;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
        std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* go) {
            if (open || !go->IsAlive() || !go->activeInHierarchy()) return;
            if (auto* anim = go->GetComponent<UIAnim>(); anim && anim->status() != UIAnimStatus::IsHide &&
                                                          anim->navigation != NavigationType::None &&
                                                          go->name() != "uiGara")
                open = true;
            for (engine::GameObject* child : go->children()) visit(child);
        };
        visit(canvas->gameObject());
    }
    return open;
}

// What the button's row shows: every text beside and under it.
inline std::string Walker::TextsAround(engine::GameObject* button) {
    engine::GameObject* row = button->parent() ? button->parent() : button;
    std::string out;
    for (auto* t : row->GetComponentsInChildren<engine::Text>()) out += t->text() + "|";
    return out;
}

inline bool Walker::UIInstanceOwns(engine::GameObject* go) {
    UIInstance* ui = UIInstance::Instance();
    return ui && go && IsUnder(go, ui->gameObject());
}

inline bool Walker::IsUnder(engine::GameObject* go, engine::GameObject* ancestor) {
    for (engine::GameObject* g = go; g; g = g->parent())
        if (g == ancestor) return true;
    return false;
}

inline bool Walker::IsClaim(const std::string& name) {
    std::string n;
    for (char ch : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return n.find("claim") != std::string::npos;
}

// Open panels in draw order (lowest first): each root canvas, then every open panel inside it
// that is not inside another open panel.
inline std::vector<Walker::Layer> Walker::Layers() const {
    std::vector<Layer> out;
    engine::Canvas::ForceUpdateCanvases();
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
        engine::GameObject* root = canvas->gameObject();
        std::vector<Layer> local{{root, {}}};
        std::function<void(engine::GameObject*, size_t)> visit = [&](engine::GameObject* go, size_t layer) {
            if (!go->IsAlive() || !go->activeInHierarchy()) return;
            if (go != root) {
                if (auto* anim = go->GetComponent<UIAnim>()) {
                    if (anim->status() == UIAnimStatus::IsHide) return;
                    if (layer == 0) {
                        local.push_back({go, {}});
                        layer = local.size() - 1;
                    }
                }
            }
            auto* sel = go->GetComponent<engine::Selectable>();
            if (sel && (go->GetComponent<engine::Button>() || go->GetComponent<engine::Toggle>()) &&
                sel->IsInteractable() && engine::CanvasGroup::GroupsBlockRaycasts(go) && Visible(go))
                local[layer].buttons.push_back(go);
            for (engine::GameObject* child : go->children()) visit(child, layer);
        };
        visit(root, 0);
        for (auto& l : local) {
            // A layer without buttons counts only where it takes the pointer (a full-screen
            // intro does; a banner that lets presses through does not).
            if (l.buttons.empty()) {
                auto* rt = l.root->GetComponent<engine::RectTransform>();
                if (!rt || !Visible(l.root)) continue;
                bool catches = false;
                for (auto* g = engine::EventSystem::Raycast(engine::UiDriver::ScreenCenter(l.root)); g; g = g->parent())
                    catches = catches || g == l.root;
                if (!catches) continue;
            }
            out.push_back(std::move(l));
        }
    }
    return out;
}

inline std::string Walker::OpenPanels() {
    std::string out;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvases()) {
        std::function<void(engine::GameObject*)> visit = [&](engine::GameObject* go) {
            if (!go->IsAlive() || !go->activeInHierarchy()) return;
            if (auto* anim = go->GetComponent<UIAnim>(); anim && anim->status() != UIAnimStatus::IsHide)
                out += " " + go->name() + "(" + ToString(anim->status()) + "," +
                       std::to_string(static_cast<int>(anim->navigation)) + ")";
            for (engine::GameObject* child : go->children()) visit(child);
        };
        visit(canvas->gameObject());
    }
    return out.empty() ? " none" : out;
}

inline void Walker::Fail(double now, enum Check kind, std::string what) {
    if (tolerated_.count(kind)) return;
    // One line per distinct fault, not one per second it lasts.
    if (!reported_.insert(what).second) return;
    for (const auto& [text, why] : known_)
        if (what.find(text) != std::string::npos) {
            result_.known.push_back("(" + why + ") " + what);
            return;
        }
    result_.faults.push_back({now, std::move(what)});
    // The replay runs to the step that showed the first fault.
    if (replayEnd_ == std::string::npos && kind != Check::Blocked) replayEnd_ = result_.script.size();
}

inline void Walker::Line(double now, const std::string& text) {
    char t[32];
    std::snprintf(t, sizeof t, "%.0f", now);
    result_.script += std::string(t) + " " + text + "\n";
}

inline void Walker::Key(double now, const std::string& action, bool press) {
    if (press == (held_.count(action) > 0)) return;
    if (press) held_.insert(action);
    else held_.erase(action);
    const std::string text = std::string(press ? "press " : "release ") + action;
    Line(now, text);
    // Through the script player itself, so the replay does exactly this.
    TorquixBP_Pro::BikeInputScript one(TorquixBP_Pro::BikeInputScript::Parse("0 " + text + "\n"));
    one.Input();
}

inline bool Walker::Tap(double now, engine::GameObject* button, engine::GameObject* panel) {
    const std::string path = button->Path();
    if (engine::UiDriver::Press(button)) {
        Line(now, "tap " + path);
        result_.pressed.insert(path);
        blocked_.erase(path);
        return true;
    }
    // A refused press does nothing, so the replay leaves it out; except the one that shows a
    // fault, which ends the replay with the executable's own refusal.
    const std::string why = engine::UiDriver::lastRefusal();
    if (why.rfind("blocked", 0) == 0) {
        engine::GameObject* hit = engine::EventSystem::Raycast(engine::UiDriver::ScreenCenter(button));
        if (InOpenPanel(hit)) return false;
        // A transition's input block (the black fade of a reveal or a load) passes; one that
        // still takes every press seconds later has left the player stuck.
        const std::string blocker = hit ? hit->Path() : std::string("nothing");
        Blocked& b = blocked_[path];
        if (b.blocker != blocker || now - b.lastSeen > 2 * kBlockGrace) b = {blocker, now, now};
        b.lastSeen = now;
        if (now - b.since < kBlockGrace) return false;
        const size_t before = result_.faults.size();
        Fail(now, Check::Blocked,
             "a tap on " + path + " (of the top panel " + panel->name() + ") was refused as blocked by " +
                 (hit ? hit->Path() : std::string("nothing")) + "; open panels:" + OpenPanels());
        if (result_.faults.size() > before && replayEnd_ == std::string::npos) {
            Line(now, "tap " + path);
            replayEnd_ = result_.script.size();
        }
    }
    return false;
}

inline void Walker::Ride(double now) {
    if (!engine::FindObjectOfType<TorquixBP_Pro::TorquixBikeControllerPro>()) return;
    std::uniform_int_distribution<int> d(0, 9);
    // Mostly forward, now and then a turn, a brake, a drift, a wheelie or a boost.
    Key(now, "accelerate", d(rng_) < 8);
    const int turn = d(rng_);
    Key(now, "left", turn < 2);
    Key(now, "right", turn >= 2 && turn < 4);
    Key(now, "handbrake", d(rng_) == 0);
    Key(now, "wheelie", d(rng_) == 0);
    if (d(rng_) == 0) {
        Line(now, "press nitro");
        TorquixBP_Pro::BikeInputScript one(TorquixBP_Pro::BikeInputScript::Parse("0 press nitro\n"));
        one.Input();
    }
}

inline void Walker::Decide(double now) {
    Ride(now);
    auto layers = Layers();
    if (layers.empty()) return;
    Layer& top = layers.back();
    if (top.buttons.empty()) return;
    // On the bare ride (a scene canvas with no panel open) mostly just ride, so the city's own
    // timed offers and popups get their turn.
    if (!top.root->GetComponent<UIAnim>() && !UIInstanceOwns(top.root) && std::uniform_int_distribution<int>(0, 2)(rng_) != 0)
        return;
    // A panel on its way in or out is not pressed yet.
    if (auto* anim = top.root->GetComponent<UIAnim>(); anim && anim->isAnimation()) return;
    std::uniform_int_distribution<size_t> pick(0, top.buttons.size() - 1);
    engine::GameObject* button = top.buttons[pick(rng_)];
    // A path the replay would resolve to another object cannot be written down.
    if (engine::UiDriver::Find(button->Path()) != button) return;
    // Whatever a hit inside the panel itself takes (its own card over its own list) is the
    // panel's layout; only something outside the panel taking the press is a fault.
    engine::GameObject* hit = engine::EventSystem::Raycast(engine::UiDriver::ScreenCenter(button));
    bool inside = false;
    for (engine::GameObject* g = hit; g; g = g->parent()) inside = inside || g == top.root;
    if (hit && inside) {
        bool onButton = false;
        for (engine::GameObject* g = hit; g; g = g->parent()) onButton = onButton || g == button;
        if (!onButton) return;
    }
    const bool claim = IsClaim(button->name());
    const std::string shownBefore = TextsAround(button);
    paid_.clear();
    const bool pressed = Tap(now, button, top.root);
    if (!pressed || !claim) return;
    // A row that offers the next claim after paying (a levelled achievement at its next level)
    // is a new claim; the same row still offered, or a spent one, must pay nothing more.
    if (!button->IsAlive()) return;
    auto* sel = button->GetComponent<engine::Selectable>();
    if (sel && sel->IsInteractable() && TextsAround(button) != shownBefore) return;
    // A claim pressed twice in one frame, as a double click: the second press pays nothing.
    const auto first = paid_;
    if (!button->IsAlive() || !button->activeInHierarchy()) return;
    engine::GameObject* again = engine::UiDriver::Find(button->Path());
    if (again != button) return;
    paid_.clear();
    if (!engine::UiDriver::Press(button)) return;
    Line(now, "tap " + button->Path());
    if (!first.empty() && !paid_.empty())
        Fail(now, Check::PaidTwice, "a second press of " + button->Path() + " in the same frame paid again (" +
                                        std::to_string(paid_.front().second) + " " +
                                        (paid_.front().first == 'c' ? "coins" : "gems") + ")");
}

inline void Walker::Check(double now) {
    if (auto* user = UserDataManager::Instance()) {
        if (user->GetUserCoin() < 0) Fail(now, Check::Negative, "coins went negative: " + std::to_string(user->GetUserCoin()));
        if (user->GetUserGem() < 0) Fail(now, Check::Negative, "gems went negative: " + std::to_string(user->GetUserGem()));
    }
    if (engine::Time::timeScale() != 1.0f && !AnyPopupOpen())
        Fail(now, Check::TimeScale, "time scale " + std::to_string(engine::Time::timeScale()) +
                                        " with no popup open in " + engine::World::Get().activeSceneName() +
                                        "; open panels:" + OpenPanels());
    UIInstance* ui = UIInstance::Instance();
    if (!ui) return;
    bool resultOpen = false;
    std::string result;
    for (engine::GameObject* go : {ui->uiWin2.Get() ? ui->uiWin2->gameObject() : nullptr,
                                   ui->uiFail.Get() ? ui->uiFail->gameObject() : nullptr,
                                   ui->uiWinTalk.Get() ? ui->uiWinTalk->gameObject() : nullptr,
                                   ui->uiLose.Get() ? ui->uiLose->gameObject() : nullptr})
        if (go && Open(go) && Visible(go)) resultOpen = true, result = go->name();
    if (auto* hud = UIGamePlayManager::Instance(); hud && resultOpen) {
        engine::CanvasGroup* game = hud->gameUi.Get();
        if (game && game->gameObject()->activeInHierarchy() && engine::CanvasGroup::GroupAlpha(game->gameObject()) > 0.01f)
            Fail(now, Check::HudOverResult, "the HUD is shown with the result screen " + result + " open");
        if (engine::GameObject* pause = hud->btnPause.Get(); pause && Visible(pause))
            Fail(now, Check::HudOverResult, "the pause button is shown with the result screen " + result + " open");
    }
}

inline WalkResult Walker::Run() {
    RegisterAllContent();
    engine::Random::InitState(seed_);
    testing_support::TestWorld tw;
    for (auto& [key, value] : prefs_) engine::Prefs().SetInt(key, value);
    engine::WindowApp::Start(tw.world(), /*headless=*/true);
    for (auto& step : engine::AppHooks::StartupSteps()) step();
    tw.world().LoadSceneNow(DefaultSceneName());
    // Payments are watched as they happen, whichever manager the scene holds.
    UserDataManager* watched = nullptr;
    auto watch = [&] {
        UserDataManager* user = UserDataManager::Instance();
        if (!user || user == watched) return;
        watched = user;
        user->OnCoinChanged.Subscribe([this](int before, int after) {
            if (after > before) paid_.push_back({'c', after - before});
        });
        user->OnGemChanged.Subscribe([this](int before, int after) {
            if (after > before) paid_.push_back({'g', after - before});
        });
    };
    // The walker acts where the script player would: first thing in a frame.
    struct Hand : engine::System {
        std::function<void()> act;
        void Input() override { act(); }
    };
    double next = 1.0;
    auto hand = std::make_unique<Hand>();
    hand->act = [&] {
        const double now = engine::Time::unscaledTime();
        watch();
        if (now + 1e-9 < next) return;
        if (trace_) {
            UIInstance* ui = UIInstance::Instance();
            engine::Image* black = ui ? ui->layerBlack.Get() : nullptr;
            const bool dark = black && black->gameObject()->activeInHierarchy();
            std::fprintf(stderr, "walk %.0f: %s time scale %.2f%s; open:%s\n", next,
                         engine::World::Get().activeSceneName().c_str(), engine::Time::timeScale(),
                         dark ? ("; black layer " + std::to_string(black->color.a)).c_str() : "", OpenPanels().c_str());
        }
        Check(next);
        Decide(next);
        next += 1.0;
    };
    tw.world().AdoptSystem(std::move(hand));
    const long long frames = static_cast<long long>(seconds_ * 60.0 + 0.5);
    for (long long f = 0; f < frames; ++f) {
        tw.Step(1.0 / 60.0);
        result_.scenes.insert(tw.world().activeSceneName());
        if (UIInstance* ui = UIInstance::Instance(); ui && ui->currentMission != MissionType::None)
            result_.missions.insert(game_types::Name(ui->currentMission));
    }
    Check(seconds_);
    result_.seconds = seconds_;
    if (replayEnd_ != std::string::npos) {
        result_.script.resize(replayEnd_);
        result_.seconds = result_.faults.front().time + 1.0;
    }
    result_.finalScene = tw.world().activeSceneName();
    result_.stateHash = engine::WorldStateHash();
    if (auto* user = UserDataManager::Instance()) result_.coins = user->GetUserCoin(), result_.gems = user->GetUserGem();
    return result_;
}

}  // namespace walk
