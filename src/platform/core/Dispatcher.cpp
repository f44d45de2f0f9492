/*
 * Queues work from any thread under a mutex and runs it in posting order on the thread that calls
 * Drain.
 */
#include "platform/core/Dispatcher.h"

#include <deque>
#include <mutex>

#include "platform/core/Log.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;
}  // namespace

void MainThreadDispatcher::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(g_mutex);
    g_queue.push_back(std::move(fn));
}

size_t MainThreadDispatcher::Drain() {
    {
        // Most frames have nothing to run; an empty deque still allocates its map.
        std::lock_guard lock(g_mutex);
        if (g_queue.empty()) return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(g_mutex);
        // Swapping the queue out lets the jobs run unlocked, so one that calls Post neither
        // deadlocks nor extends this batch.
        batch.swap(g_queue);
    }
    for (auto& fn : batch) {
        // A std::exception is logged per job, so the jobs behind it, already off the queue, still
        // run.
        try {
            fn();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    return batch.size();
}

size_t MainThreadDispatcher::Pending() {
    std::lock_guard lock(g_mutex);
    return g_queue.size();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(g_mutex);
    g_queue.clear();
}

}  // namespace engine
