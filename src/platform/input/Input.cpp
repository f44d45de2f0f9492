/*
 * Turns fed key and button changes into per-frame held, pressed and released flags kept in one
 * shared state. SetKey, SetMouseButton and ReleaseAll queue changes in order, and BeginFrame
 * applies the queue. With a current world, a system it owns calls BeginFrame in the input phase;
 * with none, each fed change is applied at once as a frame of its own. The mouse position bypasses
 * the queue.
 */
#include "platform/input/Input.h"

#include <array>
#include <vector>

#include "platform/core/World.h"

namespace engine {
namespace {

constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

struct Change {
    int index;  // key index, or kKeys + button
    bool down;
};

struct State {
    std::array<bool, kKeys + kButtons> held{};
    std::array<bool, kKeys + kButtons> pressed{};
    std::array<bool, kKeys + kButtons> released{};
    std::vector<Change> pending;
    Vector2 mouse{0.0f, 0.0f};
    // Starts at -1 so that frame 0 already counts as new in BeginFrame.
    long long frame = -1;
};

State& S() {
    static State s;
    return s;
}

// Runs BeginFrame at every frame's input phase, so edges last one frame even without a window.
class InputSystem final : public System {
public:
    void Input() override { engine::Input::BeginFrame(); }
};

void EnsureSystem() {
    World* w = World::Current();
    if (!w || w->GetSystem<InputSystem>()) return;
    // A new world starts with nothing held.
    auto& s = S();
    // Changes still queued survive the reset and are applied by the new world's first BeginFrame.
    auto pending = std::move(s.pending);
    s = State{};
    s.pending = std::move(pending);
    w->AdoptSystem(std::make_unique<InputSystem>());
}

void Feed(int index, bool down) {
    EnsureSystem();
    S().pending.push_back({index, down});
    if (!World::Current()) Input::BeginFrame();
}

// Strict at both ends: Count's index equals kKeys, which is the slot of mouse button 0.
bool Valid(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
int KeyIndex(KeyCode k) { return static_cast<int>(k); }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }

}  // namespace

bool Input::GetKey(KeyCode key) { return Valid(key) && S().held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Valid(key) && S().pressed[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Valid(key) && S().released[KeyIndex(key)]; }

bool Input::anyKey() {
    for (bool h : S().held)
        if (h) return true;
    return false;
}

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[kKeys + b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().pressed[kKeys + b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().released[kKeys + b]; }
Vector2 Input::mousePosition() { return S().mouse; }

float Input::GetAxisRaw(std::string_view axis) {
    auto either = [](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
    float v = 0.0f;
    if (axis == "Horizontal") {
        // Right and D together still give 1, while Right and A cancel to 0.
        if (either(KeyCode::RightArrow, KeyCode::D)) v += 1.0f;
        if (either(KeyCode::LeftArrow, KeyCode::A)) v -= 1.0f;
    } else if (axis == "Vertical") {
        if (either(KeyCode::UpArrow, KeyCode::W)) v += 1.0f;
        if (either(KeyCode::DownArrow, KeyCode::S)) v -= 1.0f;
    }
    return v;
}

void Input::SetKey(KeyCode key, bool down) {
    if (Valid(key)) Feed(KeyIndex(key), down);
}

void Input::SetMouseButton(int button, bool down) {
    if (ValidButton(button)) Feed(kKeys + button, down);
}

void Input::SetMousePosition(Vector2 position) { S().mouse = position; }

void Input::ReleaseAll() {
    auto& s = S();
    // Presses not yet applied count too: a key that goes down in the same batch as a focus loss
    // would otherwise stay held, its release never coming.
    auto down = s.held;
    for (const Change& c : s.pending) down[c.index] = c.down;
    // The loop reads the copy because Feed can change both held and pending on the way.
    for (int i = 0; i < kKeys + kButtons; ++i)
        if (down[i]) Feed(i, false);
}

void Input::BeginFrame() {
    EnsureSystem();
    auto& s = S();
    World* w = World::Current();
    long long frame = w ? w->time().frameCount : s.frame + 1;
    // A second call in the same frame keeps the edges already raised and adds those of newly
    // queued changes.
    if (frame != s.frame) {
        s.frame = frame;
        s.pressed.fill(false);
        s.released.fill(false);
    }
    // Order matters, as each change is compared with the held state left by the one before. A
    // press and release queued together raise both edges and leave the key up; a repeated press of
    // a held key raises none.
    for (const Change& c : s.pending) {
        if (c.down && !s.held[c.index]) s.pressed[c.index] = true;
        if (!c.down && s.held[c.index]) s.released[c.index] = true;
        s.held[c.index] = c.down;
    }
    s.pending.clear();
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
