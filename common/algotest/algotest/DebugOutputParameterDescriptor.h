// The descriptor of a parameter set's debug overlay.
#pragma once

#include "algotest/algotest/DebugOutput.h"
#include "algotest/algotest/ParameterDescriptorImpl.h"

namespace algotest {

// Registers a parameter set's overlay so that the tuning view can draw, shift and empty it; it
// has no value to print or keep.
template <>
class ParameterDescriptorImpl<DebugOutput> : public TypedParameterDescriptor<DebugOutput> {
 public:
  // The overlay's descriptor has no type name.
  ParameterDescriptorImpl(DebugOutput& variable, const char*) : TypedParameterDescriptor<DebugOutput>(variable, "") {}

  void clear() override { m_value->clear(); }
  void setOffset(const vect2<int>& offset) override;
  void draw() override { m_value->draw(); }

  bool fromString(const std::string&) override { return true; }
  std::string toString() const override { return std::string(); }
  void readFromDatobject(const sysutils::DatObject&) override {}
  // Adds one empty child, leaving the node otherwise as it was.
  void saveToDatobject(sysutils::DatObject& node) const override;
  void setDefault() override { clear(); }
  // "name description"
  std::string getHelpText() const override { return m_name + " " + m_description; }
};

}  // namespace algotest
