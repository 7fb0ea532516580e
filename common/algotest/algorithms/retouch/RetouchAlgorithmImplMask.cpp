// The downscaled mask of object removal: pixels to fill, prohibited pixels and the patch bits.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"

namespace retouch {
namespace {

constexpr unsigned KProhibitedPointColor = 0xFF00;

}  // namespace

void RetouchAlgorithmImpl::initDownscaledMask() {
  const int w = smallWidth();
  const int h = smallHeight();
  m_mask = ref_ptr<algotest::PlainImage<unsigned short>>(new algotest::PlainImage<unsigned short>(w, h, 1));
  m_mask_indexer = algotest::ImageIndexer<unsigned short>(ref_ptr<algotest::TypedImage<unsigned short>>(m_mask), 32);
  std::memset(m_mask->getData(), 0, static_cast<size_t>(m_mask->getDataSize()));
}

void RetouchAlgorithmImpl::markUnknownPixelsFromAlpha() {
  const algotest::Line& line = m_params.split_line;
  const float dx = line.end.x - line.start.x;
  const float dy = line.end.y - line.start.y;
  const float length = std::hypot(dx, dy);
  // Pixels on the kept side of the split line stay untouched; a line of length 0 keeps no side.
  const bool hasLine = length > 0;
  const float nx = hasLine ? (m_params.split_side ? -dy : dy) / length : 0;
  const float ny = hasLine ? (m_params.split_side ? dx : -dx) / length : 0;
  for (int y = 0; y < smallHeight(); ++y) {
    unsigned short* value = m_mask_indexer(0, y);
    const unsigned char* pixel = m_small(0, y);
    for (int x = 0; x < smallWidth(); ++x, ++value, pixel += 4) {
      if (hasLine && nx * (x - line.start.x) + ny * (y - line.start.y) > 0) {
        *value = 0;
        continue;
      }
      if (pixel[3] < KKnownAlpha) *value |= KMaskUnknown;
      else if (pixel[3] == KKnownAlpha) *value |= KMaskProhibited;
    }
  }
}

void RetouchAlgorithmImpl::markUnknownPixelsFromSelection(const algotest::ImageSelection& selection) {
  const int f = m_factor;
  const int w = smallWidth();
  const int rows = std::min(static_cast<int>(selection.getImageHeight()), smallHeight() * f);
  for (int y = 0; y < rows; ++y) {
    const algotest::ImageSelection::Row& runs = selection.rows()[y];
    unsigned short* maskRow = m_mask_indexer(0, y / f);
    for (size_t i = 0; i + 1 < runs.size(); i += 2) {
      // The right end rounds up so that the marked area never shrinks.
      const int a = std::max(runs[i] / f, 0);
      const int b = std::min((runs[i + 1] + f - 1) / f, w - 1);
      for (int x = a; x <= b; ++x) maskRow[x] = KMaskUnknown;
    }
  }
}

void RetouchAlgorithmImpl::markProhibitedPixels() {
  const int w = smallWidth();
  const int h = smallHeight();
  for (const vect2<int>& point : m_params.prohibited_points) {
    m_params.debug.addPoint(vect2<float>{static_cast<float>(point.x), static_cast<float>(point.y)},
                            KProhibitedPointColor, "", 3);
    // Each point marks a 2x2 block, kept inside the image.
    const int x = std::max(0, std::min(point.x / m_factor, w - 2));
    const int y = std::max(0, std::min(point.y / m_factor, h - 2));
    for (int by = y; by < std::min(y + 2, h); ++by) {
      for (int bx = x; bx < std::min(x + 2, w); ++bx) *m_mask_indexer(bx, by) |= KMaskProhibited;
    }
  }
}

void RetouchAlgorithmImpl::prepareDownscaledMask() {
  const int w = smallWidth();
  const int h = smallHeight();
  auto at = [this](int x, int y) -> unsigned short& { return *m_mask_indexer(x, y); };

  // Pass 1: one-row windows, counted with running sums along each row.
  for (int y = 0; y < h; ++y) {
    int u7 = 0, p7 = 0, p11 = 0, u15 = 0;
    auto unknown = [&](int x) { return (at(x, y) & KMaskUnknown) ? 1 : 0; };
    auto prohibited = [&](int x) { return (at(x, y) & KMaskProhibited) ? 1 : 0; };
    for (int x = 0; x < w; ++x) {
      u7 += unknown(x);
      p7 += prohibited(x);
      p11 += prohibited(x);
      u15 += unknown(x);
      if (x >= 7) {
        u7 -= unknown(x - 7);
        p7 -= prohibited(x - 7);
      }
      if (x >= 11) p11 -= prohibited(x - 11);
      if (x >= 15) u15 -= unknown(x - 15);
      if (x >= 6 && u7 == 0) at(x - 6, y) |= KMaskRowKnown7;
      if (x >= 6 && p7 > 0) at(x - 6, y) |= KMaskRowProhibited7;
      if (x >= 8 && p11 > 0) at(x - 8, y) |= KMaskRowNearProhibited;
      if (x >= 10 && u15 == 0) at(x - 10, y) |= KMaskRowKnown15;
    }
    // The rightmost positions, with their windows clipped at the right edge. The prohibited window
    // is finished too, so that no patch up to the last column misses a prohibited pixel nearby.
    for (int i = 0; i < 4; ++i) {
      const int leaving = w - 15 + i;
      const int position = w - 10 + i;
      if (leaving >= 0) u15 -= unknown(leaving);
      if (position >= 0 && u15 == 0) at(position, y) |= KMaskRowKnown15;
    }
    for (int i = 0; i < 2; ++i) {
      const int leaving = w - 11 + i;
      const int position = w - 8 + i;
      if (leaving >= 0) p11 -= prohibited(leaving);
      if (position >= 0 && p11 > 0) at(position, y) |= KMaskRowNearProhibited;
    }
  }

  // Pass 2: the same windows down each column over the row flags.
  struct ColumnCounts {
    unsigned char known7, prohibited7, near11, known15;
  };
  std::vector<ColumnCounts> counts(static_cast<size_t>(w), ColumnCounts{0, 0, 0, 0});
  auto flag = [&](int x, int y, unsigned short bit) { return (at(x, y) & bit) ? 1 : 0; };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      ColumnCounts& c = counts[static_cast<size_t>(x)];
      c.known7 += flag(x, y, KMaskRowKnown7);
      c.prohibited7 += flag(x, y, KMaskRowProhibited7);
      c.near11 += flag(x, y, KMaskRowNearProhibited);
      c.known15 += flag(x, y, KMaskRowKnown15);
      if (y >= 7) {
        c.known7 -= flag(x, y - 7, KMaskRowKnown7);
        c.prohibited7 -= flag(x, y - 7, KMaskRowProhibited7);
      }
      if (y >= 11) c.near11 -= flag(x, y - 11, KMaskRowNearProhibited);
      if (y >= 15) c.known15 -= flag(x, y - 15, KMaskRowKnown15);
      if (y >= 6 && c.known7 == 7) at(x, y - 6) |= KMaskPatchKnown;
      if (y >= 6 && c.prohibited7 > 0) at(x, y - 6) |= KMaskPatchProhibited;
      if (y >= 8 && c.near11 > 0) at(x, y - 8) |= KMaskNearProhibited;
      if (x <= w - 7 && y >= 10 && c.known15 == std::min(y + 1, 15)) at(x, y - 10) |= KMaskContextKnown;
    }
  }
  // The lowest positions, with their windows clipped at the bottom edge: a position is known when
  // every row of its clipped window is, and near a prohibited pixel when any row is.
  for (int x = 0; x <= w - 7 && h > 0; ++x) {
    int known15 = counts[static_cast<size_t>(x)].known15;
    for (int i = 0; i < 4; ++i) {
      const int leaving = h - 15 + i;
      const int position = h - 10 + i;
      if (leaving >= 0) known15 -= flag(x, leaving, KMaskRowKnown15);
      const int windowRows = h - std::max(0, position - 4);
      if (position >= 0 && known15 == windowRows) at(x, position) |= KMaskContextKnown;
    }
    int near11 = counts[static_cast<size_t>(x)].near11;
    for (int i = 0; i < 2; ++i) {
      const int leaving = h - 11 + i;
      const int position = h - 8 + i;
      if (leaving >= 0) near11 -= flag(x, leaving, KMaskRowNearProhibited);
      if (position >= 0 && near11 > 0) at(x, position) |= KMaskNearProhibited;
    }
  }
}

}  // namespace retouch
