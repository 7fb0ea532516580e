// The editor selection: scaling input, rebuilding what is drawn, sampling for removal, saving.
#include "OpenGL/ToolsUtil/PhotoEditorSelectionImpl.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <typeinfo>

#include "OpenGL/GLUtils/MyGL.h"
#include "OpenGL/ToolsUtil/EditorViewMapping.h"
#include "OpenGL/ToolsUtil/SelectionRawData.h"
#include "algotest/algotest/ImageLimits.h"
#include "algotest/algotest/ScopedDrawingColour.h"
#include "algotest/algotest/Timer.h"
#include "algotest/algotest/algotest_log.h"

namespace {

// The zoom of the last draw, shared by every selection: the removal tool owns the only one.
float g_last_draw_zoom = 0;

// The fill's alpha; its red, green and blue come from the contour line colour.
constexpr unsigned char KFillAlpha = 176;

}  // namespace

// The drawer maps through the same view. g_was_error is a class-wide flag of SelectionContour, and
// each new selection resets it.
PhotoEditorSelectionImpl::PhotoEditorSelectionImpl(EditorViewMapping& view) : m_view(view), m_contour_drawer(view) {
  m_selection_contour.setDebugOutput(&m_debug);
  SelectionContour::g_was_error = false;
}

// Truncates after scaling: at a scale of 8, the image point (3, 5) becomes (24, 40).
vect2<int> PhotoEditorSelectionImpl::toSelectionUnits(const vect2<int>& p) const {
  return {static_cast<int>(p.x * m_scale), static_cast<int>(p.y * m_scale)};
}

int PhotoEditorSelectionImpl::brushRadius(int radius) const {
  // A zero radius still marks half a pixel, so that a tap of the smallest brush leaves a dot.
  return static_cast<int>(m_scale * (radius == 0 ? 0.5f : static_cast<float>(radius)));
}

// Each flag bit clears its own part, so KClearAll does both; the debug output is emptied whatever
// the flags, and m_dirty makes the next draw with contours rebuild the fill.
void PhotoEditorSelectionImpl::clear(EClearType what) {
  if (what & KClearContourDrawer) m_contour_drawer.clear();
  if (what & KClearSelection) {
    m_selection_contour.clear();
    m_triangles = PrimitiveList();
    m_triangle_strips = PrimitiveList();
    m_triangle_fans = PrimitiveList();
    m_dirty = true;
  }
  m_debug.clear();
}

void PhotoEditorSelectionImpl::setImageSize(int width, int height) {
  const int width8 = static_cast<int>(width * m_scale);
  const int height8 = static_cast<int>(height * m_scale);
  SelectionContour& contour = m_selection_contour;
  // Rows are re-indexed only when the height in selection units changes, so that afterwards row y
  // sits at index y. With m_first_row_y 40 and ten stored rows, those rows move to indices 40..49
  // of the new table; rows outside 0..height8 are dropped.
  if (height8 != contour.m_clip_y1 - contour.m_clip_y0) {
    // Rows keep their runs by their position, whatever the first stored row was.
    std::vector<SelectionContour::Row> rows(static_cast<size_t>(height8) + 1);
    for (int y = 0; y <= height8; ++y) {
      const long long old = static_cast<long long>(y) - contour.m_first_row_y;
      if (old >= 0 && old < static_cast<long long>(contour.m_rows.size())) rows[y] = std::move(contour.m_rows[old]);
    }
    contour.m_rows = std::move(rows);
    contour.m_first_row_y = 0;
  }
  // The clip is set in selection units in every case: 1000 x 800 pixels at scale 8 gives 8000 x
  // 6400.
  contour.setClipRect(0, 0, width8, height8);
  m_debug.clear();
}

void PhotoEditorSelectionImpl::setScreenDimensions(int x, int y, int width, int height) {
  m_contour_drawer.setScreenDimensions(x, y, width, height);
  m_debug.clear();
}

void PhotoEditorSelectionImpl::setDrawMode(ContourDrawer::EDrawMode mode) { m_contour_drawer.setDrawMode(mode); }

ContourDrawer::EDrawMode PhotoEditorSelectionImpl::getDrawMode() { return m_contour_drawer.getDrawMode(); }

