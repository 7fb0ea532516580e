// The full-size rendering stage: feathered alpha, weighted patch copies, transparency of solid cells.
#include "algotest/algorithms/retouch/RetouchRenderer.h"

#include <algorithm>
#include <cmath>

#include "algotest/algorithms/retouch/ScaledPatchRenderer.h"
#include "algotest/sysutils/RunForThreads.h"

namespace retouch {
namespace {

// The feather reaches five downscaled pixels, at most this many full-size pixels.
constexpr int KMaxFeather = 100;
// Records between two progress reports and cancel checks.
constexpr size_t KCheckEvery = 10000;
// The grid rectangle grows by this many downscaled pixels on every side.
constexpr int KRectMargin = 10;
// Debug painting: the source rectangles of split-line patches.
constexpr unsigned KSplitSourceRectColor = 0xFFFF00;

}  // namespace

// Scales a downscaled coordinate by the ratio of full to downscaled width and rounds it. Example:
// width 1000 over 250 maps 10.3 to 41.
int RetouchRenderer::toFullX(float u) const {
  return static_cast<int>(std::lround(u * (static_cast<float>(width()) / static_cast<float>(m_small_w))));
}

int RetouchRenderer::toFullY(float v) const {
  return static_cast<int>(std::lround(v * (static_cast<float>(height()) / static_cast<float>(m_small_h))));
}

bool RetouchRenderer::shouldTerminate() const { return m_params.termination && m_params.termination->shouldTerminate(); }

void RetouchRenderer::reportProgress(float p) const {
  if (m_params.termination) m_params.termination->notifyProgress(p);
}

// Acts only at the first record, at every 10000th and at the last. It returns false on
// cancellation; otherwise it reports progress in 0.9 to 1. Example: record 10000 of 20000 reports
// 0.95.
bool RetouchRenderer::checkpoint(size_t i, size_t n) const {
  if (i != 0 && i % KCheckEvery != 0 && i != n - 1) return true;
  if (shouldTerminate()) return false;
  reportProgress(static_cast<float>(i) / static_cast<float>(n) * 0.1f + 0.9f);
  return true;
}

void RetouchRenderer::processImage(const algotest::ImageIndexer<unsigned char>& region, float, float) {
  m_image = region;
  const PatchRenderField& field = m_params.render_field;
  m_small_w = field.small_width;
  m_small_h = field.small_height;
  const int W = width();
  const int H = height();
  // The full-size side of a 7-pixel patch, rounded, with the larger axis ratio used for both
  // sides. Example: W = 1000 and small width 250 give (7000 + 125) / 250 = 28.
  m_patch_w = m_patch_h = std::max((7 * W + m_small_w / 2) / m_small_w, (7 * H + m_small_h / 2) / m_small_h);
  // The split path returns before ClearPatches, so solid cells are left as rendered.
  if (m_params.use_line_split) {
    RenderPatches(field.records, field.rect, field.split_count, m_params.split_line, m_params.split_side);
    return;
  }
  RenderPatches(field.records, field.rect);
  ClearPatches(m_params.solid_cells, field.rect);
}

// A paraboloid weight with c = side² / 4, never below 1. Example for side 8 (c = 16): the centre
// gets 255, a pixel two columns off the centre gets 12 * 255 / 16 = 191, and corners go negative
// and become 1.
std::vector<int> RetouchRenderer::makeWeights(int side) {
  std::vector<int> weights(static_cast<size_t>(side) * static_cast<size_t>(side));
  const int c = 2 * side * side / 8;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const int b = j - side / 2;
      const int d = i - side / 2;
      const int weight = c > 0 ? (c - b * b - d * d) * 255 / c : 0;
      weights[static_cast<size_t>(i) * side + j] = std::max(weight, 1);
    }
  }
  return weights;
}

void RetouchRenderer::RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect) {
  ScaledPatchRenderer renderer(*this, makeWeights(m_patch_w));
  RenderPatches(records, rect, renderer);
}

void RetouchRenderer::RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect,
                                    int splitCount, algotest::Line& line, bool side) {
  ScaledPatchRenderer renderer(*this, makeWeights(m_patch_w));
  RenderPatches(records, rect, renderer, splitCount, line, side);
}

void RetouchRenderer::RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect,
                                    PatchRenderer& renderer) {
  // Selection pixels first get alpha 0, so the feather pass below treats them as pixels to fill. A
  // cancelled feather skips all rendering.
  if (!m_params.use_alpha) PrepareAlphaFromImageSelection(m_params.image_selection);
  if (!PrepareAlphaForRenderSL(rect.x - KRectMargin, rect.x + rect.width + KRectMargin, rect.y - KRectMargin,
                               rect.y + rect.height + KRectMargin))
    return;
  reportProgress(0.9f);
  for (size_t i = 0; i < records.size(); ++i) {
    renderer.renderPatch(records[i]);
    if (!checkpoint(i, records.size())) return;
  }
  setOpaqueSL(rect.x - KRectMargin, rect.x + rect.width + KRectMargin, rect.y - KRectMargin,
              rect.y + rect.height + KRectMargin);
}

