// The mixer on a real SDL device: the disk driver writes what would have been heard to a file,
// which the tests read back. Sources play through the engine's audio device and a host that
// forwards to the mixer, as the window's does. The device writes in real time, so the tests wait
// for enough samples; they measure no time.

#include "platform/audio/MixerAudio.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Samples.hpp"
#include "platform/engine/core/Engine.hpp"
#include "platform/engine/core/GameObject.hpp"
#include "platform/vehicle/VehicleFixture.hpp"
#include "platform/vehicle/VehicleInput.hpp"

namespace rr::test {
namespace {

constexpr int kRate = MixerAudio::kSampleRate;

std::size_t FramesOf(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// Frames the device may have mixed before a change and written after it: one buffer being mixed
// and what the file's own buffering holds back.
constexpr std::size_t kInFlight = 4 * MixerAudio::kBufferFrames;

/// Points SDL's disk audio driver at a fresh file; the next MixerAudio::Open writes there.
class DiskOutput {
public:
    DiskOutput() {
        static int count = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("roadrules-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", m_path.c_str(), 1);
    }
    ~DiskOutput() {
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    DiskOutput(const DiskOutput&) = delete;
    DiskOutput& operator=(const DiskOutput&) = delete;

    std::size_t FramesWritten() const {
        std::error_code ec;
        const auto bytes = std::filesystem::file_size(m_path, ec);
        return ec ? 0 : static_cast<std::size_t>(bytes) / 4;
    }
    /// Waits until the device has written `frames` frames. The device writes in real time; one
    /// that stalls for many seconds fails the test instead of hanging it.
    void WaitFor(std::size_t frames) const {
        for (int waited = 0; FramesWritten() < frames; waited += 5) {
            if (waited > 20000) {
                ADD_FAILURE() << "the disk audio device stopped writing at " << FramesWritten() << " frames";
                return;
            }
            SDL_Delay(5);
        }
    }
    /// Everything written so far.
    std::vector<std::int16_t> Read() const {
        std::ifstream in(m_path, std::ios::binary);
        std::vector<std::int16_t> samples(FramesWritten() * 2);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
        return samples;
    }

private:
    std::filesystem::path m_path;
};

/// Hands the audio device's plays and stops to the mixer, as the window's host does.
class MixerHost final : public EngineHost {
public:
    explicit MixerHost(MixerAudio& mixer) : m_mixer(mixer) {}
    bool OpenURL(std::string_view) override { return false; }
    void SetScreenNeverSleep(bool) override {}
    int DeviceMemoryMB() const override { return 4096; }
    double NowSeconds() const override { return 0.0; }
    void PlaySound(const PlayRecord& record) override { m_mixer.PlaySound(record); }
    void StopSound(InstanceId source) override { m_mixer.StopSound(source); }

private:
    MixerAudio& m_mixer;
};

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Result<std::unique_ptr<MixerAudio>> opened = MixerAudio::Open();
        ASSERT_TRUE(opened) << opened.Error();
        m_audio = opened.Take();
        m_engine = std::make_unique<Engine>(EngineSettings{}, std::make_unique<MixerHost>(*m_audio));
        m_engine->SetActiveScene(std::make_unique<Scene>("audio", -1));
    }

    MixerAudio& Audio() { return *m_audio; }
    const DiskOutput& Disk() const { return m_disk; }

    AudioSource& MakeSource(AudioClip clip, bool loop = false, float volume = 1.0f) {
        GameObject& object = m_engine->ActiveScene()->CreateObject(clip.name);
        AudioSource& source = object.AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        source.volume = volume;
        return source;
    }
    /// A frame of the game, then the mixer's, as the window runs them.
    void Frame() {
        m_engine->RunFrame();
        m_audio->Update(*m_engine);
    }
    /// How far the device has written: sound started after this comes after it.
    std::size_t Mark() const { return m_disk.FramesWritten(); }
    /// Everything written, once the device has written `seconds` past `mark`.
    std::vector<std::int16_t> HeardAfter(std::size_t mark, double seconds) const {
        m_disk.WaitFor(mark + FramesOf(seconds));
        return m_disk.Read();
    }
    /// The loudest sample from `kInFlight` frames past `mark` on: after a change, what it left.
    static int PeakAfterChange(Stereo heard, std::size_t mark) {
        return Peak(Frames(heard, mark + kInFlight, heard.size()));
    }

    static AudioClip Beep(float hz, float seconds) {
        return {.name = "beep", .tone = hz, .noise = 0.0f, .length = seconds};
    }

private:
    DiskOutput m_disk;
    std::unique_ptr<MixerAudio> m_audio;
    std::unique_ptr<Engine> m_engine;
};

TEST_F(MixerAudioTest, APlayedClipIsHeardAtItsToneAndEnds) {
    AudioSource& beep = MakeSource(Beep(440.0f, 0.5f));
    const std::size_t mark = Mark();
    beep.Play();
    Frame();
    const std::vector<std::int16_t> heard = HeardAfter(mark, 1.2);

    const std::size_t onset = FirstSound(heard, mark);
    ASSERT_LT(onset, heard.size() / 2) << "nothing was heard";
    const Stereo note = Frames(heard, onset + FramesOf(0.05), FramesOf(0.35));
    EXPECT_NEAR(CrossingHz(note, kRate), 440.0, 10.0);
    EXPECT_GT(Peak(note), 16000);
    EXPECT_EQ(Peak(Frames(heard, onset + FramesOf(0.51), FramesOf(0.3))), 0) << "half a second, then silence";
}

TEST_F(MixerAudioTest, TheSourcesVolumeIsFollowedEveryFrameAndZeroIsSilent) {
    AudioSource& music = MakeSource(Beep(330.0f, 0.25f), true, 0.0f);  // music switched off
    std::size_t mark = Mark();
    music.Play();
    Frame();
    EXPECT_EQ(Peak(Frames(HeardAfter(mark, 0.4), mark, FramesOf(1.0))), 0);

    music.volume = 1.0f;  // switched on
    Frame();
    mark = Mark();
    EXPECT_GT(PeakAfterChange(HeardAfter(mark, 0.4), mark), 16000);
}

TEST_F(MixerAudioTest, StopSilencesALoopAndPauseHoldsItUntilResumed) {
    AudioSource& loop = MakeSource(Beep(330.0f, 0.25f), true);
    loop.Play();
    Frame();
    std::size_t mark = Mark();
    ASSERT_GT(PeakAfterChange(HeardAfter(mark, 0.4), mark), 16000);

    Audio().SetPaused(true);
    mark = Mark();
    EXPECT_EQ(PeakAfterChange(HeardAfter(mark, 0.4), mark), 0) << "paused";
    EXPECT_TRUE(Audio().IsSounding(loop.Id())) << "held, not stopped";
    Audio().SetPaused(false);
    mark = Mark();
    EXPECT_GT(PeakAfterChange(HeardAfter(mark, 0.4), mark), 16000) << "resumed";

    loop.Stop();
    Frame();
    EXPECT_FALSE(Audio().IsSounding(loop.Id()));
    mark = Mark();
    EXPECT_EQ(PeakAfterChange(HeardAfter(mark, 0.4), mark), 0) << "stopped";
}

TEST_F(MixerAudioTest, TheMusicLevelScalesLoopsAndTheEffectsLevelTheRest) {
    AudioSource& music = MakeSource(Beep(330.0f, 0.25f), true);
    AudioSource& effect = MakeSource(Beep(880.0f, 1.0f));
    Audio().SetMusicLevel(0.0f);
    std::size_t mark = Mark();
    music.Play();
    Frame();
    EXPECT_EQ(Peak(Frames(HeardAfter(mark, 0.3), mark, FramesOf(1.0))), 0);

    mark = Mark();
    effect.Play();  // a clip of a second that does not loop is a jingle; its first note is the tone
    Frame();
    const std::vector<std::int16_t> heard = HeardAfter(mark, 0.4);
    const std::size_t onset = FirstSound(heard, mark);
    EXPECT_NEAR(CrossingHz(Frames(heard, onset + FramesOf(0.01), FramesOf(0.1)), kRate), 880.0, 20.0)
        << "only the effect is heard";

    Audio().SetEffectsLevel(0.0f);
    mark = Mark();
    EXPECT_EQ(PeakAfterChange(HeardAfter(mark, 0.3), mark), 0);
}

TEST_F(MixerAudioTest, AClipIsSynthesisedOnceHoweverOftenAndFromWhereverItPlays) {
    const AudioClip crash{.name = "crash", .tone = 90.0f, .noise = 0.8f, .length = 0.7f};
    AudioSource& first = MakeSource(crash);
    AudioSource& second = MakeSource(Beep(660.0f, 0.4f));
    for (int i = 0; i < 20; ++i) {
        first.Play();
        second.PlayOneShot(crash);
        Frame();
    }
    EXPECT_EQ(Audio().ClipsSynthesised(), 1u);
    second.Play();
    EXPECT_EQ(Audio().ClipsSynthesised(), 2u);
    first.clip.name = "another name, the same sound";
    first.Play();
    EXPECT_EQ(Audio().ClipsSynthesised(), 2u);
}

TEST_F(MixerAudioTest, BadDescriptionsPlaySafelyOrNotAtAll) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const InstanceId none{};
    const auto play = [&](float tone, float noise, float length, bool loop) {
        Audio().PlaySound({.source = none,
                           .clip = {.name = "bad", .tone = tone, .noise = noise, .length = length},
                           .volume = kNaN,
                           .oneShot = false,
                           .loop = loop,
                           .frame = 0});
    };
    play(440.0f, 0.0f, 0.0f, false);
    play(440.0f, 0.0f, -1.0f, false);
    play(440.0f, 0.0f, kNaN, true);
    EXPECT_EQ(Audio().ClipsSynthesised(), 0u) << "nothing to play";
    EXPECT_FALSE(Audio().IsSounding(none));

