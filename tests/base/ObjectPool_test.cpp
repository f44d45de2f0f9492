/*
 * Checks the round trip of pooled objects: a template registered under a path is spawned, recycled
 * into the pool and handed out again under a new parent. Objects that did not come from the pool
 * take the other path, leaving their parent at once and being destroyed by the next step. Because
 * of that delay the tests check child counts immediately but check destruction only after Step,
 * through Ref handles that turn empty.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/ObjectPool.h"
#include "base/ObjectPoolExtensions.h"
#include "base/TransformExtend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Templates::Register("test/cell", [](GameObject* parent) { return GameObject::Create("cell", parent); });
        list = GameObject::Create("list");
    }
    // The template registry is reached through static calls and outlives the fixture, so the path
    // must be released here for the next SetUp to register it afresh.
    void TearDown() override { Templates::Unregister("test/cell"); }
    testing_support::TestWorld tw;
    GameObject* list = nullptr;
};

TEST_F(ObjectPoolTest, RecycledInstancesComeBackAndAreHandedOutOnce) {
    GameObject* a = ObjectPool::Spawn("test/cell", list);
    GameObject* b = ObjectPool::Spawn("test/cell", list);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(list->transform().childCount(), 2);

    ObjectPoolExtensions::Recycle(a);
    ObjectPoolExtensions::Recycle(a);  // twice: still one pooled entry
    EXPECT_FALSE(a->activeSelf());
    // The list drops from two children to one without a step, so code that counts or lays out
    // children right after a recycle sees the true number.
    EXPECT_EQ(list->transform().childCount(), 1);
    EXPECT_EQ(ObjectPool::PooledCount("test/cell"), 1);
    tw.Step();
    Ref<GameObject> kept = a;
    EXPECT_TRUE(kept) << "a pooled object is kept, not destroyed";

    GameObject* other = GameObject::Create("other");
    // Spawned under a different parent than before: reuse has to reactivate the object and
    // reparent it, not just return it.
    GameObject* again = ObjectPool::Spawn("test/cell", other);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().parent(), &other->transform());
    // The pool held one entry and the line above took it, so this spawn must build a new object.
    EXPECT_NE(ObjectPool::Spawn("test/cell", other), a) << "a double recycle must not hand one object out twice";
    EXPECT_EQ(ObjectPool::Spawn("test/none", other), nullptr);
    EXPECT_TRUE(tw.log().Contains("ObjectPool: no template at test/none"));
}

TEST_F(ObjectPoolTest, ForeignObjectsLeaveAtOnceAndAreDestroyed) {
    GameObject* plain = GameObject::Create("plain", list);
    Ref<GameObject> ref = plain;
    // Recycle also accepts a component and acts on the object that carries it.
    ObjectPoolExtensions::Recycle(plain->AddComponent<Component>());
    EXPECT_EQ(list->transform().childCount(), 0) << "moved out of its parent at once";
    tw.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectPool::PooledCount("test/cell"), 0);
}

TEST_F(ObjectPoolTest, DestroyedWhilePooledIsReplacedByANewInstance) {
    GameObject* a = ObjectPool::Spawn("test/cell", list);
    ObjectPoolExtensions::Recycle(a);
    DestroyImmediate(a);
    // An entry destroyed behind the pool's back no longer counts, so the next spawn cannot return
    // a dead object.
    EXPECT_EQ(ObjectPool::PooledCount("test/cell"), 0);
    GameObject* b = ObjectPool::Spawn("test/cell", list);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->transform().parent(), &list->transform());
}

TEST_F(ObjectPoolTest, ClearingChildrenPoolsSpawnedAndDestroysTheRest) {
    using Clear = std::function<Transform&(Transform&)>;
    // Both functions share one signature and are held to the same expectations, so the loop runs
    // the whole scenario once for each.
    const std::pair<const char*, Clear> forms[] = {{"ClearChild", TransformExtend::ClearChild},
                                                   {"RecycleChild", TransformExtend::RecycleChild}};
    for (const auto& [name, clear] : forms) {
        SCOPED_TRACE(name);
        // Each round starts with an empty pool.
        while (ObjectPool::PooledCount("test/cell") > 0) DestroyImmediate(ObjectPool::Spawn("test/cell"));
        Ref<GameObject> first = ObjectPool::Spawn("test/cell", list);
        // The plain object sits between two pooled ones. Clearing takes children out of the list
        // while working through it, so a loop that skipped a sibling after a removal would leave a
        // child behind.
        Ref<GameObject> plain = GameObject::Create("plain", list);
        Ref<GameObject> last = ObjectPool::Spawn("test/cell", list);
        // The same transform comes back by reference, which allows calls to be chained.
        EXPECT_EQ(&clear(list->transform()), &list->transform());
        EXPECT_EQ(list->transform().childCount(), 0);
        tw.Step();
        EXPECT_FALSE(plain);
        for (const auto& pooled : {first, last}) {
            ASSERT_TRUE(pooled);
            EXPECT_FALSE(pooled->activeSelf());
            // Pooled objects wait inactive under the pool's own transform, so destroying the list
            // would not take them along.
            EXPECT_EQ(pooled->transform().parent(), &ObjectPool::Instance()->transform());
        }
        EXPECT_EQ(ObjectPool::PooledCount("test/cell"), 2);
        // The next list is filled from the pool.
        for (int i = 0; i < 2; ++i) {
            GameObject* reused = ObjectPool::Spawn("test/cell", list);
            // Either instance is accepted because the order in which the pool hands out its
            // entries is not part of the contract.
            EXPECT_TRUE(first.Is(reused) || last.Is(reused));
        }
        EXPECT_EQ(ObjectPool::PooledCount("test/cell"), 0);
        // Empties the list for the next round; the two objects go back to the pool, which the
        // draining loop at the top then clears.
        clear(list->transform());
    }
}

}  // namespace
