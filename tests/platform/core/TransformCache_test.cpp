// World poses and active-in-hierarchy flags are kept between reads: after every kind of write
// above or at an object, what it reports must be exactly what walking its parents computes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A world pose held as three separate parts, so a child's can be built from its parent's without
// taking a matrix apart.
struct Pose {
    glm::vec3 position, scale;
    glm::quat rotation;
};

// The pose as the parents give it, computed afresh with the same operations in the same order.
Pose Walk(const Transform& t) {
    // Recursion climbs to the root first and composes on the way back down. A root's local values
    // are its world pose and are returned as stored.
    const Transform* p = t.parent();
    if (!p) return {t.localPosition(), t.localScale(), t.localRotation()};
    const Pose up = Walk(*p);
    // The parent's scale applies to the local offset before the parent's rotation, and scales
    // multiply component by component. For tip, leaf's world scale is (1,1,1) * (2,1,0.5) =
    // (2,1,0.5), so its offset (0.3,0.3,0.3) becomes (0.6,0.3,0.15) before it is turned. The
    // rotation is normalised at each level, not once at the end; another grouping could round
    // differently and fail the exact comparisons.
    return {up.position + up.rotation * (up.scale * t.localPosition()), up.scale * t.localScale(),
            glm::normalize(up.rotation * t.localRotation())};
}

// One inactive ancestor is enough to make the answer false, whatever the flags below it say. Being
// alive is asked of the object itself only, so a destroyed object that can still be reached counts
// as inactive.
bool WalkActive(const GameObject* g) {
    for (const GameObject* o = g; o; o = o->parent())
        if (!o->activeSelf()) return false;
    return g->IsAlive();
}

// root / mid / leaf / tip, and a second root `other` with a child `side`.
struct Tree {
    GameObject *root, *mid, *leaf, *tip, *other, *side;
    Tree() {
        root = GameObject::Create("root");
        mid = GameObject::Create("mid", root);
        leaf = GameObject::Create("leaf", mid);
        tip = GameObject::Create("tip", leaf);
        other = GameObject::Create("other");
        side = GameObject::Create("side", other);
        // Uneven scales and turns about several axes are used because these don't commute: a
        // mistake in the order of composition then changes the numbers.
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({10, 20, 30});
        mid->transform().SetLocalPosition({0.5f, -1, 2});
        mid->transform().SetLocalScale({2, 1, 0.5f});
        mid->transform().SetLocalEulerAngles({-35, 5, 70});
        leaf->transform().SetLocalPosition({0, 1.25f, -0.75f});
        leaf->transform().SetLocalEulerAngles({0, 90, 0});
        tip->transform().SetLocalPosition({0.3f, 0.3f, 0.3f});
        other->transform().SetLocalPosition({-4, 0, 9});
        other->transform().SetLocalEulerAngles({0, -45, 0});
        side->transform().SetLocalPosition({1, 1, 1});
        // Must come after all six are created. Objects that a test adds later are not in this list
        // and so are not checked.
        refs = {root, mid, leaf, tip, other, side};
    }
    // The ones still there (a destroyed object is gone after the frame).
    std::vector<GameObject*> all() const {
        std::vector<GameObject*> out;
        for (const auto& r : refs)
            if (auto* g = r.Get()) out.push_back(g);
        return out;
    }
    // The raw pointers above don't show that their object is gone, so loops over the tree go
    // through these references instead.
    std::vector<Ref<GameObject>> refs;
    // Reads every pose and flag, so that each is kept before the change under test.
    void ReadAll() const {
        for (auto* g : all()) {
            (void)g->transform().position();
            (void)g->transform().localToWorldMatrix();
            (void)g->activeInHierarchy();
        }
    }
};

// Compares with exact equality, not a tolerance, so even a pose that is stale by a tiny amount
// fails.
void ExpectMatchesWalk(const Tree& tree) {
    for (auto* g : tree.all()) {
        SCOPED_TRACE(g->name());
        const Transform& t = g->transform();
        const Pose w = Walk(t);
        EXPECT_EQ(t.position(), w.position);
        EXPECT_EQ(t.rotation(), w.rotation);
        EXPECT_EQ(t.lossyScale(), w.scale);
        // Built from the composed position, rotation and scale, not by multiplying the parents'
        // matrices. The two differ once a turned child sits under an uneven scale, as leaf does
        // under mid, because the matrix product would shear.
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), w.position) * glm::mat4_cast(w.rotation), w.scale);
        EXPECT_EQ(t.localToWorldMatrix(), m);
        EXPECT_EQ(g->activeInHierarchy(), WalkActive(g));
    }
}

}  // namespace

