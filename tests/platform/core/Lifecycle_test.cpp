/*
 * Pins down the order in which components receive their callbacks, and how objects are found and
 * posed in a hierarchy. Tracer components append "id.callback" strings through a global pointer to
 * the fixture's trace, and tests drive frames with Step and then compare what Take returns. The
 * Hierarchy tests run without the fixture, so the pointer is null there and the same Tracer stays
 * silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
public:
    explicit Tracer(std::string id) : id_(std::move(id)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }

private:
    void Log(const char* what) {
        // The null check matters beyond the Hierarchy tests: TearDown clears the pointer before
        // the fixture's world is destroyed, so callbacks during that destruction write nothing.
        if (g_trace) g_trace->push_back(id_ + "." + what);
    }
    std::string id_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    // Empties the trace while returning it, so each expectation covers only the callbacks since
    // the previous Take. A Take whose result is dropped discards setup noise.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
    std::vector<std::string> trace;
    TestWorld tw;
};
}  // namespace

TEST_F(LifecycleTest, SceneObjectsAllWakeAndEnableBeforeAnyStart) {
    SceneManager::Register("LifecycleScene", [] {
        auto* a = GameObject::Create("a");
        a->AddComponent<Tracer>("a");
        auto* b = GameObject::Create("b", a);
        b->AddComponent<Tracer>("b");
        auto* off = GameObject::Create("off");
        off->AddComponent<Tracer>("off");
        // Deactivated while the scene is still being built, so it has not woken yet: "off" appears
        // in neither trace below.
        off->SetActive(false);
    });
    ASSERT_TRUE(tw.world().LoadSceneNow("LifecycleScene"));
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
    tw.Step(0.02);  // exactly one physics step
    // Each phase finishes for both objects before the next begins, and Start comes ahead of the
    // first physics step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                                                "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ReactivationRunsEnableOnlyAndDeactivationDisablesSubtree) {
    auto* root = GameObject::Create("root");
    root->AddComponent<Tracer>("r");
    auto* child = GameObject::Create("child", root);
    child->AddComponent<Tracer>("c");
    // Gets Start out of the way before the trace is cleared. A 0.001 s frame is shorter than the
    // 0.02 s physics step, so no FixedUpdate shows up in tests that step this way.
    tw.Step(0.001);
    Take();
    root->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Deactivating the parent leaves the child's own flag set, which is why reactivating the root
    // alone brings the child back. Awake and Start do not run again.
    EXPECT_TRUE(child->activeSelf());
    tw.Step(0.001);
    EXPECT_TRUE(Take().empty());
    root->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndStartsBeforeItsFirstFrame) {
    auto* go = GameObject::Create("late");
    // Has to come before AddComponent: on an active object, adding the component would wake it at
    // once.
    go->SetActive(false);
    go->AddComponent<Tracer>("l");
    tw.Step(0.001);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"l.Awake", "l.OnEnable"}));
    tw.Step(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"l.Start", "l.Update", "l.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    auto* go = GameObject::Create("g");
    Tracer* t = nullptr;
    {
        // Holds back Awake and OnEnable until the scope closes, so SetEnabled(false) arrives
        // first. Awake still runs for a disabled component, but OnEnable and Start wait until it
        // is enabled.
        Batch batch;
        t = go->AddComponent<Tracer>("t");
        t->SetEnabled(false);
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.Awake"}));
    tw.Step(0.001);
    EXPECT_TRUE(Take().empty());
    t->SetEnabled(true);
    tw.Step(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"t.OnEnable", "t.Start", "t.Update", "t.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadAbsent) {
    auto* go = GameObject::Create("victim");
    auto* t = go->AddComponent<Tracer>("v");
    Ref<GameObject> ref(go);
    Ref<Tracer> cref(t);
    tw.Step(0.001);
    Take();
    Destroy(go);
    // Destroy only marks the object here. It still gets a full Update and LateUpdate in the next
    // Step before OnDisable and OnDestroy run, and from then on both handles read as absent.
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    tw.Step(0.001);
    EXPECT_EQ(Take(), (std::vector<std::string>{"v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(cref.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateRemovesChildrenToo) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", root);
    child->AddComponent<Tracer>("c");
    Ref<GameObject> cref(child);
    DestroyImmediate(root);
    EXPECT_FALSE(cref);
    // No Step has run, so there is no Start in the trace: waking happens on AddComponent, and the
    // child is disabled and destroyed inside DestroyImmediate(root).
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("child"), nullptr);
    tw.Step();
}

TEST_F(LifecycleTest, ApplicationPauseReachesActiveComponents) {
    GameObject::Create("p")->AddComponent<Tracer>("p");
    auto* off = GameObject::Create("off");
    off->AddComponent<Tracer>("o");
    off->SetActive(false);
    Take();
    tw.world().SetApplicationPaused(true);
    // Repeating the current state sends nothing, so the trace holds one Pause rather than two.
    tw.world().SetApplicationPaused(true);
    tw.world().SetApplicationPaused(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Pause", "p.Resume"}));
}

TEST(Hierarchy, FindByPathComponentsInParentAndChildren) {
    TestWorld tw;
    auto* root = GameObject::Create("Root");
    auto* panel = GameObject::Create("panel", root);
    auto* btn = GameObject::Create("btnClaim", panel);
    auto* t = btn->AddComponent<Tracer>("x");
    EXPECT_EQ(GameObject::Find("Root/panel/btnClaim"), btn);
    EXPECT_EQ(root->FindChild("panel/btnClaim"), btn);
    EXPECT_EQ(btn->Path(), "Root/panel/btnClaim");
    EXPECT_EQ(root->GetComponentInChildren<Tracer>(), t);
    EXPECT_EQ(btn->GetComponentInParent<Tracer>(), t);
    panel->SetActive(false);
    // One inactive ancestor is enough to hide an object from Find, from the default child search
    // and from FindObjectOfType. Only the search that passes true still reaches it.
    EXPECT_EQ(GameObject::Find("Root/panel/btnClaim"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Tracer>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Tracer>(true), t);
    EXPECT_EQ(FindObjectOfType<Tracer>(), nullptr);
}

TEST(Hierarchy, WorldPoseFollowsParent) {
    TestWorld tw;
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", parent);
    child->transform().SetLocalPosition({0, 0, 1});
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // Turning 90 degrees about Y carries the child's local (0, 0, 1) to (1, 0, 0); adding the
    // parent's (10, 0, 0) gives x = 11 and z = 0. The parent moved after the child was placed, so
    // the world position has to follow the parent.
    glm::vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // Re-parenting keeps the world pose by default.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(child->transform().forward().x, 1.0f, 1e-5f);
}
