#pragma once
// The main-thread dispatcher: work posted from any thread runs on the main thread, in order,
// when the world drains it once per frame.
#include <functional>

namespace engine {

class MainThreadDispatcher {
public:
    static void Post(std::function<void()> fn);
    // Runs what was posted before the call; work posted while draining waits for the next drain.
    static size_t Drain();
    static size_t Pending();
    static void Clear();
};

}  // namespace engine