    play(kNaN, kNaN, 1e9f, true);
    play(kInfinity, -kInfinity, kInfinity, false);
    EXPECT_EQ(Audio().ClipsSynthesised(), 2u);
    EXPECT_TRUE(Audio().IsSounding(none));
    Audio().StopSound(none);
    EXPECT_FALSE(Audio().IsSounding(none));
}

TEST(MixerAudioOpenTest, WithoutASoundDeviceOpenFailsWithOneLineAndOnlyOneOpensAtATime) {
    {
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        const Result<std::unique_ptr<MixerAudio>> failed = MixerAudio::Open();
        ASSERT_FALSE(failed);
        EXPECT_NE(failed.Error().find("without sound"), std::string::npos) << failed.Error();
        EXPECT_EQ(failed.Error().find('\n'), std::string::npos);
    }
    DiskOutput disk;
    Result<std::unique_ptr<MixerAudio>> opened = MixerAudio::Open();
    ASSERT_TRUE(opened) << opened.Error();
    const Result<std::unique_ptr<MixerAudio>> second = MixerAudio::Open();
    EXPECT_FALSE(second);
    EXPECT_NE(second.Error().find("already open"), std::string::npos) << second.Error();
}

// --- the player's car -------------------------------------------------------------------------

class MixerCarTest : public VehicleFixture {
protected:
    void SetUp() override {
        Result<std::unique_ptr<MixerAudio>> opened = MixerAudio::Open();
        ASSERT_TRUE(opened) << opened.Error();
        m_audio = opened.Take();
    }

