/*
 * Drives the static game state manager through its transitions, then checks the listener
 * components and the singleton base classes. The fixture creates a world and a manager and records
 * each raise as current state, last state and payload, so tests compare whole sequences of events.
 * State and event are reached through static calls, so the fixture has to unsubscribe before its
 * recorder goes away. Tests outside the fixture start without a manager.
 */
#include <gtest/gtest.h>

#include <any>
#include <tuple>
#include <vector>

#include "base/GameStateListener.h"
#include "base/GameStateManager.h"
#include "base/MonoSingleton.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
using Raise = std::tuple<GameState, GameState, int>;  // current, last, payload (-1 when empty)

// An empty payload becomes −1. A payload that is not an int would throw, so these tests pass ints
// or nothing.
int PayloadOf(const std::any& a) { return a.has_value() ? std::any_cast<int>(a) : -1; }

class GameStateTest : public ::testing::Test {
protected:
    // The world is a member and therefore exists before the manager is created here. It is
    // destroyed after TearDown has run.
    void SetUp() override {
        GameObject::Create("GameStateManager")->AddComponent<GameStateManager>();
        sub = GameStateManager::OnGameStateChanged.Subscribe(
            [this](GameState c, GameState l, const std::any& d) { raises.emplace_back(c, l, PayloadOf(d)); });
    }
    // The handler holds this fixture's address. Left subscribed, it would write into a destroyed
    // vector on the next raise.
    void TearDown() override { GameStateManager::OnGameStateChanged.Unsubscribe(sub); }
    TestWorld tw;
    std::vector<Raise> raises;
    uint64_t sub = 0;
};
}  // namespace

TEST_F(GameStateTest, SettingTheCurrentStateAgainOnlyReplacesThePayload) {
    GameStateManager::Play(1);
    GameStateManager::Pause();
    GameStateManager::Play(2);
    // The count is taken after three real changes, so the repeated Play must leave both it and the
    // number of raises alone.
    size_t logs = tw.log().Count("StateChanged: ");
    GameStateManager::Play(3);
    // Last stays at Pause and does not become Play, because replacing the payload is not a
    // transition.
    EXPECT_EQ(GameStateManager::Last(), GameState::Pause);
    EXPECT_EQ(PayloadOf(GameStateManager::Data()), 3);
    EXPECT_EQ(raises.size(), 3u);
    EXPECT_EQ(tw.log().Count("StateChanged: "), logs);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Info, "StateChanged: Pause --> Play"));
}

// Setting the current state again raises nothing, so a forced return to Main passes through None
// to make listeners react. The old payload goes with the first raise and the new one with the
// second.
TEST_F(GameStateTest, ForcedMainRaisesNoneThenMain) {
    GameStateManager::Main(true, 7);  // from None: one raise
    EXPECT_EQ(raises, (std::vector<Raise>{{GameState::Main, GameState::None, 7}}));
    raises.clear();
    GameStateManager::Main(true, 8);  // from Main: None with the old payload, then Main with the new
    EXPECT_EQ(raises, (std::vector<Raise>{{GameState::None, GameState::Main, 7}, {GameState::Main, GameState::None, 8}}));
}

TEST_F(GameStateTest, TransitionTable) {
    struct Case {
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*op)();
        GameState expected;
    };
    const Case cases[] = {
        {[] { GameStateManager::Load(); }, GameState::Load},
        {[] { GameStateManager::Init(); }, GameState::Init},
        {[] { GameStateManager::Ready(); }, GameState::Ready},
        {[] { GameStateManager::Revice(false); }, GameState::ReviceContinue},
        {[] { GameStateManager::Revice(true); }, GameState::ReviceCheckPoint},
        {[] { GameStateManager::Restart(); }, GameState::Restart},
        {[] { GameStateManager::WaitGameOver(); }, GameState::WaitGameOver},
        {[] { GameStateManager::GameOver(); }, GameState::GameOver},
        {[] { GameStateManager::WaitComplete(); }, GameState::WaitComplete},
        {[] { GameStateManager::Complete(); }, GameState::Complete},
        {[] { GameStateManager::Next(); }, GameState::Next},
        {[] { GameStateManager::Shop(); }, GameState::Shop},
        {[] { GameStateManager::Other(); }, GameState::Other},
    };
    // The state is not reset between rows, so each call starts from the previous row's result.
    // These transitions are not limited to one particular starting state.
    for (auto& c : cases) {
        c.op();
        EXPECT_EQ(GameStateManager::CurrentState(), c.expected) << ToString(c.expected);
    }
}

