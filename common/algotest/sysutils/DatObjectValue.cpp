// Text forms of the value-tree values.
#include "algotest/sysutils/DatObjectValue.h"

#include <cstdio>

#include "algotest/sysutils/StringUtils.h"

namespace sysutils {

std::u16string DatObjectValue::getWideStringValue() const { return StringUtils::toWide(getStringValue()); }

std::string DatObjectValueInt::getStringValue() const { return std::to_string(m_value); }

std::string DatObjectValueFloat::getStringValue() const {
  // Enough room for the widest float printed with two decimals.
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(m_value));
  return text;
}

}  // namespace sysutils
