// Usage-statistics parameter values: a value kept as text with its printf-style type code.
#include "OpenGL/Tools/StatParam.h"

#include <cstdio>

namespace {

// Formatted into the caller's own buffer: assignments may run on several threads at once.
template <class T>
std::string formatted(const char* format, T value) {
  // snprintf always terminates the text and cuts anything longer than 63 characters.
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Codes must match exactly, so "%lf" is not taken for "%l".
bool isOneOf(const std::string& format, std::initializer_list<const char*> codes) {
  for (const char* code : codes)
    if (format == code) return true;
  return false;
}

// sscanf with the conversion and C type the code names; false when no field converted.
template <class T>
bool scan(const std::string& text, const char* conversion, T& value) {
  // True only when exactly one field converted, so empty or non-numeric text fails.
  return std::sscanf(text.c_str(), conversion, &value) == 1;
}

}  // namespace

// The value and the code are stored as given, with no check that they agree.
StatParam StatParam::withText(std::string value, std::string format) {
  StatParam param;
  param.m_value = std::move(value);
  param.m_format = std::move(format);
  return param;
}

StatParam& StatParam::operator=(const char* text) {
  m_format = "%s";
  // A null pointer is stored as empty text, which reads as false.
  m_value = text != nullptr ? text : "";
  return *this;
}

StatParam& StatParam::operator=(bool value) {
  m_format = "%b";
  m_value = value ? "YES" : "NO";
  return *this;
}

StatParam& StatParam::operator=(int value) {
  m_format = "%d";
  m_value = formatted("%d", value);
  return *this;
}

StatParam& StatParam::operator=(unsigned int value) {
  m_format = "%u";
  m_value = formatted("%u", value);
  return *this;
}

StatParam& StatParam::operator=(long value) {
  // The stored code "%l" is not the "%ld" used to print; it is read back through toLong's default
  // branch.
  m_format = "%l";
  m_value = formatted("%ld", value);
  return *this;
}

StatParam& StatParam::operator=(unsigned long value) {
  m_format = "%lu";
  m_value = formatted("%lu", value);
  return *this;
}

StatParam& StatParam::operator=(long long value) {
  m_format = "%ll";
  m_value = formatted("%lld", value);
  return *this;
}

StatParam& StatParam::operator=(unsigned long long value) {
  m_format = "%llu";
  m_value = formatted("%llu", value);
  return *this;
}

StatParam& StatParam::operator=(float value) {
  m_format = "%f";
  // The float is widened to double to pass through printf's variable arguments. For example,
  // 3.14159f is stored as "3.14".
  m_value = formatted("%.2f", static_cast<double>(value));
  return *this;
}

StatParam& StatParam::operator=(double value) {
  m_format = "%lf";
  m_value = formatted("%.2lf", value);
  return *this;
}

double StatParam::toDouble() const {
  if (isOneOf(m_format, {"%f", "%lf"})) {
    double value = 0;
    if (!scan(m_value, "%lf", value)) throw PEDataConversionError();
    return value;
  }
  // Unsigned codes are read with "%lu", so values above the long range are not read as signed.
  if (isOneOf(m_format, {"%u", "%lu", "%llu"})) return static_cast<double>(toUnsignedLong());
  // Every other code, including "%b" and "%s", goes through toLong, which throws for "%s".
  return static_cast<double>(toLong());
}

long StatParam::toLong() const {
  if (m_format == "%s") throw PEDataConversionError();
  if (m_format == "%b") return static_cast<bool>(*this) ? 1 : 0;
  if (isOneOf(m_format, {"%f", "%lf"})) return static_cast<long>(toDouble());
  if (isOneOf(m_format, {"%u", "%lu", "%llu"})) return static_cast<long>(toUnsignedLong());
  if (m_format == "%c") {
    char value = 0;
    if (!scan(m_value, "%c", value)) throw PEDataConversionError();
    return value;
  }
  if (m_format == "%x") {
    unsigned int value = 0;
    if (!scan(m_value, "%x", value)) throw PEDataConversionError();
    // Only the low byte is kept, so "1ff" gives 255.
    return static_cast<unsigned char>(value);
  }
  if (m_format == "%h") {
    short value = 0;
    if (!scan(m_value, "%hd", value)) throw PEDataConversionError();
    return value;
  }
  if (m_format == "%hu") {
    unsigned short value = 0;
    if (!scan(m_value, "%hu", value)) throw PEDataConversionError();
    return value;
  }
  // The default branch reads "%d", "%l", "%ll" and any unlisted code as a long.
  long value = 0;
  if (!scan(m_value, "%ld", value)) throw PEDataConversionError();
  return value;
}

unsigned long StatParam::toUnsignedLong() const {
  // Signed codes go through toLong, so a negative value wraps: -1 gives the largest unsigned long.
  if (!isOneOf(m_format, {"%u", "%lu", "%llu"})) return static_cast<unsigned long>(toLong());
  unsigned long value = 0;
  if (!scan(m_value, "%lu", value)) throw PEDataConversionError();
  return value;
}

StatParam::operator bool() const {
  if (m_format == "%b") return m_value == "YES";
  // The comparison is case-sensitive, so "no" counts as true while "" and "NO" count as false.
  if (m_format == "%s") return !m_value.empty() && m_value != "NO";
  // Numeric text that does not read throws PEDataConversionError.
  return toDouble() != 0;
}

StatParam& StatParam::operator++(int) {
  if (m_format == "%s") throw PEDataConversionError();
  // These small types are stored back through operator=(int) and so become "%d". For example,
  // "YES" with "%b" becomes "2" with "%d".
  if (isOneOf(m_format, {"%b", "%c", "%x", "%h", "%hu", "%d"})) {
    *this = static_cast<int>(1 + toLong());
  } else if (m_format == "%u") {
    *this = static_cast<unsigned int>(1 + toUnsignedLong());
  } else if (isOneOf(m_format, {"%l", "%ll"})) {
    // Assigning a long sets the code to "%l", so the saved code is put back and "%ll" stays "%ll";
    // the unsigned branch does the same for "%llu".
    const std::string format = m_format;
    *this = 1 + toLong();
    m_format = format;
  } else if (isOneOf(m_format, {"%lu", "%llu"})) {
    const std::string format = m_format;
    *this = 1 + toUnsignedLong();
    m_format = format;
  } else if (m_format == "%f") {
    *this = static_cast<float>(1 + toDouble());
  } else if (m_format == "%lf") {
    *this = 1 + toDouble();
  } else {
    // A code not listed here cannot be counted.
    throw PEDataConversionError();
  }
  // Unlike the built-in postfix operator, this returns the updated value itself, not the old one.
  return *this;
}
