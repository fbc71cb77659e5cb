#pragma once
// A component that does not override Update, like most of a scene's UI and data components: the
// engine must never visit it per frame.

#include <cstdint>

#include "platform/engine/core/Component.hpp"

namespace rr::bench {

class IdleComponent : public Component {
public:
    std::int32_t value = 0;  ///< some state, so the object is not empty
};

}  // namespace rr::bench
