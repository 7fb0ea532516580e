// Solving the patch grid: edge seeding, onion-peel passes, propagation, tree fallback and export.
#include "algotest/algorithms/retouch/CPatchField.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "algotest/algorithms/retouch/PatchTraits.h"
#include "algotest/algorithms/retouch/RetouchAlgorithmImpl.h"
#include "algotest/algotest/Timer.h"
#include "algotest/sysutils/Random.h"
#include "algotest/sysutils/RunForThreads.h"
#include "algotest/sysutils/SysUtils.h"

namespace retouch {
namespace {

// Caps the refinement passes that Solve runs after the first pass and its reset; termination or
// completion can end them sooner.
constexpr int KMaxIterations = 400;
// Iterations that still run after the first one that left nothing unassigned.
constexpr int KIterationsAfterComplete = 2;
// Cells reset after each pass while more than this many remain unassigned.
constexpr int KResetWhileUnassigned = 10;
// The number of assigned cells with the highest energy that each ResetWorstCells call marks for
// reset.
constexpr int KWorstCellsReset = 10;
// Cells whose centre lies this close to the split segment take split-line sources.
constexpr float KSplitReach = 2;
// A split pair whose line point lies this far or farther from a cell is never picked; when no pair
// is nearer, the offset is zero and the cell's own position becomes its source.
constexpr float KSplitPairReach = 50;
// Solve's final scan lists a cell as solid only above this energy, and only when isPatchSolid
// accepts its source with KSolidThreshold.
constexpr int32_t KSolidEnergy = 10000000;
constexpr int KSolidThreshold = 33;

// Debug colours in order: grid target rectangles, their tree sources, split-line targets, and
// split-line sources.
constexpr unsigned KTargetColor = 0xFF00;
constexpr unsigned KSourceColor = 0x0000FF;
constexpr unsigned KSplitTargetColor = 0xFF00FF;
constexpr unsigned KSplitSourceColor = 0x00FFFF;

// Side neighbours first (weight 1), then diagonal ones (weight 3), in the order they are tried.
struct NeighbourOffset {
  int dx, dy, weight;
};
constexpr NeighbourOffset KNeighbours[8] = {{-1, 0, 1}, {1, 0, 1}, {0, -1, 1}, {0, 1, 1},
                                            {-1, -1, 3}, {-1, 1, 3}, {1, -1, 3}, {1, 1, 3}};
constexpr NeighbourOffset KSideNeighbours[4] = {{-1, 0, 1}, {1, 0, 1}, {0, -1, 1}, {0, 1, 1}};

// std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

template <class T>
CPatchField<T>::CPatchField(RetouchParameters& params, RetouchAlgorithmImpl& run) : m_params(params), m_impl(run) {}

template <class T>
CPatchField<T>::~CPatchField() = default;

// Copies five fields under the cell's lock, so they agree with each other against writes made
// through update, which takes the same lock.
template <class T>
typename CPatchField<T>::CellState CPatchField<T>::read(int x, int y) const {
  const int index = indexOf(x, y);
  const std::lock_guard<CellLock> lock(m_cells[index].lock);
  const TPatchRecord<T>& record = m_cells[index].record;
  return {record.patch, record.energy, record.priority, record.reset, record.recheck};
}

template <class T>
template <class Change>
void CPatchField<T>::update(int x, int y, Change&& change) {
  const int index = indexOf(x, y);
  const std::lock_guard<CellLock> lock(m_cells[index].lock);
  change(m_cells[index].record);
}

// The source must fit wholly inside the small image, and only the mask value at its top-left
// corner is tested with isValidSourceMask.
template <class T>
bool CPatchField<T>::isUsableSource(image::TPatch p) const {
  return p.x() >= 0 && p.y() >= 0 && p.x() + KPatchSide <= m_impl.smallWidth() &&
         p.y() + KPatchSide <= m_impl.smallHeight() && isValidSourceMask(*m_impl.mask()(p.x(), p.y()));
}

template <class T>
void CPatchField<T>::reportProgress(float p) const {
  m_impl.reportProgress(p);
}

// Order matters: the bounding box of unknown mask pixels sizes the grid, and the grid must exist
// before the tree and edge seeding. The interest list is built after seeding, so split cells,
// marked known, stay out of it.
template <class T>
void CPatchField<T>::Solve() {
  // Sentinels for the min/max scan; they survive only when nothing unknown is found, and Solve
  // then returns.
  m_x0 = m_y0 = 1000000;
  m_x1 = m_y1 = 0;
  bool anyUnknown = false;
  for (int y = 0; y < m_impl.smallHeight(); ++y) {
    const unsigned short* value = m_impl.mask()(0, y);
    for (int x = 0; x < m_impl.smallWidth(); ++x) {
      if (!(value[x] & KMaskUnknown)) continue;
      anyUnknown = true;
      m_x0 = std::min(m_x0, x);
      m_x1 = std::max(m_x1, x);
      m_y0 = std::min(m_y0, y);
      m_y1 = std::max(m_y1, y);
    }
  }
  if (!anyUnknown) return;
  algotest::Timer::notifyTime("getUnknownArea");

  // Fails when the grid would have fewer than two columns or rows, and Solve then stops with no
  // cells.
  if (!AllocPatchField(m_x0, m_y0, m_x1, m_y1, 4, 4)) return;
  algotest::Timer::notifyTime("AllocPatchField");

  // The tree covers the unknown box widened by 100 pixels on each side.
  m_tree.reset(m_impl.createPatchTree(m_x0 - 100, m_y0 - 100, m_x1 + 100, m_y1 + 100));
  reportProgress(0.10f);
  algotest::Timer::notifyTime("createPatchTree");

  AssignEdgePatches();
  reportProgress(0.15f);
  algotest::Timer::notifyTime("AssignEdgePatches");

  // ProcessCell skips cells whose priority is below m_threshold, and each pass lowers it: by 2, or
  // with gentle_threshold by 1 every second pass. After ten passes it is 234, or 249 when gentle.
  m_threshold = 254;
  PrepareInterestArray();
  algotest::Timer::notifyTime("PrepareInterestArray");

  // The first pass's unassigned count is the zero point of the progress scale; ResetWorstCells
  // then marks cells before the loop's first pass.
  const int32_t initialUnassigned = OptimizeSolution();
  ResetWorstCells();
  bool resetting = true;
  int firstComplete = -1;
  for (int j = 0; j < KMaxIterations; ++j) {
    // Termination is checked before each pass, so a cancel keeps the sources assigned so far.
    if (m_params.termination && m_params.termination->shouldTerminate()) break;
    const int32_t unassigned = OptimizeSolution();
    // Cells cleared by resets can outnumber the first pass's gaps; progress never goes back.
    const float p = initialUnassigned == 0
                        ? 0.85f
                        : std::max(0.15f, (initialUnassigned - unassigned) * 0.7f / initialUnassigned + 0.15f);
    // Example: 100 unassigned at first and 40 now give 60 × 0.7 / 100 + 0.15 = 0.57; with none at
    // first, progress reports 0.85.
    reportProgress(p);
    if (m_params.gentle_threshold) {
      if (j % 2 == 1) --m_threshold;
    } else {
      m_threshold -= 2;
    }
    if (resetting) ResetWorstCells();
    if (unassigned == 0 && firstComplete < 0) firstComplete = j;
    // When the pass at j = 5 leaves nothing unassigned, passes 6, 7 and 8 still run, and the loop
    // breaks after pass 8.
    if (firstComplete >= 0 && j - firstComplete > KIterationsAfterComplete) break;
    // Resetting stops for good once a pass leaves 10 or fewer cells unassigned.
    if (unassigned <= KResetWhileUnassigned) resetting = false;
  }
  algotest::Timer::notifyTime("Optimize solution done");

  // Solid cells are gathered only when both color_patches and gentle_threshold are set; each entry
  // holds the cell's grid position, not its source.
  if (m_params.color_patches && m_params.gentle_threshold) {
    for (TPatchRecord<T>* cell : m_interest) {
      const image::TPatch p = PatchTraits<T>::position(cell->patch);
      if (cell->energy > KSolidEnergy && m_impl.isPatchSolid(p.x(), p.y(), KSolidThreshold))
        m_params.solid_cells.push_back(image::TPatch(cell->x, cell->y));
    }
  }
}

template <class T>
bool CPatchField<T>::AllocPatchField(int minX, int minY, int maxX, int maxY, int stepX, int stepY) {
  m_cells.reset();
  m_step_x = stepX;
  m_step_y = stepY;
  const int w = m_impl.smallWidth();
  const int h = m_impl.smallHeight();
  int x0 = std::max(minX - 10, 0);
  int y0 = std::max(minY - 10, 0);
  // Example with step 4, minX 30, maxX 50 and w - KPatchSide at least 52: x0 = 20, tx = 52 and nx
  // = 8, so nine columns start at 20, 24, up to 52.
  const int tx = std::min(x0 + stepX * ((maxX + stepX - x0) / stepX), w - KPatchSide);
  const int ty = std::min(y0 + stepY * ((maxY + stepY - y0) / stepY), h - KPatchSide);
  const int nx = (stepX + tx - 1 - x0) / stepX;
  const int ny = (stepY + ty - 1 - y0) / stepY;
  int x1 = x0 + nx * stepX;
  int y1 = y0 + ny * stepY;
  // Keep the last column and row inside the image when the grid can move left or up.
  if (x1 > w - KPatchSide && x0 + (w - KPatchSide) - x1 >= 0) {
    x0 += (w - KPatchSide) - x1;
    x1 = w - KPatchSide;
  }
  if (y1 > h - KPatchSide && y0 + (h - KPatchSide) - y1 >= 0) {
    y0 += (h - KPatchSide) - y1;
    y1 = h - KPatchSide;
  }
  m_x0 = x0;
  m_y0 = y0;
  m_x1 = x1;
  m_y1 = y1;
  // The bounds are stored even on failure, while m_cells stays null from the reset above;
  // GetPatchRenderField checks for that.
  if (nx < 1 || ny < 1) return false;
  m_cols = nx + 1;
  m_rows = ny + 1;
  const size_t count = static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows);
  m_cells.reset(new Cell[count]);
  // Every cell starts with no source; AssignEdgePatches fills in the rest of each record.
  for (size_t i = 0; i < count; ++i) m_cells[i].record.patch = PatchTraits<T>::make(image::TPatch(), {});
  return true;
}

template <class T>
bool CPatchField<T>::splitSegmentDistance(float px, float py, float& distance) const {
  // The split line is the segment from the first pair's line point to the last pair's, each offset
  // by 3 like the cell centres that callers pass.
  const auto& pairs = m_params.split_pairs;
  if (pairs.empty()) return false;
  const float ax = pairs.front().second.x + 3;
  const float ay = pairs.front().second.y + 3;
  const float bx = pairs.back().second.x + 3;
  const float by = pairs.back().second.y + 3;
  const float dx = bx - ax;
  const float dy = by - ay;
  const float lengthSqr = dx * dx + dy * dy;
  // The projection is clamped to the segment, and a zero-length segment measures to its end point.
  // Example: ends (3, 3) and (13, 3) with point (8, 5) give t = 0.5 and distance 2.
  float t = lengthSqr > 0 ? ((px - ax) * dx + (py - ay) * dy) / lengthSqr : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  distance = std::hypot(px - (ax + t * dx), py - (ay + t * dy));
  return true;
}

template <class T>
void CPatchField<T>::AssignEdgePatches() {
  const float f = static_cast<float>(m_impl.factor());
  const int w = m_impl.smallWidth();
  const int h = m_impl.smallHeight();
  m_params.debug.addRect({m_x0 * f, m_y0 * f}, {(m_x1 + 7) * f, (m_y1 + 7) * f}, KTargetColor, "");

  // This first pass is serial: it places every cell and sets its known or unknown state from the
  // KMaskPatchKnown bit at its top-left, so the parallel pass below reads needs_fill flags that
  // are already settled.
  for (int row = 0; row < m_rows; ++row) {
    for (int column = 0; column < m_cols; ++column) {
      TPatchRecord<T>& record = m_cells[static_cast<size_t>(row) * m_cols + column].record;
      record.x = m_x0 + column * m_step_x;
      record.y = m_y0 + row * m_step_y;
      // When a split source is rejected, the cell falls through, and the lines below overwrite
      // every field that source wrote.
      if (m_params.use_line_split && AssignPatchUsingLineSplit(record)) continue;
      const bool known = (*m_impl.mask()(record.x, record.y) & KMaskPatchKnown) != 0;
      record.needs_fill = record.recheck = record.reset = !known;
      record.priority = known ? KKnownPriority : 0;
      record.energy = known ? KKnownEnergy : KNoEnergy;
      record.patch = PatchTraits<T>::make(image::TPatch(), {});
      record.source_x = record.source_y = 0;
      record.target_x = static_cast<float>(record.x);
      record.target_y = static_cast<float>(record.y);
    }
  }

  // Edge cells (known cells touching a cell to fill) seed the propagation with tree answers.
  sysutils::runForThreads(sysutils::getOptimalParallelThreads(), 0, m_rows, [&](int fromRow, int toRow) {
    for (int row = fromRow; row < toRow; ++row) {
      for (int column = 0; column < m_cols; ++column) {
        TPatchRecord<T>& record = m_cells[static_cast<size_t>(row) * m_cols + column].record;
        const int x = record.x;
        const int y = record.y;
        float splitDistance = 0;
        if (m_params.use_line_split && splitSegmentDistance(x + 3.0f, y + 3.0f, splitDistance) &&
            splitDistance <= KSplitReach)
          continue;
        // Only known cells that have a side neighbour to fill and are not near a prohibited area
        // get seeded; each thread writes only the records of its own rows.
        if (record.needs_fill || !HasFillNeighbour(x, y) || (*m_impl.mask()(x, y) & KMaskNearProhibited)) continue;
        // The query position is held to at most w - 7 and h - 7; when the tree gives no answer,
        // the cell keeps its empty source.
        const image::TPatch source = m_tree->FindImageReference(image::TPatch(std::min(x, w - 7), std::min(y, h - 7)));
        if (!source.isNone()) {
          image::DColor color;
          // Only patch types that carry colour get an offset, taken from getPatchColorDifference
          // at the cell and source positions.
          if constexpr (PatchTraits<T>::KHasColor) color = m_impl.getPatchColorDifference(x, y, source.x(), source.y());
          record.patch = PatchTraits<T>::make(source, color);
        }
        m_params.debug.addRect({x * f, y * f}, {(x + 6.9f) * f, (y + 6.9f) * f}, KTargetColor, "");
        m_params.debug.addRect({source.x() * f, source.y() * f}, {(source.x() + 6.9f) * f, (source.y() + 6.9f) * f},
                               KSourceColor, "");
        m_params.debug.addArrow({(x + 3) * f, (y + 3) * f}, {(source.x() + 3) * f, (source.y() + 3) * f}, KSourceColor,
                                "");
      }
    }
  });
}

template <class T>
bool CPatchField<T>::AssignPatchUsingLineSplit(TPatchRecord<T>& record) {
  const int x = record.x;
  const int y = record.y;
  float distance = 0;
  // Only cells whose centre lies within KSplitReach of the split segment take this path; false
  // sends the caller on to the ordinary set-up.
  if (!splitSegmentDistance(x + 3.0f, y + 3.0f, distance) || distance > KSplitReach) return false;

  vect2<float> sourcePoint{0, 0};
  vect2<float> linePoint{0, 0};
  image::DColor color;
  float nearest = KSplitPairReach;
  const auto& pairs = m_params.split_pairs;
  for (size_t i = 0; i < pairs.size(); ++i) {
    // Distances run from the cell's top-left to each pair's line point, truncated to integers; the
    // nearest pair under KSplitPairReach wins, and among equals the first one wins.
    const float d = std::hypot(static_cast<float>(static_cast<int>(pairs[i].second.x) - x),
                               static_cast<float>(static_cast<int>(pairs[i].second.y) - y));
    if (d < nearest) {
      nearest = d;
      sourcePoint = pairs[i].first;
      linePoint = pairs[i].second;
      color = i < m_params.split_colors.size() ? m_params.split_colors[i] : image::DColor{};
    }
  }
  // The source keeps the cell's offset from the line point: pair source (40, 10), line point (20,
  // 12) and cell (22, 16) give source (42, 14).
  const float sx = sourcePoint.x + (x - linePoint.x);
  const float sy = sourcePoint.y + (y - linePoint.y);
  const image::TPatch source(roundHalfAway(sx), roundHalfAway(sy));
  record.patch = PatchTraits<T>::make(source, color);
  record.source_x = sx;
  record.source_y = sy;
  record.target_x = static_cast<float>(x);
  record.target_y = static_cast<float>(y);
  // Known priority and energy keep the cell out of PrepareInterestArray and out of
  // ClearNeighbours; source_x and source_y keep the unrounded position for export.
  record.needs_fill = true;
  record.priority = KKnownPriority;
  record.energy = KKnownEnergy;
  record.reset = false;
  if (!isUsableSource(source)) return false;

  const float f = static_cast<float>(m_impl.factor());
  m_params.debug.addRect({x * f, y * f}, {(x + 7) * f, (y + 7) * f}, KSplitTargetColor, "");
  m_params.debug.addRect({source.x() * f, source.y() * f}, {(source.x() + 7) * f, (source.y() + 7) * f},
                         KSplitSourceColor, "");
  return true;
}

template <class T>
void CPatchField<T>::PrepareInterestArray() {
  // The list is built only once; later calls keep the first list.
  if (!m_interest.empty()) return;
  const size_t count = static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows);
  for (size_t i = 0; i < count; ++i) {
    TPatchRecord<T>& record = m_cells[i].record;
    // The list holds pointers into m_cells.
    if (record.priority != KKnownPriority && record.needs_fill) m_interest.push_back(&record);
  }
}

