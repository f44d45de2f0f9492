// Switching a tree on or off while its callbacks switch other trees, add components and make
// children: every component of the tree hears its enable or disable exactly once, in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
std::vector<std::string>* g_heard = nullptr;

struct Listener : Component {
    std::string id;
    std::function<void()> onEnable, onDisable;
    explicit Listener(std::string i) : id(std::move(i)) {}
    void OnEnable() override {
        if (g_heard) g_heard->push_back("+" + id);
        if (onEnable) {
            auto f = std::move(onEnable);  // once
            f();
        }
    }
    void OnDisable() override {
        if (g_heard) g_heard->push_back("-" + id);
        if (onDisable) {
            auto f = std::move(onDisable);
            f();
        }
    }
};

Listener* Listen(GameObject* g, const std::string& id) { return g->AddComponent<Listener>(id); }
}  // namespace

TEST(TreeWalk, NestedSwitchesAndAdditionsDuringAWalkEachHeardOnce) {
    TestWorld tw;
    std::vector<std::string> heard;
    g_heard = &heard;
    // a: a1 a2, children b (b1, child c with c1) and d (d1); elsewhere x (x1, child y with y1).
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", a);
    auto* c = GameObject::Create("c", b);
    auto* d = GameObject::Create("d", a);
    auto* x = GameObject::Create("x");
    auto* y = GameObject::Create("y", x);
    auto* a1 = Listen(a, "a1");
    Listen(a, "a2");
    auto* b1 = Listen(b, "b1");
    Listen(c, "c1");
    Listen(d, "d1");
    auto* x1 = Listen(x, "x1");
    Listen(y, "y1");
    x->SetActive(false);
    a->SetActive(false);
    heard.clear();

    // Switching a on: a1 switches x's tree on in the middle of a's walk; b1 adds a component
    // to d and makes a child under c.
    a1->onEnable = [&] { x->SetActive(true); };
    b1->onEnable = [&] {
        Listen(d, "d2");
        Listen(GameObject::Create("e", c), "e1");
    };
    a->SetActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"+a1", "+x1", "+y1", "+a2", "+b1", "+d2", "+e1", "+c1", "+d1"}));

    heard.clear();
    a1->onDisable = [&] { x->SetActive(false); };
    x1->onDisable = [&] { Listen(GameObject::Create("z", y), "z1"); };  // made inactive: heard nothing
    a->SetActive(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"-a1", "-x1", "-y1", "-a2", "-b1", "-c1", "-e1", "-d1", "-d2"}));

    heard.clear();
    x->SetActive(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"+x1", "+y1", "+z1"}));
    g_heard = nullptr;
}
