/*
 * Builds the status lines and analytics calls that the ad formats share. The text helpers turn a
 * status text and a slot index into one line; the two report functions send such lines to the
 * caller's log and the event data to analytics. Nothing here keeps state: the log function, the
 * report settings and the index all arrive as arguments.
 */
#include "ads/AdSlots.hpp"

#include "analytics/FirebaseAnalyticsHandler.hpp"
#include "platform/analyticssdk/AdAnalytics.hpp"

namespace rr {
namespace {

constexpr std::string_view kIndexMark = "{}";

}  // namespace

std::string SlotText(std::string_view text, std::int32_t index) {
    // Only the first mark is replaced: "{} of {}" with index 2 gives "2 of {}".
    const std::size_t mark = text.find(kIndexMark);
    if (mark == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, mark)) + std::to_string(index) +
           std::string(text.substr(mark + kIndexMark.size()));
}

std::int32_t Low32Bits(std::int64_t value) {
    // Masking the unsigned form keeps negative values well defined; 4294967301 gives 5, and
    // 2147483648 gives -2147483648.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu));
}

void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                      const std::string& parameterValue) {
    if (FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.Get())
        handler->LogFirebaseEvent(eventName, parameterName, parameterValue);
}

void WriteSlotLine(StatusLog log, std::string_view text, std::int32_t index, std::string_view detail) {
    // An empty text drops the detail too, so no line with a bare amount is written.
    if (text.empty()) return;
    log(SlotText(text, index) + std::string(detail));
}

void ReportRevenue(StatusLog log, const RevenueReport& report, std::int32_t index, std::string_view adUnitId,
                   const AdValue& value) {
    const std::int32_t amount = Low32Bits(value.value);
    const std::string paid = std::to_string(value.value) + " " + value.currencyCode + ".";
    if (report.line == PaidLine::BeforeAnalytics) WriteSlotLine(log, report.status, index, paid);
    AdAnalytics::LogBusinessEvent(value.currencyCode, amount, report.itemType, adUnitId, "");
    LogFirebaseEvent("adValue.CurrencyCode = " + value.currencyCode,
                     ", adValue.Value = " + std::to_string(amount),
                     std::string(report.label) + std::string(adUnitId));
    if (report.line == PaidLine::AfterAnalytics) WriteSlotLine(log, report.status, index, paid);
}

void ReportEvent(StatusLog log, const EventReport& report, std::int32_t index) {
    WriteSlotLine(log, report.status, index);
    if (const std::optional<AdEventReport>& event = report.adEvent)
        AdAnalytics::LogAdEvent(event->action, event->type, event->sdkName, event->placement);
}

}  // namespace rr
