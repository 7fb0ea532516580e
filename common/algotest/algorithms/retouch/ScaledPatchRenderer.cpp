// Weighted, colour-shifted copying of scaled patches in place.
#include "algotest/algorithms/retouch/ScaledPatchRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "algotest/algorithms/retouch/RetouchRenderer.h"
#include "algotest/sysutils/Random.h"

namespace retouch {
namespace {

// Weights in this range get a random offset of -10..10.
constexpr int KJitterFrom = 12;
constexpr int KJitterTo = 243;

}  // namespace

ScaledPatchRenderer::ScaledPatchRenderer(RetouchRenderer& renderer, std::vector<int> weights)
    : m_width(renderer.patchSide()), m_height(renderer.patchSide()), m_weights(std::move(weights)), m_renderer(renderer) {}

void ScaledPatchRenderer::CopyPatchBlendSL(const PatchRenderRecord& record, const int* weights) {
  copyBlend(record, weights, nullptr, false);
}

void ScaledPatchRenderer::CopyPatchBlendSL(const PatchRenderRecord& record, const int* weights, algotest::Line& line,
                                           bool side) {
  copyBlend(record, weights, &line, side);
}

void ScaledPatchRenderer::copyBlend(const PatchRenderRecord& record, const int* weights, const algotest::Line* line,
                                    bool side) {
  const int tx = m_renderer.toFullX(record.target_x);
  const int ty = m_renderer.toFullY(record.target_y);
  const int columns = std::min(m_width, m_renderer.width() - tx);
  const int rows = std::min(m_height, m_renderer.height() - ty);
  if (columns < 1 || rows < 1) return;
  const int sx = m_renderer.toFullX(record.source_x);
  const int sy = m_renderer.toFullY(record.source_y);

  // Target pixels on the untouched side of the split line are left out.
  float nx = 0, ny = 0, px = 0, py = 0;
  if (line) {
    px = static_cast<float>(m_renderer.toFullX(line->start.x));
    py = static_cast<float>(m_renderer.toFullY(line->start.y));
    const float dx = m_renderer.toFullX(line->end.x) - px;
    const float dy = m_renderer.toFullY(line->end.y) - py;
    const float length = std::hypot(dx, dy);
    if (length > 0) {
      nx = (side ? -dy : dy) / length;
      ny = (side ? dx : -dx) / length;
    }
  }

  // The scaled side can exceed the source's rounded extent near the right or bottom edge: the source
  // repeats its last column and row there instead of running into the next row or past the image.
  const algotest::ImageIndexer<unsigned char>& image = m_renderer.image();
  const int lastColumn = m_renderer.width() - 1;
  const int lastRow = m_renderer.height() - 1;
  for (int i = 0; i < rows; ++i) {
    unsigned char* dst = image(tx, ty + i);
    const int sourceRow = std::clamp(sy + i, 0, lastRow);
    for (int j = 0; j < columns; ++j, dst += 4) {
      int u = weights[i * m_width + j];
      if (u >= KJitterFrom && u <= KJitterTo) u += sysutils::random() % 21 - 10;
      if (line && nx * (tx + j - px) + ny * (ty + i - py) > 0) continue;
      RetouchRenderer::pixel_copy_blend(dst, image(std::clamp(sx + j, 0, lastColumn), sourceRow), record.color, u);
    }
  }
}

void ScaledPatchRenderer::clearPatch(const image::TPatch& cell) {
  const int top = m_renderer.toFullY(static_cast<float>(cell.y()));
  const int left = m_renderer.toFullX(static_cast<float>(cell.x()));
  const int rows = std::min(m_height, m_renderer.height() - top);
  const int columns = std::min(m_width, m_renderer.width() - left);
  const algotest::ImageIndexer<unsigned char>& image = m_renderer.image();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) image(left + j, top + i)[3] = 0;
  }
}

}  // namespace retouch
