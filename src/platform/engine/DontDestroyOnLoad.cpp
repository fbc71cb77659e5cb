/*
 * At its start, hands its own object to the engine.
 */
#include "platform/engine/DontDestroyOnLoad.hpp"

#include "platform/engine/Engine.hpp"

namespace rr {

void DontDestroyOnLoad::Start() { Engine::Current().DontDestroyOnLoad(GetGameObject()); }

}  // namespace rr