void RetouchRenderer::RenderPatches(const std::vector<PatchRenderRecord>& records, const algotest::ImageRect& rect,
                                    PatchRenderer& renderer, int splitCount, algotest::Line& line, bool side) {
  if (!m_params.use_alpha) PrepareAlphaFromImageSelection(m_params.image_selection);
  if (!PrepareAlphaForRenderSL(rect.x - KRectMargin, rect.x + rect.width + KRectMargin, rect.y - KRectMargin,
                               rect.y + rect.height + KRectMargin))
    return;
  reportProgress(0.9f);
  const size_t n = records.size();
  // splitCount is clamped into [0, n].
  const size_t split = std::min(static_cast<size_t>(std::max(splitCount, 0)), n);
  for (size_t i = 0; i < split; ++i) {
    renderer.renderPatch(records[i], line, side);
    const float sx = static_cast<float>(toFullX(std::trunc(records[i].source_x)));
    const float sy = static_cast<float>(toFullY(std::trunc(records[i].source_y)));
    m_params.debug.addRect({sx, sy}, {sx + m_patch_w, sy + m_patch_h}, KSplitSourceRectColor, "");
    if (!checkpoint(i, n)) return;
  }
  // The split-line patches are final: later patches must not change them.
  for (size_t i = 0; i < split; ++i) {
    // setOpaqueSL takes downscaled coordinates, so target + 7 covers the whole patch. At alpha
    // 255, pixel_copy_blend computes t = weight >> 8, which is 0 for weights up to 255, so later
    // patches leave these pixels unchanged.
    const PatchRenderRecord& r = records[i];
    setOpaqueSL(static_cast<int>(r.target_x), static_cast<int>(r.target_x + 7), static_cast<int>(r.target_y),
                static_cast<int>(r.target_y + 7));
  }
  for (size_t i = split; i < n; ++i) {
    renderer.renderPatch(records[i], line, side);
    if (!checkpoint(i, n)) return;
  }
  setOpaqueSL(rect.x - KRectMargin, rect.x + rect.width + KRectMargin, rect.y - KRectMargin,
              rect.y + rect.height + KRectMargin);
}

void RetouchRenderer::ClearPatches(const std::vector<image::TPatch>& cells, const algotest::ImageRect&) {
  // Built with an empty weight table, since only clearPatch is called on it.
  ScaledPatchRenderer renderer(*this, {});
  for (const image::TPatch& cell : cells) renderer.clearPatch(cell);
}

// Example for a feathered pixel with alpha 64 and weight 255: t = (192 * 255) >> 8 = 191, so the
// result is (dst * 65 + src * 191) >> 8. Only the first patch writes alpha, storing its weight
// there.
void RetouchRenderer::pixel_copy_blend(unsigned char* dst, const unsigned char* src, image::DColor color, int weight) {
  int s[3];
  for (int k = 0; k < 3; ++k) s[k] = std::clamp(src[k] + color.c[k], 0, 255);
  const int a = dst[3];
  if (a == 0) {
    // The first patch that reaches an uncovered pixel takes it over.
    for (int k = 0; k < 3; ++k) dst[k] = static_cast<unsigned char>(s[k]);
    dst[3] = static_cast<unsigned char>(weight);
    return;
  }
  const int t = ((256 - a) * weight) >> 8;
  for (int k = 0; k < 3; ++k) dst[k] = static_cast<unsigned char>((dst[k] * (256 - t) + s[k] * t) >> 8);
}

void RetouchRenderer::PrepareAlphaFromImageSelection(const algotest::ImageSelection& selection) {
  const int rows = std::min(height(), static_cast<int>(selection.getImageHeight()));
  for (int y = 0; y < rows; ++y) {
    const algotest::ImageSelection::Row& runs = selection.rows()[y];
    for (size_t i = 0; i + 1 < runs.size(); i += 2) {
      // Selection runs are inclusive pairs, clipped to the region; rows past the region height are
      // ignored.
      for (int x = std::max(runs[i], 0); x <= std::min(runs[i + 1], width() - 1); ++x) m_image(x, y)[3] = 0;
    }
  }
}

