// Text, value-tree, help and slider forms of the numeric parameters.
#include "algotest/algotest/ParameterDescriptorImpl.h"

#include <sstream>
#include <type_traits>

#include "algotest/sysutils/DatObject.h"

namespace algotest {

namespace {

// Standard stream form: decimal integers, 0 or 1 for a bool, six significant digits for a float.
template <class T>
std::string formatNumber(T value) {
  // Uses the stream's default flags, so a bool prints as 1 or 0, 0.1f prints as "0.1" and
  // 1234567.0f prints as "1.23457e+06".
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

// The primary template has no body; each numeric type reads its value with its own typed getter of
// the value node.
template <class T>
T valueOf(const sysutils::DatObjectValue& value);
template <>
int valueOf<int>(const sysutils::DatObjectValue& value) {
  return value.getIntValue();
}
template <>
bool valueOf<bool>(const sysutils::DatObjectValue& value) {
  return value.getBoolValue();
}
template <>
float valueOf<float>(const sysutils::DatObjectValue& value) {
  return value.getFloatValue();
}

// The range's span in the numeric parameter's own arithmetic (integers for int and bool).
template <class T>
float spanOf(T min, T max) {
  // The subtraction is done in T's integer arithmetic before the conversion: for a bool range
  // false..true, true - false gives 1, so the span is 1.0f; for an int range 10..20 it is 10.0f.
  return static_cast<float>(max - min);
}

}  // namespace

template <class T>
TypedParameterDescriptor<T>* ParameterDescriptorImpl<T>::define(const std::string& name, T min, T max,
                                                                 T defaultValue, const std::string& description) {
  // The default is written straight into the bound variable without clamping, and the descriptor
  // is returned so that calls can be chained.
  this->setNameAndDesc(name, description);
  m_min = min;
  m_max = max;
  m_default = defaultValue;
  *this->m_value = defaultValue;
  return this;
}

template <class T>
void ParameterDescriptorImpl<T>::storeClamped(T value) {
  // With a range of 0..10, a value of 15 is stored as 10 and -3 as 0.
  if (value < m_min) value = m_min;
  if (value > m_max) value = m_max;
  *this->m_value = value;
}

template <class T>
bool ParameterDescriptorImpl<T>::fromString(const std::string& text) {
  // Extraction stops at the first character that is not part of the number, so "12abc" stores 12.
  // Without boolalpha, a bool accepts only "0" or "1"; "2" or "true" fail and leave the variable
  // unchanged.
  std::istringstream stream(text);
  T value{};
  if (!(stream >> value)) return false;
  storeClamped(value);
  return true;
}

template <class T>
std::string ParameterDescriptorImpl<T>::toString() const {
  return formatNumber(*this->m_value);
}

template <class T>
void ParameterDescriptorImpl<T>::readFromDatobject(const sysutils::DatObject& node) {
  // Both paths go through the clamp, so a default outside the range, or a stored value outside it,
  // lands on a bound.
  const sysutils::DatObjectValue* value = node.getValue();
  storeClamped(value ? valueOf<T>(*value) : m_default);
}

template <class T>
void ParameterDescriptorImpl<T>::saveToDatobject(sysutils::DatObject& node) const {
  // The raw member value is written, relying on the node's setValue overload for T.
  node.setValue(*this->m_value);
}

template <class T>
std::string ParameterDescriptorImpl<T>::getHelpText() const {
  // For a parameter named radius with value 5, range 1..10 and description blur, the result is
  // "radius=5 [1, 10] blur".
  return this->m_name + "=" + formatNumber(*this->m_value) + " [" + formatNumber(m_min) + ", " +
         formatNumber(m_max) + "] " + this->m_description;
}

template <class T>
std::string ParameterDescriptorImpl<T>::getValueText() const {
  return this->m_name + "=" + formatNumber(*this->m_value);
}

template <class T>
float ParameterDescriptorImpl<T>::getLinearValue() const {
  // Equal bounds would divide by zero, so the middle position is reported instead. For an int
  // range 0..10, a value of 3 gives 0.3; a value outside the range gives a position outside 0..1.
  if (m_max == m_min) return 0.5f;
  return spanOf(m_min, *this->m_value) / spanOf(m_min, m_max);
}

template <class T>
void ParameterDescriptorImpl<T>::setLinearValue(float position) {
  // An int rounds half up by adding 0.5 before truncating: for range 0..10, position 0.36 gives
  // 3.6 + 0.5 = 4.1, stored as 4. A bool becomes true when its interpolated value exceeds 0.5. A
  // float is interpolated directly. None of the results is clamped.
  if constexpr (std::is_same_v<T, int>) {
    *this->m_value = static_cast<int>(static_cast<float>(m_min) + spanOf(m_min, m_max) * position + 0.5f);
  } else if constexpr (std::is_same_v<T, bool>) {
    *this->m_value = (m_min ? 1.0f : 0.0f) + spanOf(m_min, m_max) * position > 0.5f;
  } else {
    *this->m_value = m_min + (m_max - m_min) * position;
  }
}

// These instantiations match the extern declarations in the header; they are the only three types
// whose bodies are built.
template class ParameterDescriptorImpl<int>;
template class ParameterDescriptorImpl<bool>;
template class ParameterDescriptorImpl<float>;

}  // namespace algotest