    DiskOutput m_disk;
    std::unique_ptr<MixerAudio> m_audio;
};

TEST_F(MixerCarTest, TheRunningPlayerCarIsHeardAtItsEnginePitchUntilItsEngineStops) {
    Car car = MakeCar();
    AudioSource& voice = car.object.AddComponent<AudioSource>();
    voice.clip = {.name = "engine", .tone = 60.0f, .noise = 0.0f, .length = 1.0f};
    VehicleInput::SetActivePlayer(&car.controller);
    car.controller.PinSpeed(40.0f);
    engine.RunFrame();
    m_audio->Update(engine);

    std::size_t mark = m_disk.FramesWritten();
    m_disk.WaitFor(mark + FramesOf(0.8));
    std::vector<std::int16_t> heard = m_disk.Read();
    const Stereo settled = Frames(heard, mark + FramesOf(0.3), FramesOf(0.5));
    EXPECT_GT(Peak(settled), 1000);
    EXPECT_NEAR(CrossingHz(settled, kRate), EngineNote::PitchHz(60.0f, 40.0f, 0.0f), 3.0);

    car.controller.SetEnabled(false);  // the engine off
    engine.RunFrame();
    m_audio->Update(engine);
    mark = m_disk.FramesWritten();
    m_disk.WaitFor(mark + FramesOf(1.0));
    heard = m_disk.Read();
    EXPECT_EQ(Peak(Frames(heard, mark + FramesOf(0.6), FramesOf(1.0))), 0) << "faded out";
}

}  // namespace
}  // namespace rr::test
