#pragma once
// A state that the HUD shows by colour, shown by shape too: `mark` (a word or a symbol) is shown
// exactly while `source` is shown, so a red lamp also says STOP and a green one GO whatever colours
// the player can tell apart. One check a frame, and a change only when the source's state changes.

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class ShapeMark : public Component {
public:
    /// Whose state is marked.
    Ref<GameObject> source;
    /// Shown while `source` is active in hierarchy.
    Ref<GameObject> mark;

    void Update() override;

    /// Fields: `source`, `mark`.
    static void Describe(TypeBuilder<ShapeMark>& t);

private:
    int m_shown = -1;  // -1 until the first frame, then 0 or 1
};

}  // namespace rr
