// A property-list value: the dictionaries, arrays, strings, numbers, booleans, dates and data
// blobs that settings, presets, bundle information and image metadata are made of.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One value of a property list. Numbers read across kinds the way the platform's number objects
// do: a boolean reads as 0 or 1, a non-zero number reads as true and a real truncates to an
// integer. A value of another kind (or none) reads as 0, false or empty, never as an error.
class PropertyList {
 public:
  enum class Kind { None, Boolean, Integer, Real, String, Date, Data, Array, Dictionary };

  using Date = std::chrono::system_clock::time_point;
  using Data = std::vector<uint8_t>;
  using Array = std::vector<PropertyList>;
  // Ordered by key, so a written list is reproducible.
  using Dictionary = std::map<std::string, PropertyList>;

  PropertyList() = default;
  static PropertyList boolean(bool value);
  static PropertyList integer(int64_t value);
  static PropertyList real(double value);
  static PropertyList string(std::string value);
  static PropertyList date(Date value);
  static PropertyList data(Data value);
  static PropertyList array(Array value = {});
  static PropertyList dictionary(Dictionary value = {});

  Kind kind() const { return m_kind; }
  bool isNone() const { return m_kind == Kind::None; }
  bool isNumber() const;

  bool boolValue() const;
  int64_t integerValue() const;
  int intValue() const;
  double doubleValue() const;
  // The text of a string; empty for every other kind.
  const std::string& stringValue() const;
  Date dateValue() const;
  const Data& dataValue() const;
  const Array& arrayValue() const;
  const Dictionary& dictionaryValue() const;

  // Mutable access; a value of another kind becomes an empty one of the asked kind first.
  Array& mutableArray();
  Dictionary& mutableDictionary();

  // The value under a key of a dictionary; a None value when absent or not a dictionary.
  const PropertyList& operator[](const std::string& key) const;
  bool contains(const std::string& key) const;
  // Sets a key of a dictionary (a value of another kind becomes a dictionary first).
  void set(const std::string& key, PropertyList value);
  void remove(const std::string& key);

  bool operator==(const PropertyList& other) const;

  // A copy whose strings, data, arrays and dictionaries are its own at every depth. A plain copy
  // already behaves as a value (a change copies the shared storage first); this one shares no
  // storage at all, so neither side copies on a later change and its containers can go to another
  // thread. Mutability is not a property of these values, so both forms give the same copy.
  PropertyList deepCopy() const;
  PropertyList mutableDeepCopy() const { return deepCopy(); }

 private:
  Kind m_kind = Kind::None;
  bool m_boolean = false;
  int64_t m_integer = 0;
  double m_real = 0.0;
  Date m_date{};
  // Strings, data and containers live behind a shared pointer that is copied on write, so
  // values pass by value cheaply.
  std::shared_ptr<std::string> m_string;
  std::shared_ptr<Data> m_data;
  std::shared_ptr<Array> m_array;
  std::shared_ptr<Dictionary> m_dictionary;
};

}  // namespace platform
