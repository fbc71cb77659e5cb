#pragma once
// Shared by the analytics tests: a fresh temporary folder per test, events of each kind, and the
// error lines captured since a point.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/analyticssdk/AnalyticsEvent.hpp"
#include "platform/engine/Log.hpp"

namespace rr::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "roadrules-analytics-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
        EXPECT_FALSE(m_path.empty()) << "no temporary folder";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline AnalyticsEvent FirstEvent(std::string name) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::First;
    e.name = std::move(name);
    return e;
}

inline AnalyticsEvent FirstEvent(std::string name, std::string parameter, std::string value) {
    AnalyticsEvent e = FirstEvent(std::move(name));
    e.hasParameter = true;
    e.parameterName = std::move(parameter);
    e.parameterValue = std::move(value);
    return e;
}

inline AnalyticsEvent AdEvent(AdAction action, AdType type, std::string sdk, std::string placement) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Ad;
    e.action = action;
    e.adType = type;
    e.sdkName = std::move(sdk);
    e.placement = std::move(placement);
    return e;
}

inline AnalyticsEvent BusinessEvent(std::string currency, std::int32_t amount, std::string itemType,
                                    std::string itemId) {
    AnalyticsEvent e;
    e.kind = AnalyticsEventKind::Business;
    e.currency = std::move(currency);
    e.amount = amount;
    e.itemType = std::move(itemType);
    e.itemId = std::move(itemId);
    return e;
}

inline AnalyticsEvent Dropped(AnalyticsEvent e, std::string reason) {
    e.dropReason = std::move(reason);
    return e;
}

/// The text of the captured lines of `level` from index `from` on.
inline std::vector<std::string> CapturedLines(LogLevel level, std::size_t from = 0) {
    std::vector<std::string> lines;
    const auto& captured = Log::Captured();
    for (std::size_t i = from; i < captured.size(); ++i)
        if (captured[i].level == level) lines.push_back(captured[i].text);
    return lines;
}

}  // namespace rr::test
