/*
 * Fills the end-of-level report from a LevelReport and then activates the panel. Show writes the
 * reason and the summary, picks one of two slot lists by the large-text preference and blanks the
 * other. FillRows takes each slot's wording from RowText and sets its colour itself.
 */
#include "level/ReportPanel.hpp"

#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/PlayerPrefs.hpp"
#include "state/PreferenceKeys.hpp"

namespace rr {
namespace {

constexpr const char* kTick = "\u2713 ";   // ✓
constexpr const char* kCross = "\u2717 ";  // ✗

}  // namespace

void ReportPanel::Awake() {
    Instance = this;
}

std::string ReportPanel::RowText(const LevelReport& report, std::size_t i, std::size_t slots) {
    const std::size_t count = report.rows.size();
    if (i >= slots || i >= count) return "";
    // The last slot gives up its own row to stand for that row and those after it. With 10 rows
    // and 8 slots, slot 7 reads "and 3 more", for rows 7, 8 and 9.
    if (count > slots && i + 1 == slots) return "and " + std::to_string(count - i) + " more";
    return (report.rows[i].passed ? kTick : kCross) + report.rows[i].line;
}

void ReportPanel::Show(const LevelReport& report) {
    if (Text* text = reason.Get()) text->text = report.reason;
    if (Text* text = summary.Get())
        text->text = LevelReport::StarText(report.Stars()) + "   " + report.TimeText() + "   lives " +
                     std::to_string(report.livesLeft);
    const bool large = PlayerPrefs::GetInt(prefs::kLargeText) == 1;
    FillRows(large ? largeRows : rows, report);
    FillRows(large ? rows : largeRows, LevelReport{});  // the other slots stay empty
    if (GameObject* shown = panel.Get()) shown->SetActive(true);
}

void ReportPanel::FillRows(const std::vector<Ref<Text>>& slots, const LevelReport& report) const {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Text* text = slots[i].Get();
        if (!text) continue;
        // RowText gives an empty string past the last row, so slots left over from a longer report
        // are cleared.
        text->text = RowText(report, i, slots.size());
        const bool passed = i < report.rows.size() && report.rows[i].passed;
        text->color = passed ? tickColor : crossColor;
        // This slot stands for several rows, passed or not, so it must not keep the colour of the
        // one row at its index.
        if (report.rows.size() > slots.size() && i + 1 == slots.size()) text->color = Color{};
    }
}

void ReportPanel::Describe(TypeBuilder<ReportPanel>& t) {
    using R = ReportPanel;
    t.Field("panel", &R::panel)
        .Field("reason", &R::reason)
        .Field("summary", &R::summary)
        .Field("rows", &R::rows)
        .Field("largeRows", &R::largeRows)
        .Field("tickColor", &R::tickColor)
        .Field("crossColor", &R::crossColor)
        .Static("Instance", &R::Instance);
}

}  // namespace rr
