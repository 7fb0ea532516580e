// The descriptor of an image selection parameter (a region painted with brush and eraser).
#pragma once

#include "algotest/algotest/ImageSelection.h"
#include "algotest/algotest/ParameterDescriptorImpl.h"

namespace algotest {

// A selection painted by moving the pointer in brush or eraser mode with a brush of 30 screen
// pixels; it is finished by stop_adding_more, or by a click under KParameterEditFinishOnClick.
template <>
class ParameterDescriptorImpl<ImageSelection> : public TypedParameterDescriptor<ImageSelection> {
 public:
  // The rows a cleared or re-read selection gets.
  static constexpr size_t KDefaultRows = 4000;

  ParameterDescriptorImpl(ImageSelection& variable, const char* typeName);

  void clear() override;
  std::string getNextClickHelpText() const override;
  // While unfinished, paints (brush) or erases (eraser) a disc under the pointer.
  void move(const vect2<int>& point, EParameterEditMode mode) override;
  void click(const vect2<int>& point, EParameterEditMode mode) override;
  void stop_adding_more() override { m_finished = true; }
  bool isFinished() const override { return m_finished; }
  bool isImageParameter() const override { return true; }
  bool supportsEditMode(EParameterEditMode mode) const override;
  // Every run as a blended rectangle; measures the view zoom so that the brush stays 30 screen
  // pixels wide (GL thread).
  void draw() override;

  // " (" + " (x1,x2)" for every run + " )" for every row.
  bool fromString(const std::string& text) override;
  std::string toString() const override;
  // One entry per run under the child "scanlines", each with the children "y", "x1" and "x2".
  void readFromDatobject(const sysutils::DatObject& node) override;
  void saveToDatobject(sysutils::DatObject& node) const override;
  void setDefault() override { clear(); }
  // "name= <text form> description"
  std::string getHelpText() const override;

  void copyStateFrom(const ParameterDescriptor& source) override {
    ParameterDescriptor::copyStateFrom(source);
    if (const auto* typed = dynamic_cast<const ParameterDescriptorImpl<ImageSelection>*>(&source)) {
      m_finished = typed->m_finished; m_scale = typed->m_scale;
    }
  }

 private:
  bool m_finished = true;
  float m_scale = 1.0f;  // the view zoom of the last drawing
};

}  // namespace algotest
