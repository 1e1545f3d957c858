/*
 * Checks which backend the factory returns, and drives the OpenAL backend in loopback mode, where
 * the test pulls the mixed samples into a buffer instead of hearing them. Loudness of the rendered
 * block shows whether a call such as pause, mute or stop reached the mixer. The loopback test is
 * skipped where that mode cannot be opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Clips.h"
#include "platform/audio/OpenALAudioBackend.h"

using namespace platform;

namespace {

TEST(AudioFactory, GivesEachKindAndFallsBackToNullWithoutADevice) {
    EXPECT_STREQ(CreateAudioBackend({.kind = AudioBackendKind::Null})->name(), "null");
    EXPECT_STREQ(CreateAudioBackend({.kind = AudioBackendKind::Recording})->name(), "recording");

    std::string error;
    EXPECT_EQ(OpenALAudioBackend::Open("no such sound card", &error), nullptr);
    EXPECT_FALSE(error.empty());
    auto fallback = CreateAudioBackend({.kind = AudioBackendKind::OpenAL, .device = "no such sound card"});
    ASSERT_NE(fallback, nullptr);
    EXPECT_STREQ(fallback->name(), "null");
    // The null backend takes every call and plays nothing.
    const AudioSourceId s = fallback->CreateSource();
    fallback->PlayOneShot(s, fallback->LoadClip(audiotest::Tone("x", 0.1)), 0.5f);
    EXPECT_FALSE(fallback->IsPlaying(s));
}

// Root mean square over all samples, summed in double. The vector must not be empty, since its
// size is the divisor.
float Rms(const std::vector<float>& v) {
    double sum = 0.0;
    for (float x : v) sum += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(v.size())));
}

TEST(OpenALAudio, LoopbackMixesPlaysPausesAndStops) {
    std::string error;
    auto al = OpenALAudioBackend::Open("", &error, /*loopback=*/true);
    if (!al) GTEST_SKIP() << "OpenAL loopback not available: " << error;

    const AudioClipId tone = al->LoadClip(audiotest::Tone("tone", 2.0, 44100));
    ASSERT_NE(tone, 0u);
    const AudioSourceId s = al->CreateSource();
    // With spatial off, distance and direction cannot change the measured level.
    al->SetSpatial(s, false);
    al->SetClip(s, tone);
    // Room for 4096 frames of two interleaved channels.
    std::vector<float> mix(2 * 4096);

    al->Play(s);
    ASSERT_TRUE(al->RenderLoopback(mix.data(), 4096));
    EXPECT_TRUE(al->IsPlaying(s));
    // A sine of amplitude 0.5 has an RMS near 0.35, so 0.05 leaves wide room for mixing gain.
    EXPECT_GT(Rms(mix), 0.05f);

    al->SetPaused(true);
    // The second render overwrites the first, so only the later block is measured and the sound
    // has one block to die away.
    al->RenderLoopback(mix.data(), 4096);
    al->RenderLoopback(mix.data(), 4096);
    EXPECT_LT(Rms(mix), 1e-3f);
    EXPECT_TRUE(al->IsPlaying(s));
    al->SetPaused(false);
    al->RenderLoopback(mix.data(), 4096);
    EXPECT_GT(Rms(mix), 0.05f);

    al->SetMuted(true);
    al->RenderLoopback(mix.data(), 4096);
    al->RenderLoopback(mix.data(), 4096);
    EXPECT_LT(Rms(mix), 1e-3f);
    al->SetMuted(false);

    al->Stop(s);
    al->PlayOneShot(s, tone, 0.5f);
    al->PlayOneShot(s, tone, 0.5f);
    al->RenderLoopback(mix.data(), 4096);
    EXPECT_TRUE(al->IsPlaying(s));
    EXPECT_GT(Rms(mix), 0.05f);
    // One Stop has to end both overlapping one-shots.
    al->Stop(s);
    al->RenderLoopback(mix.data(), 4096);
    al->RenderLoopback(mix.data(), 4096);
    EXPECT_FALSE(al->IsPlaying(s));
    EXPECT_LT(Rms(mix), 1e-3f);

    // Three channels is not something OpenAL plays.
    auto surround = audiotest::Tone("surround", 0.3);
    surround->channels = 3;
    // Zero is the id of a clip that could not be loaded.
    EXPECT_EQ(al->LoadClip(surround), 0u);
    al->DestroySource(s);
    al->UnloadClip(tone);
}

}  // namespace