template <class T>
int32_t CPatchField<T>::OptimizeSolution() {
  const int n = static_cast<int>(m_interest.size());
  // A cell is worked only when it is flagged for reset or recheck, or still has no source.
  auto offer = [this](TPatchRecord<T>& cell) {
    const CellState state = read(cell.x, cell.y);
    if (state.reset || state.recheck || PatchTraits<T>::position(state.patch).isNone())
      ProcessCell(cell, cell.x, cell.y);
  };
  // The cells are swept twice, first in list order and then backwards, so assignments can travel
  // along the list both ways in one call; only the second sweep counts cells left without a
  // source.
  sysutils::runForThreads(0, 0, n, [&](int from, int to) {
    for (int i = from; i < to; ++i) offer(*m_interest[i]);
  });
  std::atomic<int32_t> unassigned{0};
  sysutils::runForThreads(0, 0, n, [&](int from, int to) {
    int32_t local = 0;
    for (int k = from; k < to; ++k) {
      TPatchRecord<T>& cell = *m_interest[n - 1 - k];
      offer(cell);
      if (PatchTraits<T>::position(read(cell.x, cell.y).patch).isNone()) ++local;
    }
    unassigned += local;
  });
  return unassigned.load();
}

template <class T>
bool CPatchField<T>::ProcessCell(TPatchRecord<T>&, int x, int y) {
  // Cells whose priority, derived from their side neighbours, is below the pass threshold are left
  // for a later pass.
  if (GetPriority(x, y) < m_threshold) return false;

  const int w = m_impl.smallWidth();
  const int h = m_impl.smallHeight();
  const int r = sysutils::random();
  const CellState state = read(x, y);
  Assignment cell{state.patch, state.energy, state.priority, image::TPatch()};
  const image::TPatch current = PatchTraits<T>::position(state.patch);
  const bool jitters = !current.isNone();
  if (jitters) {
    // A one-pixel jitter lets the source drift off a locally poor alignment. The vertical step
    // goes down only for the two smallest draws.
    int px = std::max(r % 2 == 0 ? current.x() + 1 : current.x() - 1, 0);
    if (px >= w - 7) px = w - 8;
    int py = std::max(r == 0 || r == 1 ? current.y() + 1 : current.y() - 1, 0);
    if (py >= h - 7) py = h - 8;
    cell.patch = PatchTraits<T>::make(image::TPatch(px, py), PatchTraits<T>::color(state.patch));
    // The jittered source is rescored with no early-exit limit, and each neighbour try below must
    // beat this energy.
    cell.energy = GetEnergy(x, y, cell.patch, KNoEnergy);
    cell.priority = GetPriority(x, y);
  }

  bool ok = false;
  // The call comes before || ok, so all eight neighbours are always tried; each try wins only with
  // a strictly lower energy, so cell ends with the lowest energy found, the earliest among equals.
  for (const NeighbourOffset& n : KNeighbours) ok = TryAssignFrom(x, y, n.dx * m_step_x, n.dy * m_step_y, cell) || ok;

  bool clearNeighbours = false;
  update(x, y, [&](TPatchRecord<T>& record) {
    // A reset cell that no neighbour could improve is emptied, and its side neighbours are then
    // cleared as well.
    if (!ok && record.reset) {
      record.priority = 0;
      record.patch = PatchTraits<T>::make(image::TPatch(), {});
      record.energy = KNoEnergy;
      clearNeighbours = true;
    } else if (ok || jitters) {
      record.patch = cell.patch;
      record.energy = cell.energy;
      record.priority = cell.priority;
      if (ok) record.from_cell = cell.from_cell;
    }
    record.reset = false;
  });
  // Side neighbours get recheck, so the next sweep revisits them against this new source.
  if (ok) MarkNeighbours(x, y);
  if (clearNeighbours) ClearNeighbours(x, y);
  return ok;
}