// Each entry is a name for the failure message and a write to a fresh tree. The expected values
// come from walking the parents afterwards, so an entry needs none of its own.
TEST(KeptWorldPose, EveryWriteAboveOrAtAnObjectShowsInItsNextRead) {
    const std::vector<std::pair<std::string, std::function<void(Tree&)>>> writes = {
        {"the root moves", [](Tree& t) { t.root->transform().SetPosition({7, -2, 0.5f}); }},
        {"a middle object turns", [](Tree& t) { t.mid->transform().Rotate({0, 33, 0}); }},
        {"a middle object scales", [](Tree& t) { t.mid->transform().SetLocalScale({1, 3, 1}); }},
        {"a leaf is set in world space", [](Tree& t) { t.leaf->transform().SetPositionAndRotation({1, 1, 1}, Quat::Euler({5, 6, 7})); }},
        {"a subtree moves to another parent, keeping its world pose",
         [](Tree& t) { t.leaf->transform().SetParent(&t.side->transform(), true); }},
        {"a subtree moves to another parent, keeping its local pose",
         [](Tree& t) { t.leaf->transform().SetParent(&t.side->transform(), false); }},
        {"a subtree becomes a root", [](Tree& t) { t.mid->transform().SetParent(nullptr, false); }},
        {"a root goes under another", [](Tree& t) { t.other->transform().SetParent(&t.tip->transform(), false); }},
        {"the new parent moves after the move",
         [](Tree& t) {
             t.leaf->transform().SetParent(&t.side->transform(), false);
             // Keeps the poses under the new parent. Without this read they could still be out of
             // date from the move, and the next write would prove nothing about reaching them.
             t.ReadAll();
             t.other->transform().SetLocalPosition({0, 50, 0});
         }},
        {"the old parent moves after the move",
         [](Tree& t) {
             t.leaf->transform().SetParent(&t.side->transform(), false);
             t.ReadAll();
             // Here leaf and tip must stay where they are, since mid is no longer above them,
             // while mid itself moves.
             t.mid->transform().SetLocalPosition({0, -50, 0});
         }},
        {"the order among siblings changes", [](Tree& t) {
             // Gives leaf a sibling to be moved behind; the root's move must then still reach leaf
             // in its new place.
             GameObject::Create("sibling", t.mid);
             t.leaf->transform().SetAsLastSibling();
             t.root->transform().Translate({1, 0, 0});
         }},
        {"a parent looks at a point", [](Tree& t) { t.mid->transform().LookAt({10, 10, 10}); }},
        {"a parent turns around a point", [](Tree& t) { t.root->transform().RotateAround({0, 0, 0}, {0, 1, 0}, 40); }},
        {"the root is deactivated", [](Tree& t) { t.root->SetActive(false); }},
        {"a middle object is deactivated, then the root too, then the middle again",
         [](Tree& t) {
             t.mid->SetActive(false);
             t.ReadAll();
             t.root->SetActive(false);
             t.ReadAll();
             // Switching mid back on must not make it, leaf or tip active, because the root is
             // still off.
             t.mid->SetActive(true);
         }},
        {"an active subtree goes under an inactive parent",
         [](Tree& t) {
             t.other->SetActive(false);
             t.ReadAll();
             // leaf and tip keep their own flags on, yet must report inactive under other.
             t.leaf->transform().SetParent(&t.side->transform());
         }},
        {"an inactive subtree leaves for an active parent",
         [](Tree& t) {
             t.mid->SetActive(false);
             t.ReadAll();
             t.leaf->transform().SetParent(&t.other->transform());
         }},
        {"a leaf is destroyed", [](Tree& t) { DestroyImmediate(t.leaf); }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        TestWorld tw;
        Tree tree;
        tree.ReadAll();
        write(tree);
        // Checked before any frame runs, then again after one, so a write may not rely on the next
        // step to show. This first check also reads everything, so the second one starts from kept
        // values.
        ExpectMatchesWalk(tree);
        tw.Step();
        ExpectMatchesWalk(tree);
    }
}

TEST(KeptWorldPose, ChangeStampRisesForEveryWriteAboveAndOnlyThen) {
    TestWorld tw;
    Tree tree;
    const uint64_t s0 = tree.tip->transform().changeStamp();
    EXPECT_EQ(tree.tip->transform().changeStamp(), s0) << "reading changes nothing";
    // side is not above tip yet, so tip's stamp must hold still; the move of leaf further down
    // changes that.
    tree.side->transform().SetLocalPosition({3, 3, 3});
    EXPECT_EQ(tree.tip->transform().changeStamp(), s0) << "a write elsewhere";
    tree.root->transform().SetLocalPosition({3, 3, 3});
    const uint64_t s1 = tree.tip->transform().changeStamp();
    EXPECT_GT(s1, s0) << "a write to an ancestor";
    tree.leaf->transform().SetParent(&tree.side->transform(), false);
    // tip's own parent and local pose are untouched: the change comes from its grandparent. Only a
    // different stamp is asked for here, not a higher one.
    EXPECT_NE(tree.tip->transform().changeStamp(), s1) << "a new parent";
}

TEST(KeptWorldPose, ChildrenOfABodyFollowItThroughThePhysicsStep) {
    TestWorld tw;
    auto* ground = GameObject::Create("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    auto* body = GameObject::Create("body");
    body->transform().SetPosition({0, 3, 0});
    body->AddComponent<BoxCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    auto* arm = GameObject::Create("arm", body);
    arm->transform().SetLocalPosition({1, 0, 0});
    auto* hand = GameObject::Create("hand", arm);
    hand->transform().SetLocalPosition({0, 0, 0.5f});
    tw.Step();
    rb->SetAngularVelocity({0, 2, 4});
    glm::vec3 last = hand->transform().position();
    // Reading the hand before each step keeps a pose that the simulation must then outdate, two
    // levels below the body it moves.
    for (int i = 0; i < 30; ++i) {
        (void)hand->transform().position();
        tw.Step(0.02);
        const Pose w = Walk(hand->transform());
        ASSERT_EQ(hand->transform().position(), w.position) << "step " << i;
        ASSERT_EQ(hand->transform().rotation(), w.rotation) << "step " << i;
        if (i == 29) {
            EXPECT_NE(hand->transform().position(), last) << "the body moved the hand";
        }
    }
    last = hand->transform().position();
    body->transform().SetPosition({10, 3, 10});  // a teleport from outside the simulation
    tw.Step(0.02);
    // The body may turn but the hand's distance from it stays sqrt(1 + 0.25), about 1.118. The
    // tolerance of 0.2 leaves room for what the body travels during the one step.
    EXPECT_NEAR(glm::distance(hand->transform().position(), glm::vec3(10, 3, 10)), glm::length(glm::vec3(1, 0, 0.5f)), 0.2f);
    EXPECT_EQ(hand->transform().position(), Walk(hand->transform()).position);
}
