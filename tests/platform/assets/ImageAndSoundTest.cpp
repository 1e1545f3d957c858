/*
 * Takes pictures and sounds through the whole path from an encoded file to decoded data and
 * compares the result with what was encoded. The first tests cover good files: colour pictures,
 * 16-bit heightmaps, cubemaps, sprites and sounds in two sample formats. The last two damage files
 * or change the sizes in their headers, and expect an error that names the file and the reason.
 * The altered bytes are built in memory from good files, so each case differs from a working file
 * in a known way.
 */
#include <cmath>
#include <functional>
#include <iostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include "platform/assets/AssetCache.h"
#include "platform/assets/AssetFixtures.h"
#include "platform/assets/ImageDecoder.h"
#include "platform/assets/SoundDecoder.h"

namespace platform {
namespace {

using namespace assets_test;
using ::testing::HasSubstr;

class ImageAndSoundTest : public ::testing::Test {
protected:
    // The folder is declared first because the cache takes its path; it is also destroyed last.
    TempDir dir;
    AssetCache cache{{dir.path()}};
};

TEST_F(ImageAndSoundTest, PngAndJpegDecodeToRgba) {
    WriteBytes(dir / "textures/grid.png", PngBytes(5, 3));
    WriteBytes(dir / "streaming/photo.jpg", JpegBytes(16, 8, 200, 40, 90));

    auto png = cache.LoadTexture("textures/grid.png");
    ASSERT_TRUE(png) << png.error;
    EXPECT_EQ(png->width, 5);
    EXPECT_EQ(png->height, 3);
    EXPECT_EQ(png->format, PixelFormat::RGBA8);
    ASSERT_EQ(png->pixels.size(), 5u * 3u * 4u);
    // Row 0 is the file's first row: pixel (x, y) was written as (x*40, y*40, 200, 255).
    const std::uint8_t* p = &png->pixels[(2 * 5 + 4) * 4];
    // This is pixel (4, 2), so red is 4 * 40 = 160 and green is 2 * 40 = 80. A picture read upside
    // down would give green 0 instead.
    EXPECT_EQ(p[0], 160);
    EXPECT_EQ(p[1], 80);
    EXPECT_EQ(p[2], 200);
    EXPECT_EQ(p[3], 255);

    auto jpg = cache.LoadTexture("streaming/photo.jpg");
    ASSERT_TRUE(jpg) << jpg.error;
    EXPECT_EQ(jpg->width, 16);
    EXPECT_EQ(jpg->height, 8);
    glm::vec4 c = jpg->Pixel(7, 3);
    // JPEG is lossy, so the colours may be off by a few of the 255 levels. It has no alpha
    // channel, and alpha is therefore exactly 1.
    EXPECT_NEAR(c.r * 255, 200, 4);
    EXPECT_NEAR(c.g * 255, 40, 4);
    EXPECT_NEAR(c.b * 255, 90, 4);
    EXPECT_EQ(c.a, 1.0f);

    // Bytes fetched at run time go through the same decoders without the cache.
    auto bytes = JpegBytes(4, 4, 10, 250, 10);
    auto mem = AssetCache::LoadTextureFromMemory(bytes.data(), bytes.size(), "picture 3");
    ASSERT_TRUE(mem) << mem.error;
    EXPECT_NEAR(mem->Pixel(1, 1).g * 255, 250, 4);
    // Three pictures were decoded but only two are cached: the load from memory is a static call
    // and has no cache to put its result in.
    EXPECT_EQ(cache.Stats().cached, 2u);
}

TEST_F(ImageAndSoundTest, HeightmapKeepsSixteenBits) {
    // Values such as 12345 expose a decoder that passes through 8 bits: it would come back as 48 *
    // 257 = 12336. The extremes 0 and 65535 would survive either way.
    std::vector<std::uint16_t> heights = {0, 1, 65535, 32768, 12345, 54321};
    WriteGray16Png(dir / "terrain/heightmap.png", 3, 2, heights);
    auto hm = cache.LoadHeightmap("terrain/heightmap.png");
    ASSERT_TRUE(hm) << hm.error;
    EXPECT_EQ(hm->format, PixelFormat::Gray16);
    EXPECT_EQ(hm->width, 3);
    EXPECT_EQ(hm->height, 2);
    EXPECT_EQ(hm->pixels16, heights);
    // The same file as a colour texture is a separate asset.
    auto rgba = cache.LoadTexture("terrain/heightmap.png");
    ASSERT_TRUE(rgba) << rgba.error;
    EXPECT_EQ(rgba->format, PixelFormat::RGBA8);
    EXPECT_NE(static_cast<const void*>(rgba.asset.get()), static_cast<const void*>(hm.asset.get()));
}

TEST_F(ImageAndSoundTest, CubemapAndSprite) {
    const char* faces[] = {"px", "nx", "py", "ny", "pz", "nz"};
    for (int f = 0; f < 6; ++f) {
        // Each face has its own grey level, its index times 40, so a face stored in the wrong slot
        // shows up: ny has index 3 and must read 120.
        std::vector<std::uint8_t> px(4 * 4 * 4, static_cast<std::uint8_t>(f * 40));
        WriteBytes(dir / (std::string("sky/forest/") + faces[f] + ".png"), PngBytes(4, 4, px));
    }
    auto cube = cache.LoadCubemap("sky/forest");
    ASSERT_TRUE(cube) << cube.error;
    EXPECT_EQ(cube->size, 4);
    EXPECT_EQ(cube->faces[CubemapData::NY]->pixels[0], 3 * 40);
    EXPECT_EQ(cube->faces[CubemapData::PZ], cache.LoadTexture("sky/forest/pz.png").asset);

    // Only this face exists in the folder and it is not square. The message must be about its
    // shape, so it has to be checked before the missing faces are reported.
    WriteBytes(dir / "sky/bad/px.png", PngBytes(4, 2));
    LogCapture log;
    auto bad = cache.LoadCubemap("sky/bad");
    EXPECT_THAT(bad.error, HasSubstr("sky/bad: face px is 4x2"));
    EXPECT_FALSE(cache.LoadCubemap("sky/none"));
    // Two cubemaps failed, and each gives one line however many of its faces are missing.
    EXPECT_EQ(log.Count("error"), 2);

    WriteBytes(dir / "ui/crosshair.png", PngBytes(6, 2));
    auto sprite = cache.LoadSprite("ui/crosshair.png");
    ASSERT_TRUE(sprite) << sprite.error;
    // A sprite loaded straight from a picture covers all of it and has its pivot in the middle.
    EXPECT_EQ(sprite->rect, glm::vec4(0, 0, 6, 2));
    EXPECT_EQ(sprite->pivot, glm::vec2(0.5f));
    EXPECT_EQ(sprite->texture, cache.LoadTexture("ui/crosshair.png").asset);
}

TEST_F(ImageAndSoundTest, WavDecodesToInt16OrFloat) {
    std::vector<std::int16_t> samples;
    // One channel rises while the other falls, so swapped or merged channels cannot go unnoticed.
    // The 4410 pairs at 44100 Hz last exactly 0.1 s.
    for (int i = 0; i < 4410; ++i) {
        samples.push_back(static_cast<std::int16_t>(i));
        samples.push_back(static_cast<std::int16_t>(-i));
    }
    WriteWav(dir / "sounds/shot.wav", 44100, 2, samples);

    auto pcm = cache.LoadSound("sounds/shot.wav");
    ASSERT_TRUE(pcm) << pcm.error;
    EXPECT_EQ(pcm->sampleRate, 44100);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->frames, 4410);
    EXPECT_DOUBLE_EQ(pcm->LengthSeconds(), 0.1);
    EXPECT_EQ(pcm->samples16, samples);
    EXPECT_TRUE(pcm->samplesFloat.empty());

