#include "platform/adsdk/NetworkThread.hpp"

#include <cassert>
#include <exception>
#include <string>

#include "platform/engine/base/Log.hpp"

namespace rr {
namespace {

thread_local bool t_onNetworkThread = false;

void RunBatch(std::vector<std::function<void()>>& batch) {
    for (std::function<void()>& piece : batch) {
        try {
            if (piece) piece();
        } catch (const std::exception& e) {
            Log::Error(std::string("Ad network: an ad event handler threw: ") + e.what());
        } catch (...) {
            Log::Error("Ad network: an ad event handler threw something that is not an exception");
        }
    }
}

}  // namespace

NetworkThread::~NetworkThread() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

bool NetworkThread::IsCurrent() {
    return t_onNetworkThread;
}

void NetworkThread::RunAndWait(std::vector<std::function<void()>>& work) {
    assert(!t_onNetworkThread && "the network thread cannot wait for itself");
    if (work.empty() || t_onNetworkThread) return;
#ifdef __EMSCRIPTEN__
    // A web page has one thread. The batch runs here, at the same point of the frame as it would
    // on the network's thread and marked as the network's, so the handlers take the same paths
    // (what they do to the scene still goes through the main-thread queue).
    t_onNetworkThread = true;
    RunBatch(work);
    t_onNetworkThread = false;
    return;
#endif
    if (!m_thread.joinable()) m_thread = std::thread([this] { Loop(); });
    std::unique_lock lock(m_mutex);
    m_batch = &work;
    m_wake.notify_one();
    m_finished.wait(lock, [this] { return m_batch == nullptr; });
}

void NetworkThread::Loop() {
    t_onNetworkThread = true;
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || m_batch != nullptr; });
        if (m_batch == nullptr) return;  // stopped with nothing left to run
        std::vector<std::function<void()>>& batch = *m_batch;
        lock.unlock();
        RunBatch(batch);
        lock.lock();
        m_batch = nullptr;
        m_finished.notify_one();
    }
}

}  // namespace rr