template <class T>
bool CPatchField<T>::TryAssignFrom(int x, int y, int dx, int dy, Assignment& cell) const {
  if (!exists(x + dx, y + dy)) return false;
  const T neighbourPatch = read(x + dx, y + dy).patch;
  const image::TPatch n = PatchTraits<T>::position(neighbourPatch);
  if (n.isNone()) return false;
  const image::DColor nc = PatchTraits<T>::color(neighbourPatch);

  // This is a coherent continuation: the neighbour's source is moved back by the same offset, and
  // GetDistanceFromNeighbor scores it 0 against that neighbour.
  const image::TPatch shifted(n.x() - dx, n.y() - dy);
  if (isUsableSource(shifted)) return TryAssign(x, y, dx, dy, PatchTraits<T>::make(shifted, nc), cell);

  image::TPatch found;
  if (m_params.gentle_threshold) {
    // Diversity: the answer keeps away from the sources of the cells around the neighbour.
    std::vector<image::TPatch> nearby;
    for (int j = -3; j <= 3; ++j) {
      for (int i = -3; i <= 3; ++i) {
        const int cx = x + dx + i * m_step_x;
        const int cy = y + dy + j * m_step_y;
        if ((cx == x && cy == y) || !exists(cx, cy)) continue;
        nearby.push_back(PatchTraits<T>::position(read(cx, cy).patch));
      }
    }
    found = m_tree->FindImageReference(n, nearby);
  } else {
    found = m_tree->FindImageReference(n);
  }
  if (found.isNone()) return false;
  // The tree's answer stands for the neighbour's position, so it is moved back by the offset
  // before use.
  const image::TPatch candidate(found.x() - dx, found.y() - dy);
  if (!isUsableSource(candidate)) return false;

  image::DColor color;
  if constexpr (PatchTraits<T>::KHasColor) {
    const image::DColor e = m_impl.getPatchColorDifference(n.x(), n.y(), found.x(), found.y());
    for (int k = 0; k < 3; ++k) {
      // Offsets accumulate as the neighbour's colour plus the new difference, held to plus or
      // minus KMaxColorOffset.
      int v = std::clamp(nc.c[k] + e.c[k], -KMaxColorOffset, KMaxColorOffset);
      // Darkening offsets are damped as they accumulate along the propagation.
      if (v <= -21) v = (2 * v - static_cast<int>(std::floor(2 * std::log(static_cast<double>(-v - 19)) + 20.5))) / 3;
      // No channel ends above the new difference itself; the fourth channel is copied from the
      // neighbour.
      color.c[k] = static_cast<int8_t>(std::min<int>(v, e.c[k]));
    }
    color.c[3] = nc.c[3];
  }
  return TryAssign(x, y, dx, dy, PatchTraits<T>::make(candidate, color), cell);
}

