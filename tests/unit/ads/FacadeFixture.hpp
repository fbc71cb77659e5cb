#pragma once
// A fixture for the ads facade and the panel components: an engine on the game's ad network
// settings (the published test units always fill), a small scene with the facade, its loading
// panel and an ad manager whose unit tables the test chooses, frames stepped on the fixed headless
// clock, and the log lines written since the scene loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/AdmobManager.hpp"
#include "ads/AdsController.hpp"
#include "platform/adsdk/AdNetwork.hpp"
#include "platform/engine/base/Log.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/core/SceneLoader.hpp"

namespace rr::test {

/// How many records each unit table of the fixture's manager holds, and the countdown length.
struct AdTables {
    int banners = 3;
    int interstitials = 1;
    int rewarded = 1;
    int rewardedInterstitials = 1;
    int countdownSeconds = 5;
    /// The facade's TestMode; the manager's own `_TestMode` is stored as the opposite, so a test
    /// can see which one is used.
    bool testMode = true;
};

/// Enough real time for consent, the SDK's start and the start-up loads of one unit of each
/// full-screen format (0, 4 and 8 s after the start, 0.5 s each).
inline constexpr double kStartupSeconds = 10.0;

class FacadeFixture : public ::testing::Test {
protected:
    explicit FacadeFixture(std::filesystem::path dataDir = {}) {
        Log::SetConsole(false);
        m_settings.contentDir = std::string(ROADRULES_SOURCE_DIR) + "/content";
        m_settings.dataDir = std::move(dataDir);
        NewRun();
    }
    ~FacadeFixture() override {
        m_engine.reset();
        Log::SetConsole(true);
    }

    /// Ends the run and starts another on a fresh engine: no scene, fresh SDK state, the
    /// preference store as the data directory keeps it.
    void NewRun() {
        m_engine.reset();
        m_engine.emplace(m_settings);
        Log::ClearCapture();
    }

    Engine& TheEngine() { return *m_engine; }
    AdNetwork& Network() { return *AdNetwork::Current("FacadeFixture"); }

    /// The facade ("ads", with its loading panel: "canvas" > "timer" > "background", "display")
    /// and the manager with its consent controller ("admob"), both kept across scene loads as
    /// the game's splash scene keeps them.
    static std::string AdObjects(const AdTables& tables) {
        auto units = [](int count, const std::string& record) {
            std::string out = "[";
            for (int i = 0; i < count; ++i) out += (i ? ", " : "") + record;
            return out + "]";
        };
        return R"(
  {"id": "ads", "name": "Ads", "components": [{"type": "AdsController", "_admobManager": "admob",
     "TestMode": )" +
               std::string(tables.testMode ? "true" : "false") + R"(,
     "_LoadingAdStuff": {"Canvas": "canvas", "_Timer_Panel": "timer", "_BackGround": "background",
                         "_CountdownTime": )" +
               std::to_string(tables.countdownSeconds) + R"(, "_CountdownDisplay": "display"}}],
   "children": [
     {"id": "canvas", "name": "Canvas", "children": [
       {"id": "timer", "name": "Timer", "children": [
         {"id": "background", "name": "Background", "active": false},
         {"id": "display", "name": "Display", "components": [{"type": "TextField"}]}]}]}]},
  {"id": "admob", "name": "Admob", "components": [
     {"type": "AdmobManager", "_consentController": "admob", "_TestMode": )" +
               std::string(tables.testMode ? "false" : "true") + R"(,
      "_BannerAdUnit": )" +
               units(tables.banners, R"({"_AdPosition": "Top", "adSize": "Banner"})") +
               R"(, "_InterstitialAdUnit": )" + units(tables.interstitials, "{}") +
               R"(, "_RewardedAdUnit": )" + units(tables.rewarded, "{}") +
               R"(, "_RewardedInterstitalAdUnit": )" + units(tables.rewardedInterstitials, "{}") + R"(},
     {"type": "GoogleMobileAdsConsentController"}, {"type": "DontDestroyOnLoad"}]})";
    }

    /// Makes the scene `{"objects": [<objects>]}` active (Awake and OnEnable done, no frame yet).
    void Load(const std::string& objects, int buildIndex = 0) {
        SceneLoadResult loaded = SceneLoader(".").LoadText("{\"objects\": [" + objects + "]}", "fixture.json",
                                                           "Fixture", buildIndex);
        if (!loaded) throw std::runtime_error("fixture scene: " + loaded.Error());
        m_engine->SetActiveScene(loaded.Take());
    }
    /// The ad objects and `extra` objects, then the manager's start-up loads.
    void StartAds(const AdTables& tables = {}, const std::string& extra = "") {
        Load(AdObjects(tables) + (extra.empty() ? "" : ", " + extra));
        RunFor(kStartupSeconds);
        Log::ClearCapture();
    }

    void Frames(int count) { m_engine->RunFrames(static_cast<std::uint64_t>(count)); }
    void RunFor(double realSeconds) { m_engine->RunFor(realSeconds); }
    /// Runs frames until `done` holds; false if it does not within `maxSeconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 5.0) {
        const double until = m_engine->Clock().realTime + maxSeconds;
        while (!done()) {
            if (m_engine->Clock().realTime >= until) return false;
            m_engine->RunFrame();
        }
        return true;
    }

    GameObject& Object(std::string_view id) {
        for (Scene* scene : {m_engine->ActiveScene(), &m_engine->PersistentScene()})
            if (GameObject* o = scene ? scene->FindById(id) : nullptr) return *o;
        throw std::runtime_error("no object " + std::string(id));
    }
    template <class T>
    T& Get(std::string_view id) {
        T* c = Object(id).GetComponent<T>();
        if (!c) throw std::runtime_error("object " + std::string(id) + " lacks the component");
        return *c;
    }
    AdsController& Facade() { return Get<AdsController>("ads"); }
    AdmobManager& Manager() { return Get<AdmobManager>("admob"); }

    static std::vector<std::string> Lines(std::optional<LogLevel> level = {}) {
        std::vector<std::string> out;
        for (const LogLine& l : Log::Captured())
            if (!level || l.level == *level) out.push_back(l.text);
        return out;
    }
    static bool Logged(const std::string& line) {
        const auto lines = Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    /// A status line of the ad manager as it writes it.
    static std::string Status(const std::string& text) {
        return "<color=yellow>#ADs# </color> " + text + "<color=yellow> #ADs#</color>";
    }

private:
    EngineSettings m_settings;
    std::optional<Engine> m_engine;
};

}  // namespace rr::test
