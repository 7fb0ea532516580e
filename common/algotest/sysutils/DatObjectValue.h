// The typed values a value-tree node can hold: an integer, a float or a boolean.
#pragma once

#include <string>

namespace sysutils {

// A value read as any of the engine's basic types; each class converts its own value.
class DatObjectValue {
 public:
  virtual ~DatObjectValue() = default;
  virtual int getIntValue() const = 0;
  virtual float getFloatValue() const = 0;
  virtual double getDoubleValue() const = 0;
  virtual bool getBoolValue() const = 0;
  virtual std::string getStringValue() const = 0;
  // UTF-16 code units of the text form.
  virtual std::u16string getWideStringValue() const;
};

class DatObjectValueInt : public DatObjectValue {
 public:
  explicit DatObjectValueInt(int value) : m_value(value) {}
  int getIntValue() const override { return m_value; }
  float getFloatValue() const override { return static_cast<float>(m_value); }
  double getDoubleValue() const override { return m_value; }
  bool getBoolValue() const override { return m_value != 0; }
  // Decimal, "-12".
  std::string getStringValue() const override;

 private:
  int m_value;
};

class DatObjectValueFloat : public DatObjectValue {
 public:
  explicit DatObjectValueFloat(float value) : m_value(value) {}
  // Truncated toward zero.
  int getIntValue() const override { return static_cast<int>(m_value); }
  float getFloatValue() const override { return m_value; }
  double getDoubleValue() const override { return m_value; }
  bool getBoolValue() const override { return m_value != 0.0f; }
  // Two decimals, "0.50".
  std::string getStringValue() const override;

 private:
  float m_value;
};

class DatObjectValueBool : public DatObjectValue {
 public:
  explicit DatObjectValueBool(bool value) : m_value(value) {}
  int getIntValue() const override { return m_value ? 1 : 0; }
  float getFloatValue() const override { return m_value ? 1.0f : 0.0f; }
  double getDoubleValue() const override { return m_value ? 1.0 : 0.0; }
  bool getBoolValue() const override { return m_value; }
  // "True" or "False".
  std::string getStringValue() const override { return m_value ? "True" : "False"; }

 private:
  bool m_value;
};

}  // namespace sysutils
