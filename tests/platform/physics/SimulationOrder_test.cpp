// The simulation must not depend on where its objects happen to live in memory: the release and
// the sanitizer builds, or a run with a window's threads allocating beside it, place them
// differently, and a scripted ride has to come out the same in all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// A pile of boxes dropped onto each other, so the solver's order shows in the result. The k-th
// box to join the simulation always starts at the k-th place; `joinFirst` says which of the
// created bodies (compared by address) joins first.
std::vector<Pose> DropPile(const std::function<bool(const Rigidbody*, const Rigidbody*)>& joinFirst) {
    testing_support::TestWorld tw;
    auto* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});

    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 8; ++i) {
        auto* g = GameObject::Create("Box");
        g->SetActive(false);
        g->AddComponent<BoxCollider>();
        bodies.push_back(g->AddComponent<Rigidbody>());
    }
    std::sort(bodies.begin(), bodies.end(), joinFirst);
    for (size_t k = 0; k < bodies.size(); ++k) {
        const float f = static_cast<float>(k);
        GameObject* g = bodies[k]->gameObject();
        g->transform().SetPosition({0.35f * static_cast<float>(k % 3) - 0.3f, 0.6f + 1.05f * f, 0.25f * static_cast<float>(k % 2)});
        g->transform().SetRotation(Quat::Euler({0, 11.0f * f, 0}));
        g->SetActive(true);
    }
    tw.StepFrames(150, 0.02);

    std::vector<Pose> out;
    for (auto* rb : bodies) out.push_back({rb->transform().position(), rb->transform().rotation()});
    return out;
}

}  // namespace

TEST(SimulationOrder, APileComesOutTheSameWhateverTheBodiesAddresses) {
    const auto lowFirst = DropPile(std::less<const Rigidbody*>());
    const auto highFirst = DropPile(std::greater<const Rigidbody*>());
    ASSERT_EQ(lowFirst.size(), highFirst.size());
    bool moved = false;
    for (size_t k = 0; k < lowFirst.size(); ++k) {
        SCOPED_TRACE("box joined " + std::to_string(k));
        // Bit for bit: a last-bit difference is where two rides start to part.
        EXPECT_EQ(lowFirst[k].position.x, highFirst[k].position.x);
        EXPECT_EQ(lowFirst[k].position.y, highFirst[k].position.y);
        EXPECT_EQ(lowFirst[k].position.z, highFirst[k].position.z);
        EXPECT_EQ(lowFirst[k].rotation.w, highFirst[k].rotation.w);
        EXPECT_EQ(lowFirst[k].rotation.x, highFirst[k].rotation.x);
        EXPECT_EQ(lowFirst[k].rotation.y, highFirst[k].rotation.y);
        EXPECT_EQ(lowFirst[k].rotation.z, highFirst[k].rotation.z);
        moved = moved || lowFirst[k].position.y < 0.6f + 1.05f * static_cast<float>(k) - 0.5f;
    }
    EXPECT_TRUE(moved) << "the pile never fell";
}
