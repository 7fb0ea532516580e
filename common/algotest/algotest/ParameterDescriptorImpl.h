// The descriptor of a numeric parameter (int, bool or float).
#pragma once

#include "algotest/algotest/TypedParameterDescriptor.h"

namespace algotest {

// The concrete descriptor of a member of type T. This primary template serves the numeric types;
// the image types and the debug overlay have specialisations of their own.
template <class T>
class ParameterDescriptorImpl : public TypedParameterDescriptor<T> {
  static_assert(NumericParameter<T>, "no descriptor for this parameter type");

 public:
  ParameterDescriptorImpl(T& variable, const char* typeName) : TypedParameterDescriptor<T>(variable, typeName) {}

  TypedParameterDescriptor<T>* define(const std::string& name, T min, T max, T defaultValue,
                                      const std::string& description) override;

  std::string getValueText() const override;
  void setLinearValue(float position) override;
  float getLinearValue() const override;
  void setLinearAux(const vect4<float>&) override {}
  vect4<float> getLinearAux() const override { return {0, 0, 0, 0}; }
  bool hasLinearRange() const override { return true; }

  // Decimal text; a bool is the number 0 or 1. Parsed numbers are clamped to the range.
  bool fromString(const std::string& text) override;
  std::string toString() const override;
  // The node's own value; a node without one gives the default.
  void readFromDatobject(const sysutils::DatObject& node) override;
  void saveToDatobject(sysutils::DatObject& node) const override;
  void setDefault() override { *this->m_value = m_default; }
  // "name=value [min, max] description"
  std::string getHelpText() const override;

 private:
  // Raised to the minimum first, then lowered to the maximum, so the maximum wins when min > max.
  void storeClamped(T value);

  T m_min{};
  T m_max{};
  T m_default{};
};

extern template class ParameterDescriptorImpl<int>;
extern template class ParameterDescriptorImpl<bool>;
extern template class ParameterDescriptorImpl<float>;

}  // namespace algotest