    auto flt = cache.LoadSound("sounds/shot.wav", SampleFormat::Float);
    ASSERT_TRUE(flt) << flt.error;
    ASSERT_EQ(flt->samplesFloat.size(), samples.size());
    // Index 2001 is the second channel of frame 1000, written as -1000. Dividing by 32768 maps
    // 16-bit samples to the range from -1 to just below 1.
    EXPECT_FLOAT_EQ(flt->samplesFloat[2 * 1000 + 1], -1000.0f / 32768.0f);
    // The sample format is part of what identifies a cached sound, so the same file decodes once
    // for each format.
    EXPECT_EQ(cache.Stats().decodes, 2u);
}

// Damaged pictures and sounds: one error line naming the file, no crash.
TEST_F(ImageAndSoundTest, DamagedFilesFailWithOneClearError) {
    const auto png = PngBytes(8, 8);
    const auto jpg = JpegBytes(32, 32, 1, 2, 3);
    WriteWav(dir / "good.wav", 8000, 1, std::vector<std::int16_t>(800, 7));
    const auto wav = ReadBytes(dir / "good.wav");
    WriteSound(dir / "good.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, std::vector<std::int16_t>(800, 7));
    const auto ogg = ReadBytes(dir / "good.ogg");
    // Keeps the first n bytes; n must not be larger than the file.
    auto cut = [](const std::vector<std::uint8_t>& v, size_t n) {
        return std::vector<std::uint8_t>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
    };
    std::vector<std::uint8_t> noise(300);
    // The noise follows a formula (7, 138, 13 and so on), so a failure can be repeated exactly.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>((i * 131 + 7) % 256);
    std::vector<std::uint8_t> pngBadMagic = png;
    pngBadMagic[1] = 'Q';
    std::vector<std::uint8_t> pngBadData = png;
    // The first 40 and the last 20 bytes stay as they were, so the file still begins as a PNG and
    // the damage lies further in. XOR with a nonzero value changes every byte it touches.
    for (size_t i = 40; i < pngBadData.size() - 20; ++i) pngBadData[i] ^= 0x5A;
    std::vector<std::uint8_t> jpgBadData = jpg;
    for (size_t i = jpg.size() / 2; i < jpg.size() - 2; ++i) jpgBadData[i] = 0xFF;

    struct Case {
        const char* path;
        std::vector<std::uint8_t> bytes;
        const char* reason;
        // Holding the loader in the case lets textures, heightmaps and sounds share one loop. The
        // heightmap case is a sound JPEG that LoadTexture would accept, refused because heightmaps
        // must be PNG.
        std::function<std::string(AssetCache&, const char*)> load;  // the error
    };
    auto texture = [](AssetCache& c, const char* p) { return c.LoadTexture(p).error; };
    auto heightmap = [](AssetCache& c, const char* p) { return c.LoadHeightmap(p).error; };
    auto sound = [](AssetCache& c, const char* p) { return c.LoadSound(p).error; };
    const Case cases[] = {
        {"t/empty.png", {}, "empty", texture},
        {"t/truncated.png", cut(png, png.size() / 2), "truncated", texture},
        {"t/headeronly.png", cut(png, 20), "", texture},
        {"t/noise.png", noise, "unknown signature", texture},
        {"t/badmagic.png", pngBadMagic, "unknown signature", texture},
        {"t/scrambled.png", pngBadData, "", texture},
        {"t/truncated.jpg", cut(jpg, jpg.size() / 2), "JPEG", texture},
        {"t/scrambled.jpg", jpgBadData, "JPEG", texture},
        {"t/jpg-as-heightmap.png", jpg, "not a PNG", heightmap},
        {"s/empty.wav", {}, "empty", sound},
        {"s/truncated.wav", cut(wav, wav.size() - 100), "truncated", sound},
        {"s/headeronly.wav", cut(wav, 30), "", sound},
        {"s/noise.wav", noise, "not a readable sound file", sound},
        {"s/png.wav", png, "not a readable sound file", sound},
        // Headers that end early once leaked the sound library's decoder state.
        {"s/firstpage.ogg", cut(ogg, 58), "OGG does not decode", sound},
        {"s/truncated.ogg", cut(ogg, ogg.size() / 2), "", sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteBytes(dir / c.path, c.bytes);
        LogCapture log;
        const std::string error = c.load(cache, c.path);
        EXPECT_THAT(error, HasSubstr(std::string(c.path) + ": "));
        EXPECT_THAT(error, HasSubstr(c.reason));
        EXPECT_EQ(log.Count("error"), 1) << log.text();
        // Set SHOW_ERRORS in the environment to print the messages and read them as a user would.
        if (getenv("SHOW_ERRORS")) std::cout << error << "\n";
    }
    // No failed load may leave an entry behind, or later calls would get a broken asset.
    EXPECT_EQ(cache.Stats().cached, 0u);

    LogCapture log;
    // With no path to name, the caller's label takes its place in the message.
    auto mem = AssetCache::LoadTextureFromMemory(noise.data(), noise.size(), "picture 7");
    EXPECT_FALSE(mem);
    EXPECT_THAT(mem.error, HasSubstr("picture 7: not a PNG or JPEG"));
    EXPECT_EQ(log.Count("error"), 1);
}

// Sizes in headers are claims. A few hundred bytes once reserved a gigabyte for a
// picture or half a gigabyte for a sound; each is refused before the memory is asked for.
TEST_F(ImageAndSoundTest, HeadersClaimingHugeSizesAreRefused) {
    // Both formats store sizes with the high byte first: 8192 is written as 0x20, 0x00.
    auto be16 = [](std::vector<std::uint8_t>& v, size_t at, int n) {
        v[at] = static_cast<std::uint8_t>(n >> 8);
        v[at + 1] = static_cast<std::uint8_t>(n);
    };
    auto jpegClaiming = [&](int side) {
        auto v = JpegBytes(16, 16, 9, 9, 9);
        // Looks for the marker FF C0 that opens a baseline frame header. Its height starts 5 bytes
        // after the marker's first byte and its width 7 bytes after. The loop bound keeps the last
        // write, at i + 8, inside the file.
        for (size_t i = 2; i + 9 < v.size(); ++i)
            if (v[i] == 0xFF && v[i + 1] == 0xC0) {
                be16(v, i + 5, side);
                be16(v, i + 7, side);
                break;
            }
        return v;
    };
    auto pngClaiming = [&](int side) {
        auto v = PngBytes(8, 8);
        // A PNG holds its width in bytes 16 to 19 and its height in 20 to 23. The upper halves are
        // cleared here and the lower ones written next. The header's checksum is not recomputed.
        v[16] = v[17] = v[20] = v[21] = 0;
        be16(v, 18, side);
        be16(v, 22, side);
        return v;
    };
    // 8192 * 8192 is exactly the limit of 67108864 pixels, so it passes the pixel check; 16384 on
    // each side is four times as many and does not.
    const int side = 8192;  // within kMaxPixels, so only the data check stands in the way
    static_assert(std::uint64_t(8192) * 8192 <= ImageDecoder::kMaxPixels);
    WriteSound(dir / "s/good.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, std::vector<std::int16_t>(800, 7));
    auto flac = ReadBytes(dir / "s/good.flac");
    // STREAMINFO's 36-bit sample count: the low nibble of byte 21 and bytes 22-25.
    auto flacClaiming = [&](std::uint64_t frames) {
        auto v = flac;
        // The high nibble of this byte belongs to another field and is kept. For 500 s at 8000 Hz
        // the count is 4000000, or 0x3D0900, so the nibble is 0 and the four bytes are 00 3D 09
        // 00.
        v[21] = static_cast<std::uint8_t>((v[21] & 0xF0) | ((frames >> 32) & 0x0F));
        for (int b = 0; b < 4; ++b) v[22 + b] = static_cast<std::uint8_t>(frames >> (24 - 8 * b));
        return v;
    };

    struct Case {
        const char* path;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The two FLAC cases meet different checks: the first claims far more than 600 s, while 500 s
    // is within the limit and fails because the file holds only 800 samples.
    const Case cases[] = {
        {"t/huge.jpg", jpegClaiming(16384), "more than 67108864 pixels"},
        {"t/sparse.jpg", jpegClaiming(side), "more than its"},
        {"t/huge.png", pngClaiming(16384), "more than 67108864 pixels"},
        {"t/sparse.png", pngClaiming(side), "bytes of pixel data"},
        {"s/endless.flac", flacClaiming(0xFFFFFFFFFull), "more than the 600 s"},
        {"s/long.flac", flacClaiming(8000ull * 500), "ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteBytes(dir / c.path, c.bytes);
        LogCapture log;
        // The first letter of the path selects the loader: t for textures, anything else for
        // sounds.
        std::string error = c.path[0] == 't' ? cache.LoadTexture(c.path).error : cache.LoadSound(c.path).error;
        EXPECT_THAT(error, HasSubstr(std::string(c.path) + ": "));
        EXPECT_THAT(error, HasSubstr(c.reason));
    }
    // Shows that the altered sample count caused the refusals and not the FLAC file they were made
    // from.
    EXPECT_TRUE(cache.LoadSound("s/good.flac")) << "the untouched file still decodes";
    WriteSound(dir / "s/good.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 2, std::vector<std::int16_t>(1600, 7));
    auto ogg = cache.LoadSound("s/good.ogg");
    ASSERT_TRUE(ogg) << ogg.error;
    // The 1600 samples are spread over two channels, which makes 800 frames.
    EXPECT_EQ(ogg->frames, 800);
}

}  // namespace
}  // namespace platform