template <class T>
bool CPatchField<T>::TryAssign(int x, int y, int dx, int dy, T candidate, Assignment& cell) const {
  // cell.energy serves as the early-exit limit, so summing stops for a candidate that cannot win.
  const int32_t energy = GetEnergy(x, y, candidate, cell.energy);
  if (energy >= cell.energy) return false;
  cell.patch = candidate;
  cell.energy = energy;
  cell.priority = GetPriority(x, y);
  // from_cell records the grid position of the neighbour that supplied the source.
  cell.from_cell = image::TPatch(x + dx, y + dy);
  return true;
}

template <class T>
int32_t CPatchField<T>::GetEnergy(int x, int y, T candidate, int limit) const {
  // Summed wide: a cell of saturated colours next to its opposite would overflow 32 bits.
  int64_t sum = 0;
  for (const NeighbourOffset& n : KNeighbours) {
    sum += static_cast<int64_t>(n.weight) * GetDistanceFromNeighbor(x, y, n.dx * m_step_x, n.dy * m_step_y, candidate);
    // Past the limit the sum is only partial, but it is already too high to be accepted.
    if (sum > limit) break;
  }
  // Capping at KNoEnergy - 1 lets any scored candidate beat an empty cell, whose energy is
  // KNoEnergy.
  return static_cast<int32_t>(std::min<int64_t>(sum, KNoEnergy - 1));
}

