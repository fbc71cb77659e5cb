#include "level/EnableEvents.hpp"

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/Scene.hpp"

namespace rr {

void EnableEvents::OnDisable() {
    // A scene being torn down disables everything in it; its targets may already be gone.
    if (const Scene* scene = GetGameObject().GetScene(); scene && scene->IsLoading()) return;
    onDisable.Invoke();
}

void EnableEvents::Describe(TypeBuilder<EnableEvents>& t) {
    t.Field("onEnable", &EnableEvents::onEnable).Field("onDisable", &EnableEvents::onDisable);
}

}  // namespace rr