void PhotoEditorSelectionImpl::addSelectionBrush(const vect2<int>& a, const vect2<int>& b, int radius) {
  m_selection_contour.addSelectionBrush(toSelectionUnits(a), toSelectionUnits(b), brushRadius(radius));
  m_dirty = true;
}

void PhotoEditorSelectionImpl::removeSelectionBrush(const vect2<int>& a, const vect2<int>& b, int radius) {
  m_selection_contour.removeSelectionBrush(toSelectionUnits(a), toSelectionUnits(b), brushRadius(radius));
  m_dirty = true;
}

void PhotoEditorSelectionImpl::addSelectionContour(const std::vector<vect2<int>>& points) {
  std::vector<vect2<int>> scaled;
  scaled.reserve(points.size());
  for (const vect2<int>& p : points) scaled.push_back(toSelectionUnits(p));
  m_selection_contour.addContour(scaled);
  m_dirty = true;
}

void PhotoEditorSelectionImpl::addSelectionContour(const std::vector<float>& xy) {
  std::vector<float> scaled(xy.size());
  std::transform(xy.begin(), xy.end(), scaled.begin(), [this](float v) { return v * m_scale; });
  m_selection_contour.addContour(scaled);
  m_dirty = true;
}

void PhotoEditorSelectionImpl::addSelectionTriangle(const vect2<int>& a, const vect2<int>& b, const vect2<int>& c) {
  m_selection_contour.addTriangle(toSelectionUnits(a), toSelectionUnits(b), toSelectionUnits(c));
  m_dirty = true;
}

void PhotoEditorSelectionImpl::resetCurrentContour() { m_contour_drawer.setCurrentContourIndex(-1); }

void PhotoEditorSelectionImpl::addContourPoint(const vect2<int>& p) { m_contour_drawer.addPoint(p, -1); }

void PhotoEditorSelectionImpl::setContourLineColor(unsigned rgba) { m_contour_drawer.setContourLineColor(rgba); }

void PhotoEditorSelectionImpl::update(float zoom) {
  // About one stored row per screen row.
  const int step = std::clamp(static_cast<int>(m_scale / zoom), 1, 32);
  // The display corners in image coordinates bound the rows and runs rebuilt below.
  const vect2<float> topLeft = m_view.screenToImage(0, 0);
  const vect2<float> bottomRight = m_view.screenToImage(m_view.getDisplayWidth(), m_view.getDisplayHeight());
  const ContourDrawer::EDrawMode mode = m_contour_drawer.getDrawMode();
  // Only modes 1 and 4 rebuild the outlines; in 0 and 257 the drawer's contours are left as they
  // are, while the fill is rebuilt in every mode.
  if (mode == ContourDrawer::KDrawLines || mode == ContourDrawer::KDrawTextured)
    rebuildContours(topLeft, bottomRight, step);
  rebuildFill(topLeft, bottomRight, step);
  m_dirty = false;
}

void PhotoEditorSelectionImpl::rebuildContours(vect2<float> topLeft, vect2<float> bottomRight, int step) {
  const SelectionContour& contour = m_selection_contour;
  const float imageWidth = static_cast<float>(contour.m_clip_x1) / m_scale;
  const float imageHeight = static_cast<float>(contour.m_clip_y1) / m_scale;
  // The integer scale multiplies truncated image coordinates: a visible left edge at -12.5 gives
  // 0, and a right edge at 1500 in a 1000-pixel-wide image gives 8000.
  const int scale = static_cast<int>(m_scale);
  const vect2<int> from = {scale * static_cast<int>(std::max(topLeft.x, 0.0f)),
                           scale * static_cast<int>(std::max(topLeft.y, 0.0f))};
  const vect2<int> to = {scale * static_cast<int>(std::min(bottomRight.x, imageWidth)),
                         scale * static_cast<int>(std::min(bottomRight.y, imageHeight))};
  auto contours = std::make_unique<ContourDrawer::ContourSet>(contour.getContours(from, to, step));
  for (ContourDrawer::Contour& outline : *contours)
    for (vect3<float>& p : outline) p = {p.x / m_scale, p.y / m_scale, p.z / m_scale};
  // After the swap, contours holds the drawer's previous set, which is freed at the end of this
  // scope.
  m_contour_drawer.swapInternalContours(contours);
  algotest::Timer::notifyTime("m_contour_drawer.swapInternalContours()");
}