template <class T>
int32_t CPatchField<T>::GetDistanceFromNeighbor(int x, int y, int dx, int dy, T candidate) const {
  // Missing or empty neighbours add nothing, so a cell next to only empty cells scores 0.
  if (!exists(x + dx, y + dy)) return 0;
  const CellState neighbour = read(x + dx, y + dy);
  const image::TPatch n = PatchTraits<T>::position(neighbour.patch);
  if (n.isNone()) return 0;
  const image::TPatch c = PatchTraits<T>::position(candidate);
  const image::DColor cc = PatchTraits<T>::color(candidate);
  const image::DColor nc = PatchTraits<T>::color(neighbour.patch);
  // Coherent neighbours (the same source, shifted along) agree by construction.
  if (n == image::TPatch(c.x() + dx, c.y() + dy) && nc == cc) return 0;
  // Only the overlap of the two patches, shifted by the offset, is compared: a side neighbour one
  // step of 4 away overlaps in KPatchSide - 4 columns.
  const int width = KPatchSide - std::abs(dx);
  const int height = KPatchSide - std::abs(dy);
  if (width <= 0 || height <= 0) return 0;
  const int64_t zone = m_impl.getZoneColorDistanceWithColor(c.x() + std::max(dx, 0), c.y() + std::max(dy, 0), cc,
                                                            n.x() + std::max(-dx, 0), n.y() + std::max(-dy, 0), nc,
                                                            width, height);
  // The distance is weighted by the neighbour's priority, so neighbours of priority 0 add nothing
  // and higher-priority neighbours count more.
  return static_cast<int32_t>(std::min<int64_t>(zone * neighbour.priority, KNoEnergy - 1));
}

