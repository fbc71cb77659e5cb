#pragma once
// What the engine owns on behalf of the modules above it: the vehicle package's control state, the
// simulated ad network, the analytics store, the physics world. One of each type per engine,
// created on first use and destroyed with the engine (newest first, after every scene's OnDestroy),
// so that every run of the app (a play script, an autoplay, a window session) starts afresh and
// nothing of one run reaches the next through the process.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/base/Result.hpp"

namespace rr {

/// Base of an engine-owned service. The hooks run on the main thread.
class EngineService {
public:
    virtual ~EngineService() = default;
    /// At the very end of every frame, after the preference flush.
    virtual void OnFrameEnd() {}
    /// The app leaves (true) or returns to (false) the screen, after the components heard of it.
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Writes what it holds for the data directory now; fails, saying what was lost, when some of
    /// it could not be kept (Engine::KeepData).
    virtual Status Keep() { return {}; }
};

class EngineServices {
public:
    EngineServices() = default;
    ~EngineServices() { Clear(); }
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    /// The service of type `T`, created from `args` when there is none yet.
    template <class T, class... Args>
    T& Get(Args&&... args) {
        if (T* existing = Find<T>()) return *existing;
        auto created = std::make_shared<T>(std::forward<Args>(args)...);
        T& service = *created;
        m_entries.push_back({Key<T>(), std::move(created)});
        return service;
    }

    /// Takes `service` as the one of type `T` (one made by a factory of its own). Returns the one
    /// already there, unchanged, if there is one.
    template <class T>
    T& Add(std::shared_ptr<T> service) {
        if (T* existing = Find<T>()) return *existing;
        T& added = *service;
        m_entries.push_back({Key<T>(), std::move(service)});
        return added;
    }

    /// The service of type `T`, or nullptr when none was created (or the engine is going away).
    template <class T>
    T* Find() const {
        for (const Entry& e : m_entries)
            if (e.key == Key<T>()) return static_cast<T*>(e.service.get());
        return nullptr;
    }

    /// A handle for work that may outlive the service (a completion posted from another thread):
    /// it reads as expired once the engine has destroyed the service.
    template <class T>
    std::weak_ptr<T> Weak() const {
        for (const Entry& e : m_entries)
            if (e.key == Key<T>()) return std::static_pointer_cast<T>(e.service);
        return {};
    }

    void FrameEnd();
    void ApplicationPause(bool paused);
    /// Every service's Keep; the failures joined with "; ".
    Status Keep();
    /// Destroys every service, newest first. A service's destructor may still find older ones.
    void Clear();

private:
    using TypeKey = const void*;
    template <class T>
    static TypeKey Key() {
        static const char key = 0;
        return &key;
    }

    struct Entry {
        TypeKey key;
        std::shared_ptr<EngineService> service;
    };
    std::vector<Entry> m_entries;
};

}  // namespace rr