// Turns alpha into a feather that grows with distance from the nearest pixel to fill: 0 on those
// pixels, 255 at L or more. Pixels at alpha 250 or above count as known.
bool RetouchRenderer::PrepareAlphaForRenderSL(int x0, int x1, int y0, int y1) {
  const int W = width();
  const int H = height();
  const int a = std::max(toFullX(static_cast<float>(x0)), 0);
  const int b = std::min(toFullX(static_cast<float>(x1)), W - 1);
  const int c = std::max(toFullY(static_cast<float>(y0)), 0);
  const int e = std::min(toFullY(static_cast<float>(y1)), H - 1);
  if (a > b || c > e) return !shouldTerminate();
  // Example: W = 1000 and small width 250 give L = (5000 + 125) / 250 = 20.
  const int L = std::min(KMaxFeather, (5 * W + m_small_w / 2) / m_small_w);
  // root[k]: the smallest v with v * (v + 1) >= k, a rounded square root.
  std::vector<int> root(static_cast<size_t>(L) * L + 1);
  // Example: root[50] = 7, since 6 * 7 = 42 < 50 <= 56 = 7 * 8.
  for (int k = 0, v = 0; k <= L * L; ++k) {
    while (v * (v + 1) < k) ++v;
    root[static_cast<size_t>(k)] = v;
  }
  const algotest::ImageIndexer<unsigned char>& image = m_image;

  // Cancellation is checked between passes, and false makes the caller skip rendering.
  if (shouldTerminate()) return false;
  // Pass 1: distance to the nearest pixel to fill on its left, along each row.
  sysutils::runForThreads(0, c, e + 1, [&](int from, int to) {
    for (int y = from; y < to; ++y) {
      int v = L;
      for (int x = a; x <= b; ++x) {
        unsigned char& alpha = image(x, y)[3];
        if (alpha < KKnownAlpha) {
          alpha = 0;
          v = 0;
        } else {
          v = std::min(v + 1, L);
          alpha = static_cast<unsigned char>(v < L ? v : 255);
        }
      }
    }
  });
  if (shouldTerminate()) return false;
  // Pass 2: the nearer of left and right, along each row.
  sysutils::runForThreads(0, c, e + 1, [&](int from, int to) {
    for (int y = from; y < to; ++y) {
      int v = L;
      for (int x = b; x >= a; --x) {
        unsigned char& alpha = image(x, y)[3];
        v = std::min(v + 1, L);
        // A smaller stored distance replaces the running one. Otherwise the running distance
        // lowers the pixel, unless it has reached L.
        if (alpha >= v) {
          if (v < L) alpha = static_cast<unsigned char>(v);
        } else {
          v = alpha;
        }
      }
    }
  });
  if (shouldTerminate()) return false;
  // Passes 3 and 4: combine with the row distances above and below (E horizontally, k rows away)
  // into an approximate Euclidean distance.
  auto verticalPass = [&](int from, int to, int startY, int endY, int step, bool finish) {
    for (int x = from; x < to; ++x) {
      int E = L;
      int k = L;
      for (int y = startY; y != endY + step; y += step) {
        unsigned char& alpha = image(x, y)[3];
        k = std::min(k + 1, L);
        const int sum = E * E + k * k;
        // Example: E = 3 and k = 4 give sum 25, and root[25] = 5.
        const int F = sum < L * L ? root[static_cast<size_t>(sum)] : L;
        if (F < alpha) {
          if (F < L) alpha = static_cast<unsigned char>(F);
        } else {
          k = 0;
          E = alpha;
        }
      }
      if (!finish) continue;
      // After the last pass, distances below L are scaled to 0 to 254. Example: 10 with L = 20
      // gives 127, while 255 stays 255.
      for (int y = c; y <= e; ++y) {
        unsigned char& alpha = image(x, y)[3];
        if (alpha != 255) alpha = static_cast<unsigned char>(L > 0 ? alpha * 255 / L : 0);
      }
    }
  };
  // The column passes read the finished row distances, top-down first. Only the bottom-up pass
  // normalises.
  sysutils::runForThreads(0, a, b + 1, [&](int from, int to) { verticalPass(from, to, c, e, 1, false); });
  if (shouldTerminate()) return false;
  sysutils::runForThreads(0, a, b + 1, [&](int from, int to) { verticalPass(from, to, e, c, -1, true); });
  return true;
}

// Takes downscaled bounds. Every covered pixel becomes fully opaque, while pixels still at alpha
// 0, which no patch reached, stay transparent.
void RetouchRenderer::setOpaqueSL(int x0, int x1, int y0, int y1) {
  const int top = std::max(toFullY(static_cast<float>(y0)), 0);
  const int bottom = std::min(toFullY(static_cast<float>(y1)), height() - 1);
  const int left = std::max(toFullX(static_cast<float>(x0)), 0);
  const int right = std::min(toFullX(static_cast<float>(x1)), width() - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      unsigned char& alpha = m_image(x, y)[3];
      if (alpha != 0) alpha = 255;
    }
  }
}

}  // namespace retouch
