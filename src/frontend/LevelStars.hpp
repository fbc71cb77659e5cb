#pragma once
// The stars of a level's best driving report (ReportStore), on its button in the level-select
// grid: "★★☆" on the `Text` of the same object each time the grid is shown; nothing for a level
// never driven to its end.

#include "platform/engine/core/ComponentType.hpp"

namespace rr {

class LevelStars : public Component {
public:
    /// The level, 0-based as the save numbers them.
    int level = 0;

    void OnEnable() override;

    /// Field: `level`.
    static void Describe(TypeBuilder<LevelStars>& t);
};

}  // namespace rr
