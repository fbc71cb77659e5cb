/*
 * Registers DontDestroyOnLoad under its own name; a repeated call just finds the existing entry.
 */
#include "platform/engine/core/CoreComponents.hpp"

#include "platform/engine/core/ComponentRegistry.hpp"
#include "platform/engine/core/DontDestroyOnLoad.hpp"

namespace rr {

void RegisterCoreComponents() {
    ComponentRegistry::Instance().Register<DontDestroyOnLoad>("DontDestroyOnLoad");
}

}  // namespace rr
