// What an AudioSource hands to the host through the engine's audio device: every play with what a
// mixer needs to sound it, and a stop whichever way the source goes quiet. The recording that play
// scripts read stays as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/engine/sound/AudioSource.hpp"

namespace rr {
namespace {

/// A host that keeps what the audio device handed it.
class AudioRecordingHost final : public EngineHost {
public:
    // The calls these tests do not look at give fixed answers. Just the two sound calls below
    // record anything.
    bool OpenURL(std::string_view) override { return false; }
    void SetScreenNeverSleep(bool) override {}
    int DeviceMemoryMB() const override { return 4096; }
    double NowSeconds() const override { return 0.0; }
    // Keeps a copy in call order, so plays[0] is the first sound started and plays[1] the second.
    void PlaySound(const PlayRecord& record) override { plays.push_back(record); }
    void StopSound(InstanceId source) override { stops.push_back(source); }

    std::vector<PlayRecord> plays;
    std::vector<InstanceId> stops;
};

class AudioSourceTest : public ::testing::Test {
public:
    // The raw pointers are taken before std::move hands the host and the scene to the engine. They
    // stay good because the objects themselves do not move, only their ownership. The source is
    // added once its scene is active, and its settings are in place before a test plays it.
    AudioSourceTest() {
        auto host = std::make_unique<AudioRecordingHost>();
        m_host = host.get();
        m_engine = std::make_unique<Engine>(EngineSettings{}, std::move(host));
        auto scene = std::make_unique<Scene>("audio", -1);
        m_object = &scene->CreateObject("Radio");
        m_engine->SetActiveScene(std::move(scene));
        m_source = &m_object->AddComponent<AudioSource>();
        m_source->clip = {.name = "city-theme", .tone = 220.0f, .noise = 0.05f, .length = 16.0f};
        m_source->loop = true;
        m_source->volume = 0.25f;
    }

    // These accessors are public because the StopCase lambdas work on the fixture from outside the
    // class.
    Engine& TheEngine() { return *m_engine; }
    AudioRecordingHost& Host() { return *m_host; }
    GameObject& Object() { return *m_object; }
    AudioSource& Source() { return *m_source; }
    // Looks for the id stored in m_sourceId, not Source().Id(), because some cases have destroyed
    // the source by the time this is asked. A test must set m_sourceId first.
    bool Stopped() const {
        for (InstanceId id : m_host->stops)
            if (id == m_sourceId) return true;
        return false;
    }

protected:
    // The engine owns the host and the active scene, and through the scene the object and its
    // source. The pointers below own nothing, so m_object and m_source must not be used once the
    // object is destroyed or its scene replaced.
    std::unique_ptr<Engine> m_engine;
    AudioRecordingHost* m_host = nullptr;
    GameObject* m_object = nullptr;
    AudioSource* m_source = nullptr;
    InstanceId m_sourceId = {};
};

TEST_F(AudioSourceTest, PlaysReachTheHostWithTheClipDescriptionAndAreRecordedAlike) {
    // Differs from the source's own clip in each field that is checked, so a one-shot reported
    // with the looping clip would show.
    const AudioClip tick{.name = "indicator-tick", .tone = 1200.0f, .noise = 0.1f, .length = 0.1f};
    Source().Play();
    Source().PlayOneShot(tick);

    ASSERT_EQ(Host().plays.size(), 2u);
    const PlayRecord& music = Host().plays[0];
    EXPECT_EQ(music.source, Source().Id());
    EXPECT_EQ(music.clip.name, "city-theme");
    EXPECT_FLOAT_EQ(music.clip.tone, 220.0f);
    EXPECT_FLOAT_EQ(music.clip.noise, 0.05f);
    EXPECT_FLOAT_EQ(music.clip.length, 16.0f);
    EXPECT_FLOAT_EQ(music.volume, 0.25f);
    EXPECT_TRUE(music.loop);
    EXPECT_FALSE(music.oneShot);

    const PlayRecord& shot = Host().plays[1];
    EXPECT_EQ(shot.clip.name, "indicator-tick");
    EXPECT_FLOAT_EQ(shot.clip.tone, 1200.0f);
    EXPECT_TRUE(shot.oneShot);
    EXPECT_FALSE(shot.loop) << "a one-shot plays once, even from a looping source";

    // The device's own recording must hold the same two plays in the same order as the host
    // received them.
    ASSERT_EQ(TheEngine().Audio().Played().size(), 2u);
    EXPECT_EQ(TheEngine().Audio().Played()[0].clip.name, "city-theme");
    EXPECT_EQ(TheEngine().Audio().Played()[1].source, Source().Id());
    // Starting a one-shot over the music must not stop the music: both belong to the same source
    // id.
    EXPECT_TRUE(Host().stops.empty());
}

// `silence` makes the source go quiet in one particular way. It gets the whole fixture, since some
// ways act on the object or the engine and not on the source.
struct StopCase {
    const char* name;
    std::function<void(AudioSourceTest&)> silence;
};

class AudioSourceStopTest : public AudioSourceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AudioSourceStopTest, ASourceThatGoesQuietStopsItsSoundAtTheHost) {
    // Noted while the source still exists, because two of the cases destroy it before Stopped() is
    // called.
    m_sourceId = Source().Id();
    Source().Play();
    // A looping clip and a one-shot are both under way, so the source has more than one sound to
    // silence.
    Source().PlayOneShot({.name = "horn", .tone = 400.0f, .noise = 0.1f, .length = 0.6f});
    // Playing alone must not count as a stop. Otherwise the check after silence() would pass
    // whatever the case did.
    ASSERT_FALSE(Stopped());

    GetParam().silence(*this);
    EXPECT_TRUE(Stopped());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AudioSourceStopTest,
    ::testing::Values(StopCase{"Stop", [](AudioSourceTest& test) { test.Source().Stop(); }},
                      StopCase{"Disabled", [](AudioSourceTest& test) { test.Source().SetEnabled(false); }},
                      StopCase{"ObjectDeactivated",
                               [](AudioSourceTest& test) { test.Object().SetActive(false); }},
                      StopCase{"Destroyed",
                               [](AudioSourceTest& test) {
                                   test.TheEngine().Destroy(test.Object());
                                   // Runs the frame in which the destruction asked for above is
                                   // carried out. The stop must have reached the host by its end.
                                   test.TheEngine().RunFrame();
                               }},
                      StopCase{"SceneReplaced",
                               [](AudioSourceTest& test) {
                                   // No frame follows here, so the stop has to come from replacing
                                   // the scene itself, while the old scene and its source are
                                   // taken down.
                                   test.TheEngine().SetActiveScene(std::make_unique<Scene>("next", -1));
                               }}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace rr
