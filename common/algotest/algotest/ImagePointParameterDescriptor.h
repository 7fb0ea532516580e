// The descriptor of an image point parameter (a tap on the image).
#pragma once

#include "algotest/algotest/ImagePoint.h"
#include "algotest/algotest/ParameterDescriptorImpl.h"

namespace algotest {

// A point set by one click. It starts out defined; clear() makes it undefined (the point itself
// is kept) until the next click.
template <>
class ParameterDescriptorImpl<ImagePoint> : public TypedParameterDescriptor<ImagePoint> {
 public:
  ParameterDescriptorImpl(ImagePoint& variable, const char* typeName)
      : TypedParameterDescriptor<ImagePoint>(variable, typeName) {}

  void clear() override { m_defined = false; }
  std::string getNextClickHelpText() const override { return "click on the image to define a point"; }
  void move(const vect2<int>& point, EParameterEditMode) override { *m_value = {point.x, point.y}; }
  void displace(int dx, int dy) override;
  void click(const vect2<int>& point, EParameterEditMode mode) override;
  // Forgets the point: (0, 0) and undefined; false when it was not defined.
  bool rollback() override;
  // A plus sign of half-size 3 on the point, defined or not (GL thread).
  void draw() override;
  bool isFinished() const override { return m_defined; }
  bool isImageParameter() const override { return true; }

  // "(x,y)" and a line feed.
  bool fromString(const std::string& text) override;
  std::string toString() const override;
  // Children 0 and 1 hold x and y; an undefined point is one empty child.
  void readFromDatobject(const sysutils::DatObject& node) override;
  void saveToDatobject(sysutils::DatObject& node) const override;
  void setDefault() override { clear(); }
  // "name= (x,y) description"
  std::string getHelpText() const override;

  void copyStateFrom(const ParameterDescriptor& source) override {
    ParameterDescriptor::copyStateFrom(source);
    if (const auto* typed = dynamic_cast<const ParameterDescriptorImpl<ImagePoint>*>(&source)) {
      m_defined = typed->m_defined;
    }
  }

 private:
  bool m_defined = true;
};

}  // namespace algotest
