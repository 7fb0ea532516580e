// Creation of the descriptor that fits a member variable's type.
#pragma once

#include "algotest/algotest/DebugOutputParameterDescriptor.h"
#include "algotest/algotest/ImagePathParameterDescriptor.h"
#include "algotest/algotest/ImagePointParameterDescriptor.h"
#include "algotest/algotest/ImageSelectionParameterDescriptor.h"
#include "algotest/algotest/ParameterDescriptorImpl.h"

namespace algotest {

// The type name a descriptor of T is created with.
template <class T>
inline constexpr const char* KParameterTypeName = nullptr;
template <>
inline constexpr const char* KParameterTypeName<int> = "int";
template <>
inline constexpr const char* KParameterTypeName<bool> = "bool";
template <>
inline constexpr const char* KParameterTypeName<float> = "float";
template <>
inline constexpr const char* KParameterTypeName<ImagePoint> = "ImagePoint";
template <>
inline constexpr const char* KParameterTypeName<ImagePath> = "ImagePath";
template <>
inline constexpr const char* KParameterTypeName<ImageSelection> = "ImageSelection";
template <>
inline constexpr const char* KParameterTypeName<DebugOutput> = "DebugOutput";

template <class T>
struct ParameterConstructor {
  // A new descriptor bound to the variable, owned by the caller.
  static ParameterDescriptorImpl<T>* createParameterDescriptor(T& variable, const char* typeName) {
    return new ParameterDescriptorImpl<T>(variable, typeName);
  }
};

}  // namespace algotest