template <class T>
unsigned char CPatchField<T>::GetPriority(int x, int y) const {
  int p[4];
  for (int i = 0; i < 4; ++i) {
    const int nx = x + KSideNeighbours[i].dx * m_step_x;
    const int ny = y + KSideNeighbours[i].dy * m_step_y;
    p[i] = exists(nx, ny) ? read(nx, ny).priority : 0;
  }
  // After sorting, p[3] is the highest side priority and p[2] the second. Example with neighbours
  // 0, 0, 200, 250: 199 normally, 249 when gentle. With only 250 non-zero: 247, or 248 when
  // gentle.
  std::sort(p, p + 4);
  if (m_params.gentle_threshold) return static_cast<unsigned char>(p[2] > 0 ? p[3] - 1 : std::max(p[3] - 2, 0));
  return static_cast<unsigned char>(p[2] > 0 ? p[2] - 1 : std::max(p[3] - 3, 0));
}

template <class T>
void CPatchField<T>::MarkNeighbours(int x, int y) {
  for (const NeighbourOffset& n : KSideNeighbours) {
    const int nx = x + n.dx * m_step_x;
    const int ny = y + n.dy * m_step_y;
    if (exists(nx, ny)) update(nx, ny, [](TPatchRecord<T>& record) { record.recheck = true; });
  }
}