void PhotoEditorSelectionImpl::rebuildFill(vect2<float> topLeft, vect2<float> bottomRight, int step) {
  m_fill.clear();
  const std::vector<vect3<int>> runs = m_selection_contour.getSelection();
  algotest::Timer::notifyTime("m_selection_contour.getSelection()");
  const float top = m_scale * topLeft.y;
  const float bottom = m_scale * bottomRight.y;
  const float left = m_scale * topLeft.x;
  const float right = m_scale * bottomRight.x;
  for (const vect3<int>& run : runs) {
    // A run is a start column (x), a stored row (y) and a length (z), all in selection units.
    const int start = run.x;
    const int row = run.y;
    const int end = run.x + run.z;
    // Runs outside the visible rows or off the sampled step are skipped; each kept run is drawn
    // step rows tall, so the sampled rows tile the area.
    if (row < top || row > bottom || row % step != 0) continue;
    if (start > right || end < left) continue;
    const float x0 = start / m_scale;
    const float x1 = end / m_scale;
    const float y0 = row / m_scale;
    const float y1 = (row + step) / m_scale;
    // Two triangles per run, 18 floats. The run (80, 160, 40) at scale 8 and step 2 gives x 10..15
    // and y 20..20.25.
    m_fill.insert(m_fill.end(), {x0, y0, 0, x1, y0, 0, x0, y1, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0});
  }
  algotest::Timer::notifyTime("form selection triangles");
}

void PhotoEditorSelectionImpl::draw(float zoom, bool withContours) {
  // The zoom is compared with the one shared by all selections, so a zoom change forces a single
  // rebuild.
  const bool zoomChanged = zoom != g_last_draw_zoom;
  if (zoomChanged) g_last_draw_zoom = zoom;
  // Without contours nothing is rebuilt, so the fill drawn is the one from the last update.
  if (withContours && (m_dirty || zoomChanged)) update(zoom);
  if (!m_fill.empty()) {
    glEnable(GL_BLEND);
    const unsigned colour = m_contour_drawer.getContourLineColor();
    {
      const algotest::ScopedDrawingColour fill(static_cast<unsigned char>(colour >> 24),
                                               static_cast<unsigned char>(colour >> 16),
                                               static_cast<unsigned char>(colour >> 8), KFillAlpha);
      // The count is in vertices, three floats each.
      renderArrayOfType(m_fill.data(), static_cast<int>(m_fill.size() / 3), GL_TRIANGLES);
    }
    glDisable(GL_BLEND);
  }
  if (withContours) m_contour_drawer.draw(zoom);
}

algotest::ImageSelection PhotoEditorSelectionImpl::getSelectionData(int x, int y) {
  const SelectionContour& contour = m_selection_contour;
  const int scale = static_cast<int>(m_scale);
  algotest::ImageSelection result;
  // Image rows from y to the end: a clip bottom of 800 and y 10 at scale 8 give (800 - 80 + 1) / 8
  // = 90 rows.
  result.setImageHeight(static_cast<size_t>(std::max(0, (contour.m_clip_y1 - scale * y + 1) / scale)));
  std::vector<algotest::ImageSelection::Row>& rows = result.rows();
  // The middle stored row of every group of eight stands for its image row.
  const int firstImageRow = std::min(contour.m_clip_y0, scale * y) / scale;
  size_t next = 0;
  // At scale 8, stored walks 4, 12, 20, and so on, one stored row per image row, while k counts
  // image rows and those before y are skipped.
  for (size_t stored = scale / 2, k = 0; stored < contour.m_rows.size() && next < rows.size(); stored += scale, ++k) {
    if (firstImageRow + static_cast<long long>(k) < y) continue;
    algotest::ImageSelection::Row& out = rows[next++];
    const SelectionContour::Row& in = contour.m_rows[stored];
    // Runs are stored as start, end pairs relative to the clip's left edge; a run ending left of x
    // is dropped.
    for (size_t i = 0; i + 1 < in.size(); i += 2) {
      if (in[i + 1] + contour.m_clip_x0 < scale * x) continue;
      // With clip left 0 and x 5, the pair (100, 180) becomes (60 / 8, 140 / 8), truncated to (7,
      // 17).
      out.push_back(static_cast<int>((in[i] + contour.m_clip_x0 - scale * x) / m_scale));
      out.push_back(static_cast<int>((in[i + 1] + contour.m_clip_x0 - scale * x) / m_scale));
    }
  }
  return result;
}

