/*
 * Runs one Event<int> through a single continuing scenario, so each expectation depends on the
 * subscriptions left by the steps before it. Handlers write encoded numbers to one shared log, and
 * comparing the whole log checks both who ran and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
struct Listener : Component {
    std::vector<int>* log = nullptr;
    int id = 0;
    // The value tells owner and argument apart: id 2 raised with 1 logs 2 * 100 + 1 = 201.
    void On(int v) { log->push_back(id * 100 + v); }
    void Other(int v) { log->push_back(-v); }
};
}  // namespace

TEST(Events, OrderLatestUnsubscribeSnapshotAndWeakOwners) {
    TestWorld tw;
    std::vector<int> log;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    a->log = b->log = &log;
    a->id = 1;
    b->id = 2;
    Event<int> ev;
    ev.Subscribe(a, &Listener::On);
    ev.Subscribe(b, &Listener::On);
    ev.Subscribe(a, &Listener::On);
    ev.Subscribe(a, &Listener::Other);
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<int>{101, 201, 101, -1}));

    // Removes the latest (a, On) only; a handler never subscribed changes nothing.
    ev.Unsubscribe(a, &Listener::On);
    ev.Unsubscribe(b, &Listener::Other);
    log.clear();
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<int>{102, 202, -2}));

    // Changes made during a raise take effect from the next raise.
    log.clear();
    // The returned id is the way to remove a lambda, which has no owner and method to match. Left
    // subscribed, it would add another 5000 handler on each raise.
    uint64_t id = ev.Subscribe([&](int v) {
        log.push_back(1000 + v);
        ev.Subscribe([&](int w) { log.push_back(5000 + w); });
        ev.Unsubscribe(b, &Listener::On);
    });
    ev.Subscribe([&](int v) { log.push_back(2000 + v); });
    ev.Invoke(3);
    EXPECT_EQ(log, (std::vector<int>{103, 203, -3, 1003, 2003}));
    ev.Unsubscribe(id);

    // A destroyed owner is skipped.
    log.clear();
    DestroyImmediate(a->gameObject());
    ev.Invoke(4);
    // b's On is missing because the previous raise unsubscribed it; the 5000 handler added in that
    // raise now runs, last.
    EXPECT_EQ(log, (std::vector<int>{2004, 5004}));
}
