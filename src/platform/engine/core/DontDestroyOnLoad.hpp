#pragma once
// Keeps its scene object through scene loads: once, before its first frame, it moves its own
// (root) object into the persistent scene.

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class DontDestroyOnLoad : public Component {
public:
    void Start() override;
};

}  // namespace rr
