/*
 * Turns the stored analytics events into a text report in two stages: Summary::Add sorts each
 * event into groups, then the Print functions write the groups out. Rows stay in first-seen order,
 * so the report follows the order of the stored events and nothing is sorted. An event with a drop
 * reason is counted in the group for its kind and again among the drops.
 */
#include "app/AnalyticsSummary.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analyticssdk/AnalyticsStore.hpp"

namespace rr {
namespace {

// Writes the text as a JSON string, so an empty name shows as "" and control characters are
// escaped. Non-ASCII text stays as it is, and the replace handler puts a replacement character
// where the bytes are not valid UTF-8; the default handler would throw there.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Rows grouped by a key, in the order each key first appears.
template <class Row>
struct Groups {
    std::vector<Row> rows;
    // Returns the first row that `same` accepts, or appends `fresh` and returns that. `fresh` must
    // itself satisfy `same`, or each call would append another row. The reference points into the
    // vector, so use it before the next Find on the same group, which may move the rows.
    template <class Same>
    Row& Find(Same same, Row fresh) {
        auto found = std::find_if(rows.begin(), rows.end(), same);
        if (found != rows.end()) return *found;
        rows.push_back(std::move(fresh));
        return rows.back();
    }
};

struct CountRow {
    std::string label;
    std::int64_t count = 0;
    std::int64_t dropped = 0;
};

struct RevenueRow {
    std::string format;
    std::string currency;
    std::int64_t count = 0;
    std::int64_t amount = 0;
};

struct DropRow {
    std::string event;
    std::string reason;
    std::int64_t count = 0;
};

// A dropped event raises both numbers, so a row printed as "5  (2 would be dropped)" means that
// the 2 are among the 5.
void Count(Groups<CountRow>& groups, const std::string& label, bool dropped) {
    CountRow& row = groups.Find([&](const CountRow& r) { return r.label == label; }, CountRow{label});
    ++row.count;
    if (dropped) ++row.dropped;
}

/// What the store's events add up to, each group in the order its rows first appear.
struct Summary {
    Groups<CountRow> screens;
    Groups<CountRow> parameterEvents;
    Groups<CountRow> adEvents;
    Groups<RevenueRow> revenue;
    Groups<DropRow> drops;
    std::int64_t droppedTotal = 0;

    void Add(const AnalyticsEvent& e) {
        const bool dropped = !e.dropReason.empty();
        switch (e.kind) {
            // The parameter decides the group: an event without one counts as a screen visit under
            // its bare name, and one with a parameter counts under its quoted name, whatever the
            // parameter holds.
            case AnalyticsEventKind::First:
                if (e.hasParameter)
                    Count(parameterEvents, Quoted(e.name), dropped);
                else
                    Count(screens, e.name, dropped);
                break;
            case AnalyticsEventKind::Ad:
                // The label is also the grouping key. Quoting the network and placement keeps
                // their boundaries clear when they contain spaces, so two different pairs cannot
                // run together into the same label.
                Count(adEvents,
                      std::string(AdActionName(e.action)) + " " + std::string(AdTypeName(e.adType)) + " " +
                          Quoted(e.sdkName) + " " + Quoted(e.placement),
                      dropped);
                break;
            case AnalyticsEventKind::Business: {
                // Currency is part of the key, so amounts in different currencies are never added
                // together. The row has no dropped count: events with a drop reason are included
                // in its count and amount.
                RevenueRow& row = revenue.Find(
                    [&](const RevenueRow& r) { return r.format == e.itemType && r.currency == e.currency; },
                    RevenueRow{e.itemType, e.currency});
                ++row.count;
                row.amount += e.amount;
                break;
            }
        }
        if (dropped) AddDrop(e);
    }

private:
    void AddDrop(const AnalyticsEvent& e) {
        ++droppedTotal;
        // The description text serves as the key, so events that DescribeEvent words alike share a
        // row if their reasons match too.
        const std::string event = DescribeEvent(e);
        DropRow& row =
            drops.Find([&](const DropRow& r) { return r.event == event && r.reason == e.dropReason; },
                       DropRow{event, e.dropReason});
        ++row.count;
    }
};

void PrintCounts(std::ostream& out, const std::string& title, const Groups<CountRow>& groups) {
    out << '\n' << title << '\n';
    if (groups.rows.empty()) out << "  (none)\n";
    std::size_t width = 0;
    // The first pass finds the longest label and the second pads to it: with a longest label of
    // 10, a label of 4 gets 10 - 4 + 2 = 8 spaces. The unsigned subtraction cannot wrap, because
    // the width comes from the same rows. Sizes are in bytes, so labels with non-ASCII characters
    // may not line up.
    for (const CountRow& row : groups.rows) width = std::max(width, row.label.size());
    for (const CountRow& row : groups.rows) {
        out << "  " << row.label << std::string(width - row.label.size() + 2, ' ') << row.count;
        if (row.dropped > 0) out << "  (" << row.dropped << " would be dropped)";
        out << '\n';
    }
}

void PrintRevenue(std::ostream& out, const Groups<RevenueRow>& revenue) {
    out << "\nRevenue by format and currency (amounts as sent)\n";
    if (revenue.rows.empty()) out << "  (none)\n";
    std::size_t width = 0;
    // Measured on the quoted form because that is what gets printed; quotes and escapes make it
    // longer than the raw format, and a width taken from the raw text could make the subtraction
    // below wrap.
    for (const RevenueRow& row : revenue.rows) width = std::max(width, Quoted(row.format).size());
    for (const RevenueRow& row : revenue.rows) {
        const std::string format = Quoted(row.format);
        out << "  " << format << std::string(width - format.size() + 2, ' ') << row.currency << "  "
            << row.amount << "  from " << row.count << (row.count == 1 ? " event" : " events") << '\n';
    }
}

void PrintDrops(std::ostream& out, const Groups<DropRow>& drops) {
    out << "\nEvents the real services would drop\n";
    if (drops.rows.empty()) out << "  (none)\n";
    for (const DropRow& row : drops.rows)
        out << "  " << row.count << " x " << row.event << ": " << row.reason << '\n';
}

}  // namespace

ExitCode PrintAnalyticsSummary(const std::filesystem::path& dataDir, std::ostream& out) {
    const std::filesystem::path file = dataDir / AnalyticsStore::kFileName;
    const auto contents = AnalyticsStore::Read(file);
    // Nothing has been printed yet at this point, so a failed read leaves the reason as the sole
    // output.
    if (!contents) {
        out << "No analytics summary: " << contents.Error() << '\n';
        return ExitCode::Failed;
    }
    Summary summary;
    for (const AnalyticsEvent& e : contents->events) summary.Add(e);

    out << "Analytics store " << file.string() << ": " << contents->runs
        << (contents->runs == 1 ? " run, " : " runs, ") << contents->events.size()
        << (contents->events.size() == 1 ? " event" : " events") << ", " << summary.droppedTotal
        << " the real services would drop\n";
    PrintCounts(out, "Screen visits", summary.screens);
    PrintCounts(out, "Events with a parameter, by name", summary.parameterEvents);
    PrintCounts(out, "Ad events (action, type, ad network, placement)", summary.adEvents);
    PrintRevenue(out, summary.revenue);
    PrintDrops(out, summary.drops);
    return ExitCode::Ok;
}

}  // namespace rr
