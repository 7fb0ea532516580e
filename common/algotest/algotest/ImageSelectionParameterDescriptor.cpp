// Text, value-tree and brush forms of the image selection parameter.
#include "algotest/algotest/ImageSelectionParameterDescriptor.h"

#include <climits>
#include <iostream>
#include <sstream>

#include "algotest/algotest/MyGLDrawing.h"
#include "algotest/algotest/MyGLErrors.h"
#include "algotest/algotest/ParameterTextReading.h"
#include "algotest/algotest/ScopedDrawingColour.h"
#include "algotest/algotest/ViewZoom.h"
#include "algotest/sysutils/DatObject.h"

namespace algotest {

namespace {

// The brush radius on screen; divided by the zoom it gives image pixels.
constexpr float KBrushScreenRadius = 30.0f;

// A missing child or value reads as the smallest integer, which marks the entry as unusable.
int namedIntOrMissing(const sysutils::DatObject& entry, const char* name) {
  // A child that is absent or has no value reads as INT_MIN; a stored INT_MIN cannot be told apart
  // from these.
  const sysutils::DatObject* child = entry.getSubobject(name);
  return child && child->getValue() ? child->getValue()->getIntValue() : INT_MIN;
}

}  // namespace

ParameterDescriptorImpl<ImageSelection>::ParameterDescriptorImpl(ImageSelection& variable, const char* typeName)
    : TypedParameterDescriptor<ImageSelection>(variable, typeName) {
  m_color = 0x800000FF;  // red at half opacity
}

// Clearing also reopens editing. The selection is left with KDefaultRows empty rows, whatever the
// image height.
void ParameterDescriptorImpl<ImageSelection>::clear() {
  m_finished = false;
  m_value->clear();
  m_value->setImageHeight(KDefaultRows);
}

std::string ParameterDescriptorImpl<ImageSelection>::getNextClickHelpText() const {
  return m_finished ? "Finished drawing of Image Selection" : "Use brush or eraser mode to define image selection";
}

void ParameterDescriptorImpl<ImageSelection>::move(const vect2<int>& point, EParameterEditMode mode) {
  // Pointer mode and a finished selection change nothing. A move paints one disc, since both
  // stroke ends are the pointer.
  if (m_finished || (mode != KParameterEditBrush && mode != KParameterEditEraser)) return;
  const vect2<float> centre{static_cast<float>(point.x), static_cast<float>(point.y)};
  // The radius in image pixels is 30 divided by the last drawn zoom, for example 15 at zoom 2.
  // Before any drawing the zoom is 1.
  m_value->drawBrush(centre, centre, KBrushScreenRadius / m_scale, mode == KParameterEditBrush);
}

void ParameterDescriptorImpl<ImageSelection>::click(const vect2<int>& point, EParameterEditMode mode) {
  move(point, mode);
  // The click's disc is painted before finishing, so it is kept.
  if (m_edit_behaviour == KParameterEditFinishOnClick) m_finished = true;
}

bool ParameterDescriptorImpl<ImageSelection>::supportsEditMode(EParameterEditMode mode) const {
  // Pointer mode is accepted here, but move ignores it.
  return mode == KParameterEditPointer || mode == KParameterEditBrush || mode == KParameterEditEraser;
}

void ParameterDescriptorImpl<ImageSelection>::draw() {
  // The zoom is taken while drawing so that later brush moves can scale the radius.
  m_scale = currentViewZoom();
  std::vector<vect3<float>> triangles;
  const std::vector<ImageSelection::Row>& rows = m_value->rows();
  for (size_t row = 0; row < rows.size(); ++row) {
    const float y0 = static_cast<float>(row);
    const float y1 = y0 + 1;
    for (size_t i = 0; i + 1 < rows[row].size(); i += 2) {
      const float x0 = static_cast<float>(rows[row][i]);
      // The +1 makes the quad cover the inclusive end column: run 3..5 spans x 3 to 6.
      const float x1 = static_cast<float>(rows[row][i + 1]) + 1;
      triangles.insert(triangles.end(), {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y0, 0}, {x1, y1, 0}, {x0, y1, 0}});
    }
  }
  // m_color is read as ABGR. Blending is switched on only around the draw so the half-opaque fill
  // shows the image beneath.
  const ScopedDrawingColour colour = ScopedDrawingColour::fromAbgr(m_color);
  glEnable(GL_BLEND);
  MYGL_CHECK("glEnable(GL_BLEND)");
  MyGL::displayArrayOfType(triangles.data(), static_cast<int>(triangles.size()), GL_TRIANGLES);
  glDisable(GL_BLEND);
  MYGL_CHECK("glDisable(GL_BLEND)");
}

