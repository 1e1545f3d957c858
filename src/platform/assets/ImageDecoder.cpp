/*
 * Turns PNG and JPEG bytes into RGBA8 pixels, or PNG bytes into 16-bit grey ones. The public
 * decode calls refuse empty input and pick a decoder by the leading signature. Each decoder runs
 * the cheap tests first: the length must fit an int, the header must parse, the size must be
 * within limits and the file must be big enough to back the size it claims. Only then are the
 * pixels allocated and decoded. A failure returns false with a reason in `reason`, and `out` is
 * written only on success.
 */
#include "platform/assets/ImageDecoder.h"

#include <cstring>
#include <limits>
#include <memory>

#include <stb_image.h>
#include <turbojpeg.h>

namespace platform {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Both limits are needed: 16384x4096 is exactly kMaxPixels and passes, while 16384x4097 has legal
// sides but too many pixels. The product is taken in 64 bits so that it cannot overflow an int.
bool CheckSize(int w, int h, std::string* reason) {
    if (w <= 0 || h <= 0) {
        *reason = "image has no pixels";
        return false;
    }
    if (w > ImageDecoder::kMaxDimension || h > ImageDecoder::kMaxDimension) {
        *reason = "image is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                  std::to_string(ImageDecoder::kMaxDimension) + " pixels a side";
        return false;
    }
    if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > ImageDecoder::kMaxPixels) {
        *reason = "image is " + std::to_string(w) + "x" + std::to_string(h) + ", more than " +
                  std::to_string(ImageDecoder::kMaxPixels) + " pixels";
        return false;
    }
    return true;
}

// PNG stores chunk lengths with the high byte first, so 00 00 01 02 reads as 258. Each byte is
// widened before its shift, which keeps a high bit out of an int's sign. The caller must have four
// readable bytes at `p`.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

// A header may claim any size; the pixels must come from the compressed data. Deflate
// expands at most about 1032 times, so fewer IDAT bytes than that cannot fill the picture.
bool PngDataCanFill(const std::uint8_t* data, size_t size, int w, int h, std::string* reason) {
    // 33 bytes are the signature (8) and a whole IHDR chunk (25), so the bit depth at byte 24 and
    // the colour type at byte 25 can be read below.
    if (size < 33) return true;  // stb gives the reason
    int depth = data[24];
    int channels = 1;
    // Samples per pixel by colour type: 2 is RGB, 4 grey with alpha, 6 RGBA. Grey and palette
    // images keep the default of one.
    switch (data[25]) {
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: break;
    }
    // Bits are rounded up to whole bytes, plus the filter byte that starts each PNG row. Ten
    // pixels at 1 bit give 17 / 8 + 1 = 3 bytes.
    std::uint64_t rowBytes = (static_cast<std::uint64_t>(w) * channels * depth + 7) / 8 + 1;
    std::uint64_t raw = rowBytes * static_cast<std::uint64_t>(h);
    std::uint64_t compressed = 0;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, hence 12 bytes
    // besides the data. Picture data may be split over several IDAT chunks, so their lengths are
    // summed.
    for (size_t pos = 8; pos + 12 <= size;) {
        std::uint32_t len = Be32(data + pos);
        if (std::memcmp(data + pos + 4, "IDAT", 4) == 0) compressed += len;
        if (len > size - pos - 12) break;
        pos += 12 + static_cast<size_t>(len);
    }
    // The extra 1024 bytes keep very small pictures from being refused. An 8192x8192 RGBA8 image
    // unpacks to 32769 * 8192 = 268443648 bytes, so it needs at least 260119 bytes of IDAT.
    if (compressed * 1032 + 1024 < raw) {
        *reason = "PNG claims " + std::to_string(w) + "x" + std::to_string(h) + " pixels but holds only " +
                  std::to_string(compressed) + " bytes of pixel data";
        return false;
    }
    return true;
}

// Every 8x8 block of a Huffman-coded JPEG costs at least a bit, so a small file cannot
// hold a huge picture; checked before the decoder reserves the pixels.
bool JpegDataCanFill(size_t size, int w, int h, std::string* reason) {
    // Partial blocks at the edges count as whole ones. 8192x8192 gives 1024 * 1024 = 1048576
    // blocks, so such a file must have at least 131072 bytes.
    std::uint64_t blocks = ((static_cast<std::uint64_t>(w) + 7) / 8) * ((static_cast<std::uint64_t>(h) + 7) / 8);
    if (blocks > static_cast<std::uint64_t>(size) * 8) {
        *reason = "JPEG claims " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than its " +
                  std::to_string(size) + " bytes can hold";
        return false;
    }
    return true;
}

// Must run before the length is cast: stb takes it as an int, and TurboJPEG's unsigned long may
// have only 32 bits.
bool FitsInt(size_t size, std::string* reason) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        *reason = "image file is too large";
        return false;
    }
    return true;
}

// stb_image does not insist on the closing chunk, so a file cut short after
// its pixel data would slip through; walking the chunk list catches it.
bool PngChunksComplete(const std::uint8_t* data, size_t size, std::string* reason) {
    // Starts behind the signature, which both public callers have matched before they get here.
    // Bytes after IEND are not looked at.
    size_t pos = 8;
    while (pos + 12 <= size) {
        std::uint32_t len = Be32(data + pos);
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
        // Compared by subtraction, so a huge length cannot wrap the sum; the loop condition keeps
        // `size - pos - 12` from going below zero.
        if (len > size - pos - 12) break;
        pos += 12 + static_cast<size_t>(len);
    }
    *reason = "PNG is truncated (no IEND chunk)";
    return false;
}

