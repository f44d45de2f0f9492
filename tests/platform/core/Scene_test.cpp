/*
 * Covers replacing one scene with another, immediately or asynchronously, and building objects
 * from registered templates. Scenes and templates are registered as builder functions, then
 * requested by name; the requested change takes effect when the world is stepped. Noisy components
 * report their teardown through a global log pointer, which makes the unload order visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
std::vector<std::string>* g_log = nullptr;
struct Noisy : Component {
    std::string id;
    explicit Noisy(std::string i) : id(std::move(i)) {}
    void OnDisable() override {
        if (g_log) g_log->push_back(id + ".disable");
    }
    void OnDestroy() override {
        if (g_log) g_log->push_back(id + ".destroy");
    }
};
}  // namespace

TEST(Scenes, UnloadDisablesEverythingBeforeDestroyingAndPersistentObjectsSurvive) {
    TestWorld tw;
    std::vector<std::string> log;
    g_log = &log;
    SceneManager::Register("SceneA", [] {
        GameObject::Create("a1")->AddComponent<Noisy>("a1");
        GameObject::Create("a2")->AddComponent<Noisy>("a2");
        auto* keep = GameObject::Create("keeper");
        keep->AddComponent<Noisy>("keep");
        // Takes the object out of the scene's unload, so no "keep" entry appears in the log.
        DontDestroyOnLoad(keep);
    });
    SceneManager::Register("SceneB", [] { GameObject::Create("b1"); });
    ASSERT_TRUE(tw.LoadScene("SceneA"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneA");
    SceneManager::LoadScene("SceneB");
    EXPECT_NE(GameObject::Find("a1"), nullptr) << "a load happens at the end of the frame";
    tw.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneB");
    // Both objects are disabled before either is destroyed, so an OnDisable handler can still
    // reach its neighbours in the scene.
    EXPECT_EQ(log, (std::vector<std::string>{"a1.disable", "a2.disable", "a1.destroy", "a2.destroy"}));
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("b1"), nullptr);
    EXPECT_EQ(GameObject::Find("a1"), nullptr);
    // Needed before the test returns: log is declared after tw and so is destroyed first. The
    // keeper is still alive then, and its teardown must not write to a dead vector.
    g_log = nullptr;
}

TEST(Scenes, AsyncLoadReportsProgressAndCompletesOnALaterFrame) {
    TestWorld tw;
    SceneManager::Register("AsyncA", [] { GameObject::Create("x"); });
    SceneManager::Register("AsyncB", [] { GameObject::Create("y"); });
    tw.LoadScene("AsyncA");
    auto op = SceneManager::LoadSceneAsync("AsyncB");
    ASSERT_TRUE(op);
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    EXPECT_FALSE(op->isDone());
    // Holds the load just short of the switch. Progress stops at 0.9 however many frames pass, and
    // the operation is not done until activation is allowed and another frame runs.
    op->allowSceneActivation = false;
    tw.StepFrames(5);
    EXPECT_FALSE(op->isDone());
    EXPECT_NEAR(op->progress(), 0.9f, 1e-6f);
    op->allowSceneActivation = true;
    tw.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(GameObject::Find("y"), nullptr);
}

TEST(Scenes, UnknownSceneIsAnErrorNotACrash) {
    TestWorld tw;
    // The failure is reported twice over: a null operation for the caller, and an error in the log
    // that names the scene.
    EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "NoSuchScene"));
}

TEST(Templates, InstantiateUnderParentWakesAfterBuild) {
    TestWorld tw;
    struct Probe : Component {
        int value = 0;
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    // The builder creates the object under the given parent and returns its root. Awake waits
    // until the builder has finished; if it ran inside AddComponent, seenInAwake would be 0
    // instead of 7.
    Templates::Register("Test/Probe.prefab", [](GameObject* parent) {
        auto* root = GameObject::Create("Probe", parent);
        auto* p = root->AddComponent<Probe>();
        p->value = 7;  // set before Awake, as editor data would be
        return root;
    });
    auto* parent = GameObject::Create("holder");
    auto* inst = Templates::Instantiate("Test/Probe.prefab", parent);
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->parent(), parent);
    EXPECT_EQ(inst->GetComponent<Probe>()->seenInAwake, 7);
    // An unregistered template name yields null, so callers have to check the result.
    EXPECT_EQ(Templates::Instantiate("Test/Missing.prefab"), nullptr);
}