bool ParameterDescriptorImpl<ImageSelection>::fromString(const std::string& text) {
  parameter_text::printReadingLine(m_name, text);
  // The selection is marked finished before parsing, so malformed text still leaves it finished.
  m_finished = true;
  std::istringstream stream(text);
  // Rows are appended after those already held. Runs are stored as read, without merging or
  // sorting.
  std::vector<ImageSelection::Row>& rows = m_value->rows();
  char token = 0;
  // Each top-level "(" starts a row, and any other token ends reading. Example: " ( (3,5) (9,9) )
  // ( )" gives a row with runs 3..5 and 9..9, then an empty row.
  while (parameter_text::readToken(stream, token) && token == '(') {
    std::cout << "Read scanline " << rows.size() << std::endl;
    rows.emplace_back();
    // Groups follow until the first token that opens none, normally the row's ")".
    while (parameter_text::readToken(stream, token) && token == '(') {
      int x1 = 0;
      int x2 = 0;
      // A malformed pair stops reading; the rows read so far stay, and the result is still true.
      if (!parameter_text::readPairAfterOpening(stream, x1, x2)) return true;
      rows.back().push_back(x1);
      rows.back().push_back(x2);
      std::cout << "Read " << x1 << "," << x2 << std::endl;
    }
  }
  return true;
}

std::string ParameterDescriptorImpl<ImageSelection>::toString() const {
  std::string text;
  for (const ImageSelection::Row& row : m_value->rows()) {
    text += " (";
    for (size_t i = 0; i + 1 < row.size(); i += 2) {
      text += " (" + std::to_string(row[i]) + "," + std::to_string(row[i + 1]) + ")";
    }
    text += " )";
  }
  return text;
}

void ParameterDescriptorImpl<ImageSelection>::readFromDatobject(const sysutils::DatObject& node) {
  // The value is reset to KDefaultRows rows, and each entry goes through addRegion. Overlapping
  // entries therefore merge, and entries whose y is outside 0..3999 are dropped.
  m_value->clear();
  m_value->setImageHeight(KDefaultRows);
  const sysutils::DatObject& scanlines = *node.getSubobjectOrDefault("scanlines");
  for (unsigned long i = 0; i < scanlines.getSubobjectsCount(); ++i) {
    const sysutils::DatObject& entry = *scanlines.getSubobjectOrDefault(i);
    const int x1 = namedIntOrMissing(entry, "x1");
    const int x2 = namedIntOrMissing(entry, "x2");
    const int y = namedIntOrMissing(entry, "y");
    // An entry with any field missing is skipped.
    if (x1 != INT_MIN && x2 != INT_MIN && y != INT_MIN) m_value->addRegion(y, x1, x2);
  }
  m_finished = true;
}

void ParameterDescriptorImpl<ImageSelection>::saveToDatobject(sysutils::DatObject& node) const {
  // The node is emptied first so that entries of a larger earlier selection do not survive.
  // Entries are numbered from 0 across all rows, in row order.
  node.clear();
  sysutils::DatObject* scanlines = node.addOrGet("scanlines");
  unsigned long entryIndex = 0;
  const std::vector<ImageSelection::Row>& rows = m_value->rows();
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t i = 0; i + 1 < rows[y].size(); i += 2) {
      sysutils::DatObject* entry = scanlines->addOrGet(entryIndex++);
      entry->addOrGet("y")->setValue(static_cast<int>(y));
      entry->addOrGet("x1")->setValue(rows[y][i]);
      entry->addOrGet("x2")->setValue(rows[y][i + 1]);
    }
  }
}

std::string ParameterDescriptorImpl<ImageSelection>::getHelpText() const {
  return m_name + "= " + toString() + " " + m_description;
}

}  // namespace algotest
