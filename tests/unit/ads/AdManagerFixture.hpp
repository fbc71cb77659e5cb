#pragma once
// A run of the app for the ad manager's tests: an engine over the ads fixture content (its
// ads.json and analytics settings) with a data directory of its own, a scene holding the manager,
// its consent controller and the analytics objects, and readers of what the manager wrote
// and what reached the analytics SDKs. Restart() begins the next run on the same device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdmobManager.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/adsdk/ConsentService.hpp"
#include "platform/analyticssdk/AnalyticsEvent.hpp"
#include "platform/analyticssdk/AnalyticsService.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {

/// The manager's status line for `text`.
inline std::string Status(const std::string& text) {
    return "<color=yellow>#ADs# </color> " + text + "<color=yellow> #ADs#</color>";
}

/// One unit of each format (banner slots 0 top, 1 top left, 2 medium rectangle bottom left) and
/// the app-open unit; test mode on unless the fields say otherwise.
constexpr const char* kUnitTables = R"(
  "_BannerAdUnit": [
    {"ANDROID": "banner-top", "_AdPosition": "Top", "adSize": "Banner"},
    {"ANDROID": "banner-top-left", "_AdPosition": "TopLeft", "adSize": "Banner"},
    {"ANDROID": "banner-mrect", "_AdPosition": "BottomLeft", "adSize": "MediumRectangle"}],
  "_InterstitialAdUnit": [{"ANDROID": "interstitial"}],
  "_RewardedAdUnit": [{"ANDROID": "rewarded"}],
  "_RewardedInterstitalAdUnit": [{"ANDROID": "rewarded-interstitial"}],
  "_AppOpenAdUnit": {"ANDROID": "app-open"})";

class AdManagerFixture : public testing::Test {
protected:
    AdManagerFixture() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "roadrules-admanager-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
        m_dataDir = pattern;
        Log::SetConsole(false);
        Boot();
    }
    ~AdManagerFixture() override {
        m_engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_dataDir, ignored);
        Log::SetConsole(true);
    }

    /// Ends this run and starts the next on the same device (same data directory).
    void Restart() {
        m_engine.reset();
        Boot();
    }

    /// Makes active a scene with the manager (its fields: `managerFields`, JSON members without
    /// braces), its consent controller and the analytics objects. No frame has run yet.
    AdmobManager& Load(const std::string& managerFields = kUnitTables) {
        const std::string fields = managerFields.empty() ? "" : ", " + managerFields;
        LoadObjects(R"({"id": "ads", "name": "AdManager", "components": [
            {"type": "GoogleMobileAdsConsentController"},
            {"type": "AdmobManager", "_consentController": "ads")" +
                    fields + R"(}]},
          {"id": "analytics", "name": "Analytics", "components": [
            {"type": "FireBaseInitializer"}, {"type": "FirebaseAnalyticsHandler"},
            {"type": "GameAnalyticsInitializer"}]})");
        AdmobManager* manager = Manager();
        if (!manager) throw std::runtime_error("fixture scene has no manager");
        return *manager;
    }

    /// Makes active a scene of `objects` (JSON objects without the brackets) and an "asker".
    void LoadObjects(const std::string& objects) {
        const std::string text = R"({"objects": [)" + objects +
                                 R"(, {"id": "asker", "name": "Asker", "components": [{"type": "Text"}]}]})";
        SceneLoadResult loaded = SceneLoader(".").LoadText(text, "ads.json", "Ads", 0);
        if (!loaded) throw std::runtime_error("fixture scene: " + loaded.Error());
        m_engine->SetActiveScene(loaded.Take());
    }

    AdmobManager* Manager() const {
        GameObject* object = m_engine->ActiveScene() ? m_engine->ActiveScene()->FindById("ads") : nullptr;
        return object ? object->GetComponent<AdmobManager>() : nullptr;
    }
    /// A component that stands for whoever asks for a rewarded ad.
    Component& Asker() const { return *m_engine->ActiveScene()->FindById("asker")->Components().front(); }

    void Frames(int count) { m_engine->RunFrames(static_cast<std::uint64_t>(count)); }
    void Run(double realSeconds) { m_engine->RunFor(realSeconds); }
    /// Loads the scene and runs until the SDK has started and the first interstitial has loaded.
    AdmobManager& Started(const std::string& managerFields = kUnitTables) {
        AdmobManager& manager = Load(managerFields);
        Run(1.2);
        return manager;
    }

    Engine& GetEngine() { return *m_engine; }
    AdNetwork& Network() { return *AdNetwork::Current("test"); }
    AnalyticsService& Analytics() { return *AnalyticsService::Current("test"); }

    /// Later Lines() and Events() read only what came after this.
    void Mark() {
        m_logMark = Log::Captured().size();
        m_eventMark = Analytics().Store().Events().size();
    }
    /// Log lines since the mark; error lines begin with "error: ".
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const auto& all = Log::Captured();
        for (std::size_t i = m_logMark; i < all.size(); ++i)
            lines.push_back((all[i].level == LogLevel::Error ? "error: " : "") + all[i].text);
        return lines;
    }
    /// Analytics events since the mark, in the words a play script uses.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        const auto& all = Analytics().Store().Events();
        for (std::size_t i = m_eventMark; i < all.size(); ++i) events.push_back(DescribeEvent(all[i]));
        return events;
    }
    const std::vector<AnalyticsEvent>& AllEvents() { return Analytics().Store().Events(); }

    std::filesystem::path m_dataDir;
    std::optional<Engine> m_engine;

private:
    void Boot() {
        EngineSettings settings;
        settings.contentDir = std::string(ROADRULES_SOURCE_DIR) + "/tests/fixtures/ads";
        settings.dataDir = m_dataDir;
        m_engine.emplace(settings);
        Log::ClearCapture();
        m_logMark = 0;
        m_eventMark = 0;
    }

    std::size_t m_logMark = 0;
    std::size_t m_eventMark = 0;
};

}  // namespace rr::test
