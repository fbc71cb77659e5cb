/*
 * Counts updates per object, so callers can compare totals around a run.
 */
#include "components/TickingComponent.hpp"

namespace rr::bench {

void TickingComponent::Update() {
    ++m_ticks;
}

}  // namespace rr::bench