template <class T>
void CPatchField<T>::ClearNeighbours(int x, int y) {
  for (const NeighbourOffset& n : KSideNeighbours) {
    const int nx = x + n.dx * m_step_x;
    const int ny = y + n.dy * m_step_y;
    if (!exists(nx, ny)) continue;
    update(nx, ny, [](TPatchRecord<T>& record) {
      // Known cells keep everything; other cells lose their source and priority but keep their
      // colour offset.
      if (record.priority == KKnownPriority) return;
      record.priority = 0;
      record.patch = PatchTraits<T>::make(image::TPatch(), PatchTraits<T>::color(record.patch));
      record.reset = false;
      record.energy = KNoEnergy;
    });
  }
}

template <class T>
bool CPatchField<T>::HasFillNeighbour(int x, int y) const {
  for (const NeighbourOffset& n : KSideNeighbours) {
    const int nx = x + n.dx * m_step_x;
    const int ny = y + n.dy * m_step_y;
    // needs_fill is read without the lock; only the serial first loop of AssignEdgePatches sets
    // it, and that loop finishes before this is called.
    if (exists(nx, ny) && m_cells[indexOf(nx, ny)].record.needs_fill) return true;
  }
  return false;
}

template <class T>
void CPatchField<T>::ResetWorstCells() {
  // Held in ascending energy; on equal energies the earlier cell sits lower and leaves first.
  std::vector<TPatchRecord<T>*> worst;
  for (TPatchRecord<T>* cell : m_interest) {
    if (PatchTraits<T>::position(cell->patch).isNone()) continue;
    // When the list is full, cells not strictly above its lowest energy are skipped, so among
    // equal energies the cell held earlier stays.
    if (static_cast<int>(worst.size()) >= KWorstCellsReset && cell->energy <= worst.front()->energy) continue;
    // upper_bound places a new cell after its equals, so when the list overflows, the front cell,
    // which has the lowest energy, is dropped.
    auto place = std::upper_bound(worst.begin(), worst.end(), cell->energy,
                                  [](int32_t energy, const TPatchRecord<T>* held) { return energy < held->energy; });
    worst.insert(place, cell);
    if (static_cast<int>(worst.size()) > KWorstCellsReset) worst.erase(worst.begin());
  }
  // ProcessCell empties a marked cell unless a neighbour offers a lower energy than the cell's
  // jittered source.
  for (TPatchRecord<T>* cell : worst) cell->reset = true;
}

