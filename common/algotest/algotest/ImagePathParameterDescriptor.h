// The descriptor of an image path parameter (a polyline clicked point by point).
#pragma once

#include "algotest/algotest/ImagePath.h"
#include "algotest/algotest/ParameterDescriptorImpl.h"

namespace algotest {

// A path built by clicks: each click appends the pointer position, and a click near the last
// point (within the close radius, once the path has two points) finishes it.
template <>
class ParameterDescriptorImpl<ImagePath> : public TypedParameterDescriptor<ImagePath> {
 public:
  ParameterDescriptorImpl(ImagePath& variable, const char* typeName)
      : TypedParameterDescriptor<ImagePath>(variable, typeName) {}

  void clear() override;
  std::string getNextClickHelpText() const override;
  // Only follows the pointer: the cursor is where the next click would add a point.
  void move(const vect2<int>& point, EParameterEditMode) override { m_cursor = {point.x, point.y}; }
  void displace(int dx, int dy) override;
  void click(const vect2<int>& point, EParameterEditMode mode) override;
  void stop_adding_more() override { m_finished = true; }
  // Removes the last point and reopens the path; false when the path is empty.
  bool rollback() override;
  // The path and, while unfinished, the segment to the cursor, which snaps onto the last point
  // within the close radius and is then ringed (GL thread). Keeps the close radius at 8 screen
  // pixels.
  void draw() override;
  bool isFinished() const override { return m_finished; }
  bool isImageParameter() const override { return true; }

  // " (x,y)" for every point.
  bool fromString(const std::string& text) override;
  std::string toString() const override;
  // Child i holds point i as the children "x" and "y".
  void readFromDatobject(const sysutils::DatObject& node) override;
  void saveToDatobject(sysutils::DatObject& node) const override;
  void setDefault() override { clear(); }
  // "name= <text form> description"
  std::string getHelpText() const override;

  // Whether a click at the cursor would finish the path: it has two points or more and the cursor
  // lies within the close radius of the last one.
  bool isPathClosed() const;

  void copyStateFrom(const ParameterDescriptor& source) override {
    ParameterDescriptor::copyStateFrom(source);
    if (const auto* typed = dynamic_cast<const ParameterDescriptorImpl<ImagePath>*>(&source)) {
      m_finished = typed->m_finished; m_cursor = typed->m_cursor; m_close_radius = typed->m_close_radius;
    }
  }

 private:
  bool m_finished = true;
  ImagePoint m_cursor;
  int m_close_radius = 8;  // image pixels; drawing keeps it at 8 screen pixels
};

}  // namespace algotest
