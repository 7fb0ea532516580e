// Text, value-tree and click forms of the image path parameter.
#include "algotest/algotest/ImagePathParameterDescriptor.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "algotest/algotest/MyGLDrawing.h"
#include "algotest/algotest/ParameterTextReading.h"
#include "algotest/algotest/ScopedDrawingColour.h"
#include "algotest/algotest/ViewZoom.h"
#include "algotest/sysutils/DatObject.h"

namespace algotest {

void ParameterDescriptorImpl<ImagePath>::clear() {
  // Clearing also reopens the path, so the next clicks start a new one.
  m_finished = false;
  m_value->clear();
}

std::string ParameterDescriptorImpl<ImagePath>::getNextClickHelpText() const {
  return m_finished ? "path finished" : "click on the image to define the next point of the path or press '.' to stop";
}

void ParameterDescriptorImpl<ImagePath>::displace(int dx, int dy) {
  // Only the stored points move; the cursor stays where the pointer last was.
  for (ImagePoint& point : *m_value) {
    point.x += dx;
    point.y += dy;
  }
}

void ParameterDescriptorImpl<ImagePath>::click(const vect2<int>& point, EParameterEditMode mode) {
  // The cursor is updated first, so the closing test and the appended point both use the click
  // position.
  move(point, mode);
  if (isPathClosed()) {
    m_finished = true;
  } else {
    m_value->push_back(m_cursor);
  }
}

bool ParameterDescriptorImpl<ImagePath>::rollback() {
  // Any rollback reopens the path, even one that was empty.
  m_finished = false;
  if (m_value->empty()) return false;
  m_value->pop_back();
  return true;
}

bool ParameterDescriptorImpl<ImagePath>::isPathClosed() const {
  if (m_value->size() < 2) return false;
  // In 64 bits: far points (65,536 pixels apart) would wrap a 32-bit square to near zero.
  const int64_t dx = static_cast<int64_t>(m_value->back().x) - m_cursor.x;
  const int64_t dy = static_cast<int64_t>(m_value->back().y) - m_cursor.y;
  // Example: last point (10, 10), cursor (14, 13), radius 8. dx = -4 and dy = -3 pass the box
  // test, and 16 + 9 = 25 <= 64, so the path closes.
  const int64_t radius = std::llabs(m_close_radius);
  // The box test rejects far points before any squares are taken.
  if (std::llabs(dx) > radius || std::llabs(dy) > radius) return false;
  return dx * dx + dy * dy <= radius * radius;
}

void ParameterDescriptorImpl<ImagePath>::draw() {
  constexpr float KCloseScreenRadius = 8;
  constexpr int KCloseRingSegments = 10;
  const ScopedDrawingColour colour = ScopedDrawingColour::fromAbgr(m_color);
  // The snap uses the radius left by the previous draw, before it is recomputed below.
  if (!m_finished && isPathClosed()) m_cursor = m_value->back();
  std::vector<vect2<float>> polyline;
  polyline.reserve(m_value->size() + 1);
  for (const ImagePoint& point : *m_value) polyline.push_back({static_cast<float>(point.x), static_cast<float>(point.y)});
  // While the path is open, the polyline ends at the cursor, which is the segment the next click
  // would add.
  if (!m_finished) polyline.push_back({static_cast<float>(m_cursor.x), static_cast<float>(m_cursor.y)});
  MyGL::displayPolyLineF(polyline, 0);
  // At zoom 2 the radius is 4 image pixels. Above zoom 8 it truncates to 0, and then only a click
  // on the last point itself closes the path.
  m_close_radius = static_cast<int>(KCloseScreenRadius / currentViewZoom());
  if (!m_finished && isPathClosed()) {
    MyGL::displayEllipseI({m_cursor.x, m_cursor.y}, {m_close_radius, 0}, m_close_radius, 0, KCloseRingSegments);
  }
}

bool ParameterDescriptorImpl<ImagePath>::fromString(const std::string& text) {
  parameter_text::printReadingLine(m_name, text);
  // A path read from text is finished, so clicks do not extend it without a clear.
  m_finished = true;
  std::istringstream stream(text);
  int x = 0;
  int y = 0;
  // Each pair read is appended to the path until readPair fails.
  while (parameter_text::readPair(stream, x, y)) {
    m_value->push_back({x, y});
    std::cout << "Read " << x << "," << y << std::endl;
  }
  return true;
}

std::string ParameterDescriptorImpl<ImagePath>::toString() const {
  std::string text;
  for (const ImagePoint& point : *m_value) {
    // Points (1, 2) and (3, 4) give " (1,2) (3,4)"; an empty path gives an empty string.
    text += " (" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
  }
  return text;
}

void ParameterDescriptorImpl<ImagePath>::readFromDatobject(const sysutils::DatObject& node) {
  // The path gets one point per child of the node.
  m_value->resize(node.getSubobjectsCount());
  for (size_t i = 0; i < m_value->size(); ++i) {
    const sysutils::DatObject& pointNode = *node.getSubobjectOrDefault(static_cast<unsigned long>(i));
    (*m_value)[i] = {pointNode.getSubobjectOrDefault(0UL)->intValueOr0(), pointNode.getSubobjectOrDefault(1UL)->intValueOr0()};
  }
  // A path loaded from the value tree counts as finished, as with text.
  m_finished = true;
}

void ParameterDescriptorImpl<ImagePath>::saveToDatobject(sysutils::DatObject& node) const {
  // Clearing first removes children left from a longer path saved earlier.
  node.clear();
  for (size_t i = 0; i < m_value->size(); ++i) {
    sysutils::DatObject* pointNode = node.addOrGet(static_cast<unsigned long>(i));
    pointNode->addOrGet("x")->setValue((*m_value)[i].x);
    pointNode->addOrGet("y")->setValue((*m_value)[i].y);
  }
}

std::string ParameterDescriptorImpl<ImagePath>::getHelpText() const {
  // toString begins with a space, so the help text reads "name=  (1,2) description".
  return m_name + "= " + toString() + " " + m_description;
}

}  // namespace algotest