template <class T>
void CPatchField<T>::GetPatchRenderField(PatchRenderField& field) const {
  // The rectangle spans the grid's top-left positions, not the patch extents; min and abs keep it
  // valid for the sentinel bounds left when Solve found nothing unknown.
  field.rect = {std::min(m_x0, m_x1), std::min(m_y0, m_y1), std::abs(m_x1 - m_x0) + 1, std::abs(m_y1 - m_y0) + 1};
  field.small_width = m_impl.smallWidth();
  field.small_height = m_impl.smallHeight();
  field.records.clear();
  field.split_count = 0;
  if (!m_cells) return;
  std::vector<PatchRenderRecord> grid;
  const size_t count = static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows);
  for (size_t i = 0; i < count; ++i) {
    const TPatchRecord<T>& record = m_cells[i].record;
    const image::TPatch p = PatchTraits<T>::position(record.patch);
    if (p.isNone()) continue;
    const image::DColor color = PatchTraits<T>::color(record.patch);
    // A non-zero source_x or source_y marks a split-line cell; these cells go first and
    // split_count counts them, with grid cells after them.
    if (record.source_x != 0 || record.source_y != 0) {
      field.records.push_back({record.target_x, record.target_y, record.source_x, record.source_y, color});
    } else {
      grid.push_back({record.target_x, record.target_y, static_cast<float>(p.x()), static_cast<float>(p.y()), color});
    }
  }
  field.split_count = static_cast<int32_t>(field.records.size());
  field.records.insert(field.records.end(), grid.begin(), grid.end());
}

// These explicit instantiations cover the plain and the colour-carrying patch types, whose
// template bodies exist only in this file.
template class CPatchField<image::TPatch>;
template class CPatchField<image::PatchWithColor>;

}  // namespace retouch
