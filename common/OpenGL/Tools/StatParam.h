// Usage-statistics parameter values: a value kept as text with its printf-style type code.
#pragma once

#include <map>
#include <string>

// 0 a single event, 1 the start of a timed event, 2 its end.
enum EStatisticAction : int {
  KStatisticLog = 0,
  KStatisticStart = 1,
  KStatisticEnd = 2,
};

// A value that does not read as its type, or a text value that was asked to count.
class PEDataConversionError {
 public:
  int code() const { return 3; }
};

// One map holds booleans, numbers and texts and can still count and convert them: the value is
// kept as text beside the type code ("%b", "%d", "%u", "%l", "%lu", "%ll", "%llu", "%f", "%lf",
// "%s"; values carrying "%c", "%x", "%h" or "%hu" are read and counted like the others).
class StatParam {
 public:
  StatParam() = default;

  StatParam& operator=(const char* text);
  StatParam& operator=(bool value);
  StatParam& operator=(int value);
  StatParam& operator=(unsigned int value);
  StatParam& operator=(long value);
  StatParam& operator=(unsigned long value);
  StatParam& operator=(long long value);
  StatParam& operator=(unsigned long long value);
  // Two decimals.
  StatParam& operator=(float value);
  StatParam& operator=(double value);

  operator const std::string&() const { return m_value; }
  // "%b": "YES"; "%s": neither empty nor "NO"; numbers: not 0.
  explicit operator bool() const;
  // Adds one in the value's own type (a boolean counts as 1 or 2 and becomes "%d"); throws
  // PEDataConversionError for a text value.
  StatParam& operator++(int);

  const std::string& value() const { return m_value; }
  const std::string& format() const { return m_format; }
  // A value as it would come from elsewhere, with any code.
  static StatParam withText(std::string value, std::string format);

  // The value read by the scanf conversion its code names, then converted; throws
  // PEDataConversionError for text values and text that does not read.
  double toDouble() const;
  long toLong() const;
  unsigned long toUnsignedLong() const;

 private:
  std::string m_value;
  std::string m_format;
};

// The parameters of one event by name, and whether they are sent at all (off in a new map).
class AditionalStatParamMap : public std::map<std::string, StatParam> {
 public:
  bool enabled = false;
};
