// picturediff BEFORE AFTER: the structural similarity (SSIM, on brightness, an 11-pixel Gaussian
// window) of each PNG found under both folders by the same name, one line each, and the lowest.
// 1 is the same picture; the figure drops with changes of light, contrast and structure alike.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

// A picture's brightness as floats from 0 to 255, row by row: pixel (x, y) is v[y * w + x], and
// load keeps v at w * h entries.
struct Gray {
  int w = 0, h = 0;
  std::vector<float> v;
};

// Asks the decoder for three channels whatever the file holds, so the stride of 3 below fits grey
// and alpha pictures too. On failure it returns false and leaves out as it was.
bool load(const std::filesystem::path& path, Gray& out) {
  int w = 0, h = 0, comp = 0;
  unsigned char* px = stbi_load(path.string().c_str(), &w, &h, &comp, 3);
  if (!px) return false;
  out.w = w;
  out.h = h;
  out.v.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < out.v.size(); ++i)
    out.v[i] = 0.299f * px[i * 3] + 0.587f * px[i * 3 + 1] + 0.114f * px[i * 3 + 2];
  stbi_image_free(px);
  return true;
}

// Separable Gaussian blur (sigma 1.5, radius 5), edges clamped.
std::vector<float> blur(const std::vector<float>& in, int w, int h) {
  float k[11];
  float sum = 0;
  for (int i = -5; i <= 5; ++i) sum += k[i + 5] = std::exp(-(i * i) / (2.0f * 1.5f * 1.5f));
  // Dividing by the sum makes the weights add up to 1, so a flat area keeps its value through the
  // blur.
  for (float& x : k) x /= sum;
  std::vector<float> tmp(in.size()), out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float s = 0;
      // At x = 0 the five taps to the left all read column 0, so the weights still add up to 1 at
      // the border.
      for (int i = -5; i <= 5; ++i) s += k[i + 5] * in[static_cast<std::size_t>(y * w + std::clamp(x + i, 0, w - 1))];
      tmp[static_cast<std::size_t>(y * w + x)] = s;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float s = 0;
      for (int i = -5; i <= 5; ++i) s += k[i + 5] * tmp[static_cast<std::size_t>(std::clamp(y + i, 0, h - 1) * w + x)];
      out[static_cast<std::size_t>(y * w + x)] = s;
    }
  return out;
}

// Averages a per-pixel similarity over the picture. Both pictures must have the same size: a's
// width and height serve for b as well, and main checks this before calling.
double ssim(const Gray& a, const Gray& b) {
  const std::size_t n = a.v.size();
  std::vector<float> aa(n), bb(n), ab(n);
  for (std::size_t i = 0; i < n; ++i) {
    aa[i] = a.v[i] * a.v[i];
    bb[i] = b.v[i] * b.v[i];
    ab[i] = a.v[i] * b.v[i];
  }
  const auto ma = blur(a.v, a.w, a.h), mb = blur(b.v, a.w, a.h);
  const auto saa = blur(aa, a.w, a.h), sbb = blur(bb, a.w, a.h), sab = blur(ab, a.w, a.h);
  // These small constants keep the division defined where means and variances are zero: two black
  // pictures score 1 instead of 0/0.
  const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Variance within the window is the blurred square less the square of the blurred value, and
    // covariance likewise. For flat areas of 100 and 110 all three are 0, which leaves (22000 +
    // 6.5) / (22100 + 6.5), about 0.995.
    const double va = saa[i] - ma[i] * ma[i], vb = sbb[i] - mb[i] * mb[i], cov = sab[i] - ma[i] * mb[i];
    total += ((2 * ma[i] * mb[i] + c1) * (2 * cov + c2)) / ((ma[i] * ma[i] + mb[i] * mb[i] + c1) * (va + vb + c2));
  }
  return total / static_cast<double>(n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: picturediff BEFORE_DIR AFTER_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<fs::path> names;
  // Only BEFORE is walked; names are kept relative to it so that the same name can be looked up
  // under AFTER.
  for (fs::recursive_directory_iterator it(argv[1], ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png") names.push_back(fs::relative(it->path(), argv[1]));
  if (ec || names.empty()) {
    std::fprintf(stderr, "picturediff: no PNG pictures under %s\n", argv[1]);
    return 2;
  }
  // Directory order is unspecified; sorting keeps the lines in the same order from run to run.
  std::sort(names.begin(), names.end());
  double lowest = 1.0;
  int compared = 0;
  for (const fs::path& name : names) {
    Gray a, b;
    if (!load(fs::path(argv[1]) / name, a) || !load(fs::path(argv[2]) / name, b)) {
      std::printf("%-40s missing or unreadable in one set\n", name.string().c_str());
      continue;
    }
    if (a.w != b.w || a.h != b.h) {
      std::printf("%-40s sizes differ (%dx%d, %dx%d)\n", name.string().c_str(), a.w, a.h, b.w, b.h);
      continue;
    }
    const double s = ssim(a, b);
    lowest = std::min(lowest, s);
    ++compared;
    std::printf("%-40s SSIM %.4f\n", name.string().c_str(), s);
  }
  if (compared == 0) return 1;
  std::printf("lowest SSIM %.4f over %d pictures\n", lowest, compared);
  // Success means that at least one pair was compared, however low it scored; skipped pairs show
  // only in their printed lines.
  return 0;
}