// Pause takes no payload of its own, so the 5 given to Play is still there for whoever resumes the
// game.
TEST_F(GameStateTest, PauseKeepsThePreviousPayload) {
    GameStateManager::Play(5);
    raises.clear();
    GameStateManager::Pause();
    EXPECT_EQ(raises, (std::vector<Raise>{{GameState::Pause, GameState::Play, 5}}));
}

TEST_F(GameStateTest, NestedTransitionReachesEveryoneBeforeTheOuterRaiseGoesOn) {
    std::vector<std::string> order;
    auto a = GameStateManager::OnGameStateChanged.Subscribe([&](GameState c, GameState, const std::any&) {
        order.push_back(std::string("a:") + ToString(c));
        // Reacting to Play alone is what ends the recursion: the nested Pause raise comes back
        // here and does nothing more.
        if (c == GameState::Play) GameStateManager::Pause();
    });
    auto b = GameStateManager::OnGameStateChanged.Subscribe(
        [&](GameState c, GameState, const std::any&) { order.push_back(std::string("b:") + ToString(c)); });
    GameStateManager::Play();
    // The second subscriber hears Pause before Play, so the last event it gets is older than the
    // current state. A handler that needs the present state should ask the manager and not rely on
    // its argument.
    EXPECT_EQ(order, (std::vector<std::string>{"a:Play", "a:Pause", "b:Pause", "b:Play"}));
    GameStateManager::OnGameStateChanged.Unsubscribe(a);
    GameStateManager::OnGameStateChanged.Unsubscribe(b);
}

TEST_F(GameStateTest, SecondManagerRemovesItselfAndStateCarriesOverSceneLoads) {
    // The new scene brings a manager of its own, as a real scene would, so two exist for a moment
    // after the load.
    SceneManager::Register("GsmNext", [] { GameObject::Create("GameStateManager")->AddComponent<GameStateManager>(); });
    GameStateManager::Play(9);
    tw.LoadScene("GsmNext");
    // One frame is given for the surplus manager to disappear before the count.
    tw.Step();
    EXPECT_EQ(FindObjectsOfType<GameStateManager>().size(), 1u);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Play);
    EXPECT_EQ(PayloadOf(GameStateManager::Data()), 9);
}

// Without a manager a transition throws, and the message says why. Pause and the reads are
// exceptions: Pause does nothing and the state reads as None.
TEST(GameStateNoManager, TransitionsThrowPauseAndReadsAreQuiet) {
    TestWorld tw;
    try {
        GameStateManager::Play();
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), GameStateManager::kMissingManager);
    }
    EXPECT_THROW(GameStateManager::Main(true), std::runtime_error);
    EXPECT_NO_THROW(GameStateManager::Pause());
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::None);
    EXPECT_EQ(GameStateManager::Last(), GameState::None);
}

