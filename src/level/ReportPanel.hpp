#pragma once
// The driving report, shown over the lower part of the level-complete and fail panels, clear of
// their buttons and of the banners beside them: why the level ended, the stars, the time used of
// the limit and the lives left, then each rule point in the order met, a tick or a cross (in
// colour and in shape) and one line. Rows beyond the panel's text slots end in "and N more".
//
// The object carrying it stays active so that the level controller finds it as `Instance`; the
// panel it shows and hides is a child.

#include <vector>

#include "platform/engine/base/Ref.hpp"
#include "platform/engine/core/ComponentType.hpp"
#include "platform/engine/ui/UiComponents.hpp"
#include "state/LevelReport.hpp"

namespace rr {

class ReportPanel : public Component {
public:
    /// What is shown and hidden.
    Ref<GameObject> panel;
    /// Why the level ended.
    Ref<Text> reason;
    /// "★★☆  41 s of 60 s  lives 4".
    Ref<Text> summary;
    /// One text a rule point, in the order met.
    std::vector<Ref<Text>> rows;
    /// The slots used instead while the texts are drawn larger (prefs::kLargeText): fewer and
    /// wider, so each row still fits on its line.
    std::vector<Ref<Text>> largeRows;
    Color tickColor{0.35f, 0.9f, 0.45f, 1.0f};
    Color crossColor{1.0f, 0.45f, 0.4f, 1.0f};

    /// The report panel of the level being played; absent outside a level.
    static inline Ref<ReportPanel> Instance;

    void Awake() override;

    /// Fills the panel from `report` and shows it.
    void Show(const LevelReport& report);
    /// Fills `slots` with the rows of `report` (and "and N more" when they do not all fit).
    void FillRows(const std::vector<Ref<Text>>& slots, const LevelReport& report) const;
    /// The text of row slot `i` for `report`: "✓ Indicated right in time", "and 3 more", or empty.
    static std::string RowText(const LevelReport& report, std::size_t i, std::size_t slots);

    /// Fields above and the static `Instance`.
    static void Describe(TypeBuilder<ReportPanel>& t);
};

}  // namespace rr
