// A parameter descriptor bound to a member variable of one type.
#pragma once

#include <concepts>
#include <string>

#include "algotest/algotest/CustomParameterDescriptor.h"
#include "algotest/algotest/ParameterDescriptor.h"

namespace algotest {

// The numeric parameter types: they have a range and can be sliders.
template <class T>
concept NumericParameter = std::same_as<T, int> || std::same_as<T, bool> || std::same_as<T, float>;

template <class T>
class TypedParameterDescriptor;

// A number with a range [min, max] and a default.
template <NumericParameter T>
class TypedParameterDescriptor<T> : public ParameterDescriptor {
 public:
  TypedParameterDescriptor(T& variable, const char* typeName) : ParameterDescriptor(typeName), m_value(&variable) {}

  // Names the parameter, sets its range and default, and puts the variable at the default.
  virtual TypedParameterDescriptor* define(const std::string& name, T min, T max, T defaultValue,
                                           const std::string& description) = 0;
  virtual ParameterLinearController* getLinearController() { return this; }

 protected:
  T* m_value;
};

// A value without a range (image point, path, selection, debug overlay).
template <class T>
class TypedParameterDescriptor : public CustomParameterDescriptor {
 public:
  TypedParameterDescriptor(T& variable, const char* typeName)
      : CustomParameterDescriptor(typeName), m_value(&variable) {}

 protected:
  T* m_value;
};

}  // namespace algotest