TEST_F(GameStateTest, ListenerReactsOnEntryOnlyAndHonoursListeningOnDisable) {
    auto* go = GameObject::Create("listeners");
    GameStateListener* onDisable = nullptr;
    GameStateListener* strict = nullptr;
    int a = 0, b = 0;
    {
        // The batch holds back the creation callbacks until the block ends, so the listeners wake
        // with state, flag and actions already set.
        Batch batch;
        onDisable = go->AddComponent<GameStateListener>();
        onDisable->state = GameState::Play;
        onDisable->onStateChanged.Add([&] { a++; });
        strict = go->AddComponent<GameStateListener>();
        strict->state = GameState::Play;
        strict->listeningOnDisable = false;
        strict->onStateChanged.Add([&] { b++; });
    }
    GameStateManager::Play();
    GameStateManager::Pause();  // leaving Play: nothing
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Both components are switched off before the next Play. The one with its default setting
    // still reacts, and the one with listeningOnDisable turned off stays at 1.
    onDisable->SetEnabled(false);
    strict->SetEnabled(false);
    GameStateManager::Play();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

// Two entries name the same state, and the search stops at the first, so their order in the list
// decides which action runs.
TEST_F(GameStateTest, ListenersRunOnlyTheFirstEntryForAState) {
    auto* go = GameObject::Create("flow");
    int first = 0, second = 0;
    {
        Batch batch;
        auto* l = go->AddComponent<GameStateListeners>();
        GameStateEvent e1{GameState::Complete, {}};
        // The label has no effect on the action; it is there to name the action in the log line
        // checked below.
        e1.action.Add([&] { first++; }, "ShowWin");
        GameStateEvent e2{GameState::Complete, {}};
        e2.action.Add([&] { second++; });
        // The list receives copies, so the actions have to be added to the entries before this
        // line.
        l->events = {e1, e2};
    }
    GameStateManager::Complete();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(tw.log().Contains("flow Complete"));
    EXPECT_TRUE(tw.log().Contains("flow Complete [ShowWin]"));
}

namespace {
struct Service : MonoSingleton<Service> {
    int initializing = 0, initialized = 0, created = 0;
    // Keeps the status as seen from inside the callback, since by the time a test looks the
    // component has moved on to initialised.
    SingletonInitializationStatus seenInInitializing{};
    void OnInitializing() override {
        initializing++;
        seenInInitializing = initializationStatus();
    }
    void OnInitialized() override { initialized++; }
    void OnMonoSingletonCreated() override { created++; }
};
struct Lasting : PersistentMonoSingleton<Lasting> {};
}  // namespace

TEST(Singletons, InstanceCreatesOnceAndInitialisesInOrder) {
    TestWorld tw;
    // The world holds no Service yet, so asking for the instance has to create an object, name it
    // after the type, and finish initialising it before returning.
    Service* s = Service::Instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject()->name(), "Service");
    EXPECT_EQ(s->initializing, 1);
    EXPECT_EQ(s->initialized, 1);
    EXPECT_EQ(s->created, 1);
    EXPECT_EQ(s->seenInInitializing, SingletonInitializationStatus::Initializing);
    EXPECT_TRUE(s->IsInitialized());
    EXPECT_EQ(Service::Instance(), s);
}

TEST(Singletons, LaterCopyRemovesItsObjectAndIsNeverInitialised) {
    TestWorld tw;
    auto* first = GameObject::Create("one")->AddComponent<Service>();
    auto* secondGo = GameObject::Create("two");
    auto* second = secondGo->AddComponent<Service>();
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> ref(secondGo);
    EXPECT_EQ(Service::Instance(), first);
    // Read before the frame step, while the second component still exists.
    EXPECT_EQ(second->initializing, 0);
    tw.Step();
    EXPECT_FALSE(ref);
}

TEST(Singletons, DestroyInstanceThenInstanceFindsTheSameComponentWithoutReinitialising) {
    TestWorld tw;
    Service* s = Service::Instance();
    // Forgets the stored instance but leaves the component in the scene. The next request finds it
    // there, and the unchanged counters show that it is not set up again.
    Service::DestroyInstance();
    EXPECT_EQ(Service::Instance(), s);
    EXPECT_EQ(s->created, 1);
    EXPECT_EQ(s->initializing, 1);
}

TEST(Singletons, FoundBeforeItWokeIsStillInitialisedOnce) {
    TestWorld tw;
    Service* s = nullptr;
    {
        Batch batch;
        s = GameObject::Create("early")->AddComponent<Service>();
        EXPECT_EQ(Service::Instance(), s);  // found in the scene before its creation callback
        EXPECT_EQ(s->initializing, 0);
    }
    // The early lookup and the delayed creation callback both reach the component, yet
    // initialisation has run once.
    EXPECT_EQ(s->initializing, 1);
    EXPECT_TRUE(s->IsInitialized());
}

TEST(Singletons, PersistentSurvivesSceneLoads) {
    TestWorld tw;
    SceneManager::Register("SingletonA", [] {});
    SceneManager::Register("SingletonB", [] {});
    tw.LoadScene("SingletonA");
    Lasting* l = Lasting::Instance();
    // The object was created while the first scene was active, so an ordinary one would be removed
    // by this load.
    SceneManager::LoadScene("SingletonB");
    tw.Step();
    EXPECT_EQ(Lasting::Instance(), l);
    EXPECT_TRUE(l->IsAlive());
}
