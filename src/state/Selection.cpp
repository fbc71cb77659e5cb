/*
 * Fetches the shared Selection from the running engine's service registry.
 */
#include "state/Selection.hpp"

#include "platform/engine/core/Engine.hpp"

namespace rr {

Selection& Selection::Current() {
    return Engine::Current().Services().Get<Selection>();
}

}  // namespace rr