void PhotoEditorSelectionImpl::copy(const PhotoEditorSelection& other) {
  // Only the clip, the first row and the rows are taken; the primitive lists and the contour
  // drawer stay as they are, and m_dirty makes the drawing rebuild.
  const auto& source = dynamic_cast<const PhotoEditorSelectionImpl&>(other).m_selection_contour;
  SelectionContour& contour = m_selection_contour;
  contour.setClipRect(source.m_clip_x0, source.m_clip_y0, source.m_clip_x1, source.m_clip_y1);
  contour.m_first_row_y = source.m_first_row_y;
  contour.m_rows = source.m_rows;
  m_dirty = true;
}

bool PhotoEditorSelectionImpl::equals(const PhotoEditorSelection& other) {
  const auto& theirs = dynamic_cast<const PhotoEditorSelectionImpl&>(other).m_selection_contour;
  const SelectionContour& ours = m_selection_contour;
  // Compares the same fields that copy() takes; drawing state is ignored.
  return ours.m_clip_x0 == theirs.m_clip_x0 && ours.m_clip_y0 == theirs.m_clip_y0 &&
         ours.m_clip_x1 == theirs.m_clip_x1 && ours.m_clip_y1 == theirs.m_clip_y1 &&
         ours.m_first_row_y == theirs.m_first_row_y && ours.m_rows == theirs.m_rows;
}

bool PhotoEditorSelectionImpl::isEmpty() {
  const auto& rows = m_selection_contour.m_rows;
  return std::any_of(rows.begin(), rows.end(), [](const SelectionContour::Row& row) { return !row.empty(); });
}

void* PhotoEditorSelectionImpl::rawSave(size_t* size) {
  const SelectionContour& contour = m_selection_contour;
  return SelectionRawData::save(contour.m_clip_x0, contour.m_clip_y0, contour.m_clip_x1, contour.m_clip_y1,
                                contour.m_first_row_y, contour.m_rows, size);
}

bool PhotoEditorSelectionImpl::rawLoad(const void* data, size_t length) {
  // Read into a separate form first: a damaged undo file must not leave half a selection.
  SelectionRawData loaded;
  // No clip may exceed the largest image the editor holds, in selection units.
  const auto largestSide = static_cast<int32_t>(algotest::KMaxImageSide * static_cast<int64_t>(m_scale));
  if (!SelectionRawData::load(data, length, largestSide, loaded)) return false;
  SelectionContour& contour = m_selection_contour;
  contour.setClipRect(loaded.clipLeft, loaded.clipTop, loaded.clipRight, loaded.clipBottom);
  contour.m_first_row_y = loaded.firstRow;
  contour.m_rows = std::move(loaded.rows);
  m_dirty = true;
  return true;
}

// Collects primitives handed back as x, y, z floats, grouped by GL primitive type; counts records
// floats, three per vertex, so a 4-vertex strip stores 12.
void PhotoEditorSelectionImpl::operator()(const float* xyz, int count, unsigned int type) {
  PrimitiveList* list = nullptr;
  switch (type) {
    case GL_TRIANGLES: list = &m_triangles; break;
    case GL_TRIANGLE_STRIP: list = &m_triangle_strips; break;
    case GL_TRIANGLE_FAN: list = &m_triangle_fans; break;
    default:
      // Other primitive types are logged and dropped.
      algotest::logError(__FILE__, __LINE__, __func__, "Unknown data type! %u", type);
      return;
  }
  list->vertices.insert(list->vertices.end(), xyz, xyz + static_cast<size_t>(count) * 3);
  list->counts.push_back(count * 3);
}
