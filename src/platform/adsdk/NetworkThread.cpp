#include "platform/adsdk/NetworkThread.hpp"

#include <cassert>
#include <exception>
#include <string>

#include "platform/engine/Log.hpp"

namespace rr {
namespace {

thread_local bool t_onNetworkThread = false;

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
        for (std::function<void()>& piece : batch) {
            try {
                if (piece) piece();
            } catch (const std::exception& e) {
                Log::Error(std::string("Ad network: an ad event handler threw: ") + e.what());
            } catch (...) {
                Log::Error("Ad network: an ad event handler threw something that is not an exception");
            }
        }
        lock.lock();
        m_batch = nullptr;
        m_finished.notify_one();
    }
}

}  // namespace rr
