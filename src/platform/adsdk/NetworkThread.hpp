#pragma once
// The ad network's own thread, which delivers the SDK's events while the app has not asked for
// them on the main thread, as the real network's background thread does. The frame hands it a
// batch and waits until the batch has run, so runs stay deterministic; the handlers still run on
// another thread than the engine's, where touching the scene is wrong. A web page has no second
// thread: there the batch runs on the caller's, still marked as the network's (IsCurrent).

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rr {

class NetworkThread {
public:
    NetworkThread() = default;
    /// Stops the thread and waits for it.
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    /// Runs `work` in order on the thread (started on first use) and returns when all of it has
    /// run. An exception a piece of work throws writes an error line and the rest still runs.
    /// Not from the thread itself.
    void RunAndWait(std::vector<std::function<void()>>& work);

    /// Whether the caller runs on a network thread.
    static bool IsCurrent();

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    std::vector<std::function<void()>>* m_batch = nullptr;  // set while a batch waits or runs
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace rr
