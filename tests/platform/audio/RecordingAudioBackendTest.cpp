/*
 * Drives the recording backend directly, with no engine or scene, and checks the records it makes
 * of plays and pauses. Time moves only when a test calls SetTime or changes the clock variable it
 * handed to the constructor, so every start and stop time can be worked out by hand. A record
 * stays open while its sound runs, and is closed either by a call or by the clip reaching its end.
 */
#include <gtest/gtest.h>

#include "platform/audio/Clips.h"
#include "platform/audio/RecordingAudioBackend.h"

using namespace platform;

namespace {

// Bundles a backend with two clips and one source. `audio` has to stay the first member, because
// members are initialized in declaration order and the others call into it.
struct Rig {
    RecordingAudioBackend audio;
    AudioClipId shot = audio.LoadClip(audiotest::Tone("rifle_shot", 1.0));
    AudioClipId wind = audio.LoadClip(audiotest::Tone("wind", 2.0));
    AudioSourceId source = audio.CreateSource();
};

TEST(RecordingAudio, OneShotRecordsClipPitchVolumeAndRunsForLengthOverPitch) {
    Rig r;
    r.audio.SetPitch(r.source, 0.5f);
    r.audio.SetPosition(r.source, {3.0f, 1.0f, -2.0f});
    r.audio.SetTime(10.0);
    r.audio.PlayOneShot(r.source, r.shot, 0.7f);
    r.audio.SetTime(10.5);
    r.audio.PlayOneShot(r.source, r.shot, 0.2f);   // overlaps the first

    ASSERT_EQ(r.audio.plays().size(), 2u);
    const AudioPlayRecord& first = r.audio.plays()[0];
    EXPECT_EQ(first.clip, "rifle_shot");
    EXPECT_EQ(first.source, r.source);
    EXPECT_FLOAT_EQ(first.pitch, 0.5f);
    // The source's own volume is left at its default, so the recorded value equals the one-shot's
    // scale.
    EXPECT_FLOAT_EQ(first.volume, 0.7f);
    EXPECT_TRUE(first.oneShot);
    EXPECT_FALSE(first.loop);
    EXPECT_EQ(first.position, glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_DOUBLE_EQ(first.startTime, 10.0);

    // A 1 s clip at half pitch lasts 2 s; the second one-shot keeps the source busy after.
    r.audio.SetTime(11.9);
    EXPECT_TRUE(r.audio.IsPlaying(r.source));
    EXPECT_FALSE(r.audio.plays()[0].stopTime.has_value());
    // Time jumps past the first end at 12.0, and the record must still say 12.0, not 12.2. The
    // second play began at 10.5 and runs until 12.5.
    r.audio.SetTime(12.2);
    EXPECT_TRUE(r.audio.IsPlaying(r.source));
    ASSERT_TRUE(r.audio.plays()[0].stopTime.has_value());
    EXPECT_NEAR(*r.audio.plays()[0].stopTime, 12.0, 1e-9);
    EXPECT_FALSE(r.audio.plays()[0].stoppedByCall);
    r.audio.SetTime(12.6);
    EXPECT_FALSE(r.audio.IsPlaying(r.source));
    EXPECT_NEAR(*r.audio.LastPlay("rifle_shot")->stopTime, 12.5, 1e-9);
}

TEST(RecordingAudio, StopAndRestartCloseTheRecordAtThatTime) {
    Rig r;
    r.audio.SetClip(r.source, r.wind);
    r.audio.SetTime(1.0);
    r.audio.Play(r.source);
    r.audio.PlayOneShot(r.source, r.shot);
    r.audio.SetTime(1.25);
    r.audio.Play(r.source);   // restart: the first play ends, the one-shot goes on
    r.audio.SetTime(1.5);
    r.audio.Stop(r.source);   // stops the clip and the one-shot
    EXPECT_FALSE(r.audio.IsPlaying(r.source));

    // Records are in start order: wind at 1.0, the one-shot at 1.0, then the restarted wind at
    // 1.25.
    const auto& plays = r.audio.plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "wind");
    EXPECT_DOUBLE_EQ(*plays[0].stopTime, 1.25);
    EXPECT_DOUBLE_EQ(*plays[1].stopTime, 1.5);
    EXPECT_DOUBLE_EQ(*plays[2].stopTime, 1.5);
    // None of the sounds reached its end, so each record must be marked as stopped by a call.
    for (const auto& p : plays) EXPECT_TRUE(p.stoppedByCall);
}

TEST(RecordingAudio, PauseFreezesPlaybackAndResumeContinues) {
    double clock = 0.0;
    // The backend reads the clock through this lambda, which holds `clock` by reference, so
    // assigning to the variable is what moves time and the variable must outlive the backend.
    RecordingAudioBackend audio([&] { return clock; });
    const AudioClipId clip = audio.LoadClip(audiotest::Tone("call", 1.0));
    const AudioSourceId a = audio.CreateSource(), b = audio.CreateSource();
    audio.SetClip(a, clip);
    audio.Play(a);
    clock = 0.4;
    audio.SetPaused(true);
    EXPECT_TRUE(audio.paused());
    audio.PlayOneShot(b, clip);   // started during the pause: waits too
    clock = 5.0;
    EXPECT_TRUE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    audio.SetPaused(false);
    // 5.55 and 5.65 lie on either side of the end of `a` at 5.6.
    clock = 5.55;
    EXPECT_TRUE(audio.IsPlaying(a));
    clock = 5.65;
    EXPECT_FALSE(audio.IsPlaying(a));
    ASSERT_TRUE(audio.plays()[0].stopTime.has_value());
    EXPECT_NEAR(*audio.plays()[0].stopTime, 5.6, 1e-9);   // 0.4 s before the pause, 0.6 s after
    EXPECT_TRUE(audio.IsPlaying(b));                       // its whole second starts at the resume
    clock = 6.1;
    EXPECT_FALSE(audio.IsPlaying(b));
    ASSERT_TRUE(audio.LastPlay("call")->stopTime.has_value());
    EXPECT_NEAR(*audio.LastPlay("call")->stopTime, 6.0, 1e-9);
    ASSERT_EQ(audio.pauses().size(), 2u);
    EXPECT_DOUBLE_EQ(audio.pauses()[0].time, 0.4);
    EXPECT_TRUE(audio.pauses()[0].paused);
    EXPECT_DOUBLE_EQ(audio.pauses()[1].time, 5.0);
    EXPECT_FALSE(audio.pauses()[1].paused);
}

TEST(RecordingAudio, LoopKeepsPlayingUntilLoopIsCleared) {
    Rig r;
    r.audio.SetClip(r.source, r.wind);
    r.audio.SetLoop(r.source, true);
    r.audio.Play(r.source);
    EXPECT_TRUE(r.audio.plays()[0].loop);
    r.audio.SetTime(100.5);
    EXPECT_TRUE(r.audio.IsPlaying(r.source));
    // Clearing the loop lets the current pass finish: 100.5 is 0.5 s into a 2 s pass.
    r.audio.SetLoop(r.source, false);
    // Fifty passes of 2 s end at 100, so the current pass ends at 102, and the two checks at 101.9
    // and 102.1 enclose that moment.
    r.audio.SetTime(101.9);
    EXPECT_TRUE(r.audio.IsPlaying(r.source));
    r.audio.SetTime(102.1);
    EXPECT_FALSE(r.audio.IsPlaying(r.source));
    EXPECT_NEAR(*r.audio.plays()[0].stopTime, 102.0, 1e-9);
}

TEST(RecordingAudio, UnknownHandlesAndBadClipsAreHarmless) {
    RecordingAudioBackend audio;
    auto bad = audiotest::Tone("broken", 0.1);
    bad->channels = 0;
    EXPECT_EQ(audio.LoadClip(bad), 0u);
    EXPECT_EQ(audio.LoadClip(nullptr), 0u);
    const AudioSourceId s = audio.CreateSource();
    audio.Play(s);   // no clip set
    // 999 and 12345 were never handed out by this backend. Such calls must neither crash nor leave
    // a record.
    audio.PlayOneShot(s, 999);
    audio.Play(12345);
    audio.Stop(12345);
    EXPECT_FALSE(audio.IsPlaying(s));
    EXPECT_TRUE(audio.plays().empty());
}

}  // namespace
