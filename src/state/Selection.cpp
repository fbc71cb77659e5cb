/*
 * Publishes the menu's selection to the component registry as statics of "MainScript", passing
 * each variable's address so that no separate copy is kept here.
 */
#include "state/Selection.hpp"

#include "platform/engine/ComponentRegistry.hpp"

namespace rr {

void Selection::Register() {
    auto& registry = ComponentRegistry::Instance();
    registry.AddStatic("MainScript", MakeStaticField("_index", &_index));
    registry.AddStatic("MainScript", MakeStaticField("levelno", &levelno));
    registry.AddStatic("MainScript", MakeStaticField("CSides", &CSides));
    registry.AddStatic("MainScript", MakeStaticField("Control", &Control));
}

}  // namespace rr
