/*
 * Sends every hook's line through Write, with a per-component counter limiting those from Update.
 */
#include "app/demo/LifecycleLogger.hpp"

#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/GameObject.hpp"

namespace rr {

void LifecycleLogger::Update() {
    // At the default of 1, the second call already returns here; 0 logs none.
    if (m_updatesLogged >= updatesToLog) return;
    ++m_updatesLogged;
    Write("Update");
}

void LifecycleLogger::Write(const char* hook) const {
    Log::Info((label.empty() ? GetGameObject().Name() : label) + ": " + hook);
}

void LifecycleLogger::Describe(TypeBuilder<LifecycleLogger>& t) {
    t.Field("label", &LifecycleLogger::label).Field("updatesToLog", &LifecycleLogger::updatesToLog);
}

}  // namespace rr