// `pixels` false checks the file as a decode would and keeps only its size.
bool DecodePng(const std::uint8_t* data, size_t size, bool gray16, bool pixels, TextureData* out, std::string* reason) {
    if (!FitsInt(size, reason)) return false;
    if (!PngChunksComplete(data, size, reason)) return false;
    int len = static_cast<int>(size);
    int w = 0, h = 0, comp = 0;
    // Reads the dimensions without decoding, so that the size tests below come before stb
    // allocates the picture.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        *reason = std::string("bad PNG header (") + stbi_failure_reason() + ")";
        return false;
    }
    if (!CheckSize(w, h, reason)) return false;
    if (!PngDataCanFill(data, size, w, h, reason)) return false;
    // Assigning a fresh struct also drops pixels that `out` may hold from an earlier use.
    if (!pixels) {
        *out = TextureData{};
        out->width = w;
        out->height = h;
        return true;
    }
    if (gray16) {
        // The last argument asks for one channel, whatever the file holds. stb allocated the
        // buffer, so stbi_image_free must release it; the unique_ptr does so on every way out.
        std::unique_ptr<stbi_us, void (*)(void*)> px(stbi_load_16_from_memory(data, len, &w, &h, &comp, 1),
                                                     stbi_image_free);
        if (!px) {
            *reason = std::string("PNG does not decode (") + stbi_failure_reason() + ")";
            return false;
        }
        out->format = PixelFormat::Gray16;
        out->width = w;
        out->height = h;
        out->pixels16.assign(px.get(), px.get() + static_cast<size_t>(w) * h);
        // The vector for the other format is emptied, so a reused `out` never holds both kinds of
        // pixels.
        out->pixels.clear();
    } else {
        // Four channels are requested, so grey, palette and RGB files come out as RGBA too, opaque
        // where the file has no alpha.
        std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load_from_memory(data, len, &w, &h, &comp, 4),
                                                     stbi_image_free);
        if (!px) {
            *reason = std::string("PNG does not decode (") + stbi_failure_reason() + ")";
            return false;
        }
        out->format = PixelFormat::RGBA8;
        out->width = w;
        out->height = h;
        out->pixels.assign(px.get(), px.get() + static_cast<size_t>(w) * h * 4);
        out->pixels16.clear();
    }
    return true;
}

bool DecodeJpeg(const std::uint8_t* data, size_t size, bool keepPixels, TextureData* out, std::string* reason) {
    if (!FitsInt(size, reason)) return false;
    // tjhandle is a plain void pointer, so unique_ptr<void> can own it. The error texts below are
    // read from the handle, which therefore has to live until the function returns.
    std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
    if (!tj) {
        *reason = "cannot start the JPEG decoder";
        return false;
    }
    auto len = static_cast<unsigned long>(size);
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, len, &w, &h, &subsamp, &colorspace) != 0) {
        *reason = std::string("bad JPEG header (") + tjGetErrorStr2(tj.get()) + ")";
        return false;
    }
    if (!CheckSize(w, h, reason)) return false;
    if (!JpegDataCanFill(size, w, h, reason)) return false;
    if (!keepPixels) {
        *out = TextureData{};
        out->width = w;
        out->height = h;
        return true;
    }
    // Pitch 0 in the call below means rows without padding, w * 4 bytes each, which is exactly
    // this size. Decoding into a local buffer leaves `out` untouched if the data turns out to be
    // damaged.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    // Warnings such as a premature end of data count as failures: a damaged
    // picture is refused rather than shown half grey.
    if (tjDecompress2(tj.get(), data, len, pixels.data(), w, 0, h, TJPF_RGBA, TJFLAG_STOPONWARNING) != 0) {
        *reason = std::string("JPEG does not decode (") + tjGetErrorStr2(tj.get()) + ")";
        return false;
    }
    out->format = PixelFormat::RGBA8;
    out->width = w;
    out->height = h;
    out->pixels = std::move(pixels);
    out->pixels16.clear();
    return true;
}

}  // namespace

bool ImageDecoder::IsPng(const std::uint8_t* data, size_t size) {
    // The length is tested first, so a shorter buffer is never read past its end.
    return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0;
}

bool ImageDecoder::IsJpeg(const std::uint8_t* data, size_t size) {
    // FF D8 is the JPEG start-of-image marker; the third FF begins the marker that follows it.
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool ImageDecoder::DecodeRgba(const std::uint8_t* data, size_t size, TextureData* out, std::string* reason,
                              bool pixels) {
    if (size == 0) {
        *reason = "image file is empty";
        return false;
    }
    if (IsPng(data, size)) return DecodePng(data, size, false, pixels, out, reason);
    if (IsJpeg(data, size)) return DecodeJpeg(data, size, pixels, out, reason);
    *reason = "not a PNG or JPEG image (unknown signature)";
    return false;
}

bool ImageDecoder::DecodeGray16(const std::uint8_t* data, size_t size, TextureData* out,
                                std::string* reason) {
    if (size == 0) {
        *reason = "image file is empty";
        return false;
    }
    // JPEG bytes are refused here although DecodeRgba accepts them.
    if (!IsPng(data, size)) {
        *reason = "not a PNG image (unknown signature)";
        return false;
    }
    return DecodePng(data, size, true, true, out, reason);
}

}  // namespace platform
