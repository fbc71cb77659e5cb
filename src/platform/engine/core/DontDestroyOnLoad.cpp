/*
 * Passes the component's object to the current engine at Start.
 */
#include "platform/engine/core/DontDestroyOnLoad.hpp"

#include "platform/engine/core/Engine.hpp"

namespace rr {

void DontDestroyOnLoad::Start() { Engine::Current().DontDestroyOnLoad(GetGameObject()); }

}  // namespace rr
