// Row edits and brush strokes of the run-length selection.
#include "algotest/algotest/ImageSelection.h"

#include <algorithm>
#include <cmath>

namespace algotest {

namespace {

// Index of the first boundary not smaller than x.
size_t firstBoundaryNotBelow(const ImageSelection::Row& row, int x) {
  // With boundaries s0 e0 s1 e1, an even result means x is at or before a run's start (or past
  // every run), and an odd result means start < x <= end.
  return static_cast<size_t>(std::lower_bound(row.begin(), row.end(), x) - row.begin());
}

int roundHalfUp(float value) {
  // Rounds halves up, for example -2.5 to -2 and 2.5 to 3.
  return static_cast<int>(std::floor(value + 0.5f));
}

}  // namespace

void ImageSelection::setImageHeight(size_t rows) {
  m_rows.resize(rows);
}

void ImageSelection::clear() {
  for (Row& row : m_rows) {
    row.clear();
  }
}

void ImageSelection::addRegion(int rowIndex, int x0, int x1) {
  if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= m_rows.size() || x1 < x0) {
    return;
  }
  Row& row = m_rows[rowIndex];
  const size_t k = firstBoundaryNotBelow(row, x0);
  size_t current;  // index of the start of the run that now holds x0..x1
  // Here x0 is outside any run and the previous run ends at x0 - 1, so that run is extended to x1.
  if (k % 2 == 0 && k != 0 && row[k - 1] == x0 - 1) {
    current = k - 2;
    row[k - 1] = x1;
  } else if (k < row.size()) {
    // An odd k means x0 lies inside run k - 1, which is widened. An even k means x0 lies before
    // run k, which is widened when its end is within x1 + 1; otherwise a new run is inserted in
    // front of it.
    current = k % 2 == 1 ? k - 1 : k;
    if (k % 2 == 1 || row[k + 1] <= x1 + 1) {
      row[current] = std::min(row[current], x0);
      row[current + 1] = std::max(row[current + 1], x1);
    } else {
      const int32_t run[2] = {x0, x1};
      row.insert(row.begin() + k, run, run + 2);
    }
  } else {
    // Every boundary is below x0 and nothing touches, so the run goes at the end.
    current = row.size();
    row.push_back(x0);
    row.push_back(x1);
  }

  // Absorbs the following runs that overlap or touch the new end, then erases them. Example: [0,2
  // 4,6 10,12] plus 3..3 extends run 0 to 3, absorbs 4..6 and gives [0,6 10,12].
  int32_t end = row[current + 1];
  size_t next = current + 2;
  while (next < row.size() && row[next] <= end + 1) {
    end = std::max(end, row[next + 1]);
    next += 2;
  }
  row[current + 1] = end;
  row.erase(row.begin() + current + 2, row.begin() + next);
}

void ImageSelection::removeRegion(int rowIndex, int x0, int x1) {
  if (rowIndex < 0 || static_cast<size_t>(rowIndex) >= m_rows.size() || x1 < x0) {
    return;
  }
  Row& row = m_rows[rowIndex];
  if (row.empty()) {
    return;
  }
  // The run holding or following x0, up to the run holding or preceding x1.
  const size_t firstRun = firstBoundaryNotBelow(row, x0) / 2 * 2;
  const size_t pastX1 = static_cast<size_t>(std::upper_bound(row.begin(), row.end(), x1) - row.begin());
  const size_t endRun = (pastX1 + 1) / 2 * 2;  // one past the last run that starts at or before x1

  // firstEmptied equal to endRun means no run was emptied, so the erase below removes nothing.
  size_t firstEmptied = endRun;
  size_t pastEmptied = endRun;
  for (size_t run = firstRun; run < endRun; run += 2) {
    int32_t& start = row[run];
    int32_t& end = row[run + 1];
    if (end < x0 || start > x1) {
      continue;
    }
    // Only one run can contain the whole range. Inserting x0 - 1 and x1 + 1 after its start splits
    // it into start..x0-1 and x1+1..end.
    if (start < x0 && end > x1) {
      const int32_t cut[2] = {x0 - 1, x1 + 1};
      row.insert(row.begin() + run + 1, cut, cut + 2);
      return;
    }
    // A run lying wholly inside the range ends up with end < start. Such emptied runs are
    // consecutive, so one erase removes them. Example: [0,5 8,9 12,20] minus 3..14 gives [0,2
    // 15,20].
    if (start >= x0) {
      start = x1 + 1;
    }
    if (end <= x1) {
      end = x0 - 1;
    }
    if (end < start) {
      if (firstEmptied == endRun) {
        firstEmptied = run;
      }
      pastEmptied = run + 2;
    }
  }
  row.erase(row.begin() + firstEmptied, row.begin() + pastEmptied);
}

void ImageSelection::drawBrush(vect2<float> a, vect2<float> b, float radius, bool add) {
  // Ordering the ends by x lets from lie on the left disc and to on the right.
  const vect2<float> left = b.x < a.x ? b : a;
  const vect2<float> right = b.x < a.x ? a : b;
  // The rows the stroke can reach are limited to 0 .. row count - 1. With no rows, lastRow is -1
  // and nothing is drawn.
  const double firstRow = std::max(0.0, std::ceil(static_cast<double>(std::min(left.y, right.y) - radius)));
  const double lastRow =
      std::min(static_cast<double>(m_rows.size()) - 1, std::floor(static_cast<double>(std::max(left.y, right.y) + radius)));
  if (lastRow < firstRow) {
    return;
  }
  const float radiusSquared = radius * radius;
  const auto apply = [&](int row, float from, float to) {
    if (add) {
      addRegion(row, roundHalfUp(from), roundHalfUp(to));
    } else {
      removeRegion(row, roundHalfUp(from), roundHalfUp(to));
    }
  };

  for (int row = static_cast<int>(firstRow); row <= static_cast<int>(lastRow); ++row) {
    const float y = static_cast<float>(row);
    const float leftCircle = radiusSquared - (y - left.y) * (y - left.y);
    // This case covers a horizontal stroke, including a single dab where a equals b: the span is
    // the disc's width at this row, joined across both ends.
    if (left.y == right.y) {
      // Rounding can put the outermost row a hair outside the disc; such a row gets nothing.
      if (leftCircle >= 0) {
        const float halfWidth = std::sqrt(leftCircle);
        apply(row, left.x - halfWidth, right.x + halfWidth);
      }
      continue;
    }
    // bandX is the stroke centre's x on this row. The span is radius to either side of it, trimmed
    // to the edge of an end disc wherever the row crosses that disc.
    const float t = (y - left.y) / (right.y - left.y);
    const float bandX = left.x * (1 - t) + right.x * t;
    float from = bandX - radius;
    if (leftCircle >= 0) {
      from = std::max(from, left.x - std::sqrt(leftCircle));
    }
    float to = bandX + radius;
    const float rightCircle = radiusSquared - (y - right.y) * (y - right.y);
    if (rightCircle >= 0) {
      to = std::min(to, right.x + std::sqrt(rightCircle));
    }
    apply(row, from, to);
  }
}

}  // namespace algotest
