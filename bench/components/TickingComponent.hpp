#pragma once
// A component whose Update does the least a real one does: it touches its own state.

#include <cstdint>

#include "platform/engine/core/Component.hpp"

namespace rr::bench {

class TickingComponent : public Component {
public:
    /// Adds one to the tick count. Defined out of line so that neither the engine's loop nor the
    /// baseline loop can inline it: both pay for a real virtual call.
    void Update() override;

    /// Updates received so far.
    std::uint64_t Ticks() const { return m_ticks; }

private:
    std::uint64_t m_ticks = 0;
};

}  // namespace rr::bench
