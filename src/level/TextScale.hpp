#pragma once
// The larger-text setting in the level: at the level's start, with prefs::kLargeText on, every
// text under `root` (the HUD and the panels, shown or not) is drawn at kLargeTextPercent of the
// size it was made at. Once, before the first frame is drawn: driving costs nothing for it.

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class TextScale : public Component {
public:
    /// Whose texts are scaled, with all its children.
    Ref<GameObject> root;

    void Awake() override;

    /// Every Text under `object` at `percent` of its font size (rounded, at least 1).
    static void ScaleTexts(GameObject& object, int percent);

    /// Field: `root`.
    static void Describe(TypeBuilder<TextScale>& t);
};

}  // namespace rr
