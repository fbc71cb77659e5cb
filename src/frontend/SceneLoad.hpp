#pragma once
// Loads the main menu as soon as its scene starts: once, before the scene's first frame. For a
// scene that only leads on to the menu.

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class SceneLoad : public Component {
public:
    /// Requests the menu; the load takes effect at the end of this frame.
    void Start() override;
};

}  // namespace rr
