// Text, value-tree and click forms of the image point parameter.
#include "algotest/algotest/ImagePointParameterDescriptor.h"

#include <iostream>
#include <sstream>

#include "algotest/algotest/MyGLDrawing.h"
#include "algotest/algotest/ParameterTextReading.h"
#include "algotest/algotest/ScopedDrawingColour.h"
#include "algotest/sysutils/DatObject.h"

namespace algotest {

void ParameterDescriptorImpl<ImagePoint>::displace(int dx, int dy) {
  // The point is shifted whether or not it is defined.
  m_value->x += dx;
  m_value->y += dy;
}

void ParameterDescriptorImpl<ImagePoint>::click(const vect2<int>& point, EParameterEditMode) {
  *m_value = {point.x, point.y};
  m_defined = true;
}

bool ParameterDescriptorImpl<ImagePoint>::rollback() {
  // With nothing defined there is nothing to undo. Otherwise the point returns to (0, 0) and
  // becomes undefined.
  if (!m_defined) return false;
  *m_value = {0, 0};
  m_defined = false;
  return true;
}

void ParameterDescriptorImpl<ImagePoint>::draw() {
  const ScopedDrawingColour colour = ScopedDrawingColour::fromAbgr(m_color);
  const float x = static_cast<float>(m_value->x);
  const float y = static_cast<float>(m_value->y);
  // The cross is one polyline of five vertices: along the horizontal arm, back to the centre over
  // that arm, then the vertical arm. Each arm runs 3 image pixels either side.
  MyGL::displayPolyLineF({{x - 3, y}, {x + 3, y}, {x, y}, {x, y - 3}, {x, y + 3}}, 0);
}

bool ParameterDescriptorImpl<ImagePoint>::fromString(const std::string& text) {
  parameter_text::printReadingLine(m_name, text);
  std::istringstream stream(text);
  int x = 0;
  int y = 0;
  // On a failed read the point and its defined state are left as they were.
  if (!parameter_text::readPair(stream, x, y)) {
    std::cout << "Expected to read (int,int) but failed" << std::endl;
    return false;
  }
  *m_value = {x, y};
  m_defined = true;
  return true;
}

std::string ParameterDescriptorImpl<ImagePoint>::toString() const {
  std::string text = "(";
  // The text form ends with a newline, unlike the help text, which builds its own "(x,y)".
  text += std::to_string(m_value->x) + "," + std::to_string(m_value->y) + ")\n";
  return text;
}

void ParameterDescriptorImpl<ImagePoint>::readFromDatobject(const sysutils::DatObject& node) {
  // Fewer than two children means the point was saved undefined. The stored value is kept but
  // marked undefined.
  if (node.getSubobjectsCount() < 2) {
    m_defined = false;
    return;
  }
  *m_value = {node.getSubobjectOrDefault(0UL)->intValueOr0(), node.getSubobjectOrDefault(1UL)->intValueOr0()};
  m_defined = true;
}

void ParameterDescriptorImpl<ImagePoint>::saveToDatobject(sysutils::DatObject& node) const {
  if (m_defined) {
    node.addOrGet(0UL)->setValue(m_value->x);
    node.addOrGet(1UL)->setValue(m_value->y);
  } else {
    // An undefined point is saved as a single empty child, which readFromDatobject reads back as
    // undefined because it needs two children.
    node.clear();
    node.addOrGet(0UL);
  }
}

std::string ParameterDescriptorImpl<ImagePoint>::getHelpText() const {
  return m_name + "= (" + std::to_string(m_value->x) + "," + std::to_string(m_value->y) + ") " + m_description;
}

}  // namespace algotest
