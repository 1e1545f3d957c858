/*
 * Loads small scenes that hold an audio source and a listener, steps the engine, and checks the
 * play and pause records kept by the recording backend. The fixture writes two short WAV files
 * into a temporary folder and puts that folder among the content roots, so scene text can name the
 * clips by relative path. Step and StepSeconds move the clock that clip lengths are measured
 * against, so no test waits for real playback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>

#include "platform/assets/SceneAssetLoaders.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "support/SceneFixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit WAV of `seconds` at 8 kHz.
void WriteWav(const fs::path& file, double seconds) {
    // The cast drops any part frame: 0.5 s gives 4000 frames and 0.1 s gives 800.
    const int rate = 8000;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // Values go out in the machine's own byte order, which has to be little-endian to match RIFF.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 bytes of headers plus two bytes per
    // frame, so 4000 frames give 8036.
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    // The ramp wraps at 16 bits. The tests look at how long a clip runs, not at how it sounds.
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i * 37));
}

class AudioComponentsTest : public wildscope::testing::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAudioTypes();
        // The audio system is reached through a static accessor and outlives a single test, so it
        // is reset at both ends to keep records from leaking into the next one.
        AudioSystem::Get().Reset();
        std::random_device rd;
        // TearDown deletes the whole folder, so the random name keeps test processes running side
        // by side from removing each other's files.
        dir_ = fs::temp_directory_path() / ("wildscope_audio_" + std::to_string(rd()) + std::to_string(rd()));
        WriteWav(dir_ / "sounds/tone.wav", 0.5);
        WriteWav(dir_ / "sounds/click.wav", 0.1);
        auto roots = ContentRoots::Get();
        // The test folder goes in front of the existing roots, which stay available behind it.
        roots.insert(roots.begin(), dir_);
        ContentRoots::Set(roots);
        RegisterAssetLoaders();
    }
    void TearDown() override {
        // The scene goes first, while the audio system its sources use is still as the test left
        // it. The files go last.
        SceneFixture::TearDown();
        AudioSystem::Get().Reset();
        fs::remove_all(dir_);
    }

    // Valid only while the current backend is a recording one, because the pointer is dereferenced
    // unchecked.
    RecordingAudioBackend& rec() { return *AudioSystem::Get().recording(); }

    // A source object loaded from a scene file, with a listener beside it.
    AudioSource* LoadSource(const std::string& fields) {
        // `fields` must be a complete JSON object, as it is pasted in as the value of "fields".
        // The tail then closes the component, its list, the object, the object list and the
        // document.
        const std::string text = R"({"objects": [
            {"name": "ear", "transform": {"position": [0, 1, 0]}, "components": [{"type": "AudioListener"}]},
            {"name": "radio", "transform": {"position": [3, 0, 4]},
             "components": [{"type": "AudioSource", "fields": )" +
                                 fields + "}]}]}";
        std::string error;
        auto roots = LoadText(text, &error);
        EXPECT_EQ(roots.size(), 2u) << error;
        GameObject* radio = Find("radio");
        return radio ? radio->GetComponent<AudioSource>() : nullptr;
    }

    // Builds by hand the asset handle PlayOneShot takes: the data comes from the loader and the
    // path is copied beside it.
    Asset<SoundClipData> Clip(const std::string& path) {
        Asset<SoundClipData> a;
        std::string error;
        a.ptr = AssetLoaders::Load<SoundClipData>(path, error);
        a.path = path;
        EXPECT_TRUE(a) << error;
        return a;
    }

    fs::path dir_;
};

}  // namespace

TEST_F(AudioComponentsTest, SceneSourceWithPlayOnAwakeRecordsItsPlay) {
    AudioSource* src = LoadSource(R"({"clip": {"asset": "sounds/tone.wav"}, "pitch": 1.5, "volume": 0.8,
                                      "loop": true, "spatialBlend": 1})");
    ASSERT_NE(src, nullptr);
    // The scene text leaves playOnAwake out, so this also checks that it is on by default.
    const AudioPlayRecord* play = rec().LastPlay("sounds/tone.wav");
    ASSERT_NE(play, nullptr) << "played when the scene loaded";
    EXPECT_FLOAT_EQ(play->pitch, 1.5f);
    EXPECT_FLOAT_EQ(play->volume, 0.8f);
    EXPECT_TRUE(play->loop);
    EXPECT_TRUE(play->spatial);
    EXPECT_EQ(play->position, glm::vec3(3, 0, 4));
    // At pitch 1.5 one pass of the 0.5 s clip takes a third of a second, so 2 s covers about six
    // passes.
    StepSeconds(2.0);
    EXPECT_TRUE(src->isPlaying()) << "a loop keeps going past the clip's length";

    // Without playOnAwake nothing sounds until Play; a 2D source is not spatial.
    Destroy(Find("radio"));
    Destroy(Find("ear"));
    Step();
    // Clearing comes after the old radio is gone, so the empty check below speaks for the second
    // source alone.
    rec().ClearRecords();
    src = LoadSource(R"({"clip": {"asset": "sounds/tone.wav"}, "playOnAwake": false})");
    Step();
    EXPECT_TRUE(rec().plays().empty());
    src->Play();
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_FALSE(rec().plays()[0].spatial);
}

TEST_F(AudioComponentsTest, OneShotAtHalfPitchIsRecordedAndLastsTwiceAsLong) {
    AudioSource* src = LoadSource(R"({"playOnAwake": false, "volume": 0.5})");
    ASSERT_NE(src, nullptr);
    Step();
    src->pitch = 0.5f;
    src->PlayOneShot(Clip("sounds/click.wav"), 0.6f);
    const AudioPlayRecord* play = rec().LastPlay("sounds/click.wav");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(play->oneShot);
    EXPECT_FLOAT_EQ(play->pitch, 0.5f);
    EXPECT_FLOAT_EQ(play->volumeScale, 0.6f);
    // The recorded volume is the product of the source's 0.5 and the one-shot's 0.6.
    EXPECT_FLOAT_EQ(play->volume, 0.3f);
    const double started = play->startTime;
    // 0.1 s of clip at half speed: 0.2 s of the engine's clock.
    StepSeconds(0.15);
    EXPECT_TRUE(src->isPlaying());
    StepSeconds(0.15);
    EXPECT_FALSE(src->isPlaying());
    play = rec().LastPlay("sounds/click.wav");
    ASSERT_TRUE(play->stopTime.has_value());
    // The last check came about 0.3 s after the start, so a result of 0.2 shows that the record
    // holds the computed end and not the moment it was noticed.
    EXPECT_NEAR(*play->stopTime - started, 0.2, 1e-6);
    EXPECT_FALSE(play->stoppedByCall);
}

TEST_F(AudioComponentsTest, ListenerPauseHoldsEverySourceAndListenerFollowsItsObject) {
    AudioSource* src = LoadSource(R"({"clip": {"asset": "sounds/tone.wav"}})");
    ASSERT_NE(src, nullptr);
    Find("ear")->transform()->SetPosition({5, 2, 1});
    Step();
    EXPECT_EQ(rec().listenerPosition(), glm::vec3(5, 2, 1));

    // Of the 0.5 s clip about 0.2 s plays before the pause. The held second counts for nothing,
    // 0.15 s more leaves it short of the end, and the last 0.3 s carries it past.
    StepSeconds(0.2);
    AudioListener::pause = true;
    Step();
    ASSERT_FALSE(rec().pauses().empty());
    EXPECT_TRUE(rec().pauses().back().paused);
    StepSeconds(1.0);
    EXPECT_TRUE(src->isPlaying()) << "paused, not finished";
    AudioListener::pause = false;
    Step();
    EXPECT_FALSE(rec().pauses().back().paused);
    StepSeconds(0.15);
    EXPECT_TRUE(src->isPlaying());
    StepSeconds(0.3);
    EXPECT_FALSE(src->isPlaying()) << "the rest of the half-second clip played after the pause";
}

TEST_F(AudioComponentsTest, DisabledOrDestroyedSourceStops) {
    // `removes` marks the case whose own action destroys the object, so the cleanup does not
    // destroy it a second time.
    const struct {
        const char* name;
        void (*end)(GameObject*);
        bool removes;
    } cases[] = {
        {"disabled", [](GameObject* go) { go->GetComponent<AudioSource>()->SetEnabled(false); }, false},
        {"deactivated", [](GameObject* go) { go->SetActive(false); }, false},
        {"destroyed", [](GameObject* go) { Destroy(go); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clip loops, so it cannot run out by itself and a stop time can only come from the
        // case's action.
        AudioSource* src = LoadSource(R"({"clip": {"asset": "sounds/tone.wav"}, "loop": true})");
        ASSERT_NE(src, nullptr);
        Step();
        // Looked up before the case runs, because searches skip inactive objects and a deactivated
        // radio would not be found for cleanup.
        GameObject* radio = Find("radio");
        c.end(radio);
        Step();
        const AudioPlayRecord* play = rec().LastPlay("sounds/tone.wav");
        ASSERT_NE(play, nullptr);
        EXPECT_TRUE(play->stopTime.has_value());
        EXPECT_TRUE(play->stoppedByCall);
        if (!c.removes) Destroy(radio);  // a destroyed one is gone by now
        Destroy(Find("ear"));
        Step();
        // Without this, LastPlay in the next case could return this case's record.
        rec().ClearRecords();
    }
}

TEST_F(AudioComponentsTest, SourcesMoveToANewBackend) {
    AudioSource* src = LoadSource(R"({"clip": {"asset": "sounds/tone.wav"}, "pitch": 2})");
    ASSERT_NE(src, nullptr);
    Step();
    AudioBackendOptions recording;
    recording.kind = AudioBackendKind::Recording;
    AudioSystem::Get().Use(recording);
    // The play made on load stays with the old backend, so the new one starts with no records.
    EXPECT_TRUE(rec().plays().empty());
    src->Play();
    const AudioPlayRecord* play = rec().LastPlay("sounds/tone.wav");
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->pitch, 2.0f) << "settings carried to the new backend";
    // At pitch 2 the 0.5 s clip lasts 0.25 s, so it is still running after 0.1 s.
    StepSeconds(0.1);
    EXPECT_TRUE(src->isPlaying()) << "the new backend runs on the engine's clock";
}
