// Construction, cross-kind reading and copy-on-write changes of property-list values.
#include "platform/PropertyList.h"

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Shared empty values that the accessors return by reference when the kind does not match. A
// caller always gets a valid const reference, with nothing allocated per call.
const std::string KEmptyString;
const PropertyList::Data KEmptyData;
const PropertyList::Array KEmptyArray;
const PropertyList::Dictionary KEmptyDictionary;
const PropertyList KNone;

// A real converted to an integer truncates; values outside the range (and NaN) clamp, since the
// conversion itself would be undefined.
int64_t truncateToInteger(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (value <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// This is the copy-on-write step. A null pointer gets a fresh empty object. Storage shared with
// another PropertyList (use count above 1) is swapped for a private copy before it is changed, so
// the other holders keep their value.
template <typename T>
T& unshared(std::shared_ptr<T>& pointer) {
  if (!pointer) {
    pointer = std::make_shared<T>();
  } else if (pointer.use_count() > 1) {
    pointer = std::make_shared<T>(*pointer);
  }
  return *pointer;
}

}  // namespace

PropertyList PropertyList::boolean(bool value) {
  PropertyList list;
  list.m_kind = Kind::Boolean;
  list.m_boolean = value;
  return list;
}

PropertyList PropertyList::integer(int64_t value) {
  PropertyList list;
  list.m_kind = Kind::Integer;
  list.m_integer = value;
  return list;
}

PropertyList PropertyList::real(double value) {
  PropertyList list;
  list.m_kind = Kind::Real;
  list.m_real = value;
  return list;
}

PropertyList PropertyList::string(std::string value) {
  PropertyList list;
  list.m_kind = Kind::String;
  list.m_string = std::make_shared<std::string>(std::move(value));
  return list;
}

PropertyList PropertyList::date(Date value) {
  PropertyList list;
  list.m_kind = Kind::Date;
  list.m_date = value;
  return list;
}

PropertyList PropertyList::data(Data value) {
  PropertyList list;
  list.m_kind = Kind::Data;
  list.m_data = std::make_shared<Data>(std::move(value));
  return list;
}

PropertyList PropertyList::array(Array value) {
  PropertyList list;
  list.m_kind = Kind::Array;
  list.m_array = std::make_shared<Array>(std::move(value));
  return list;
}

PropertyList PropertyList::dictionary(Dictionary value) {
  PropertyList list;
  list.m_kind = Kind::Dictionary;
  list.m_dictionary = std::make_shared<Dictionary>(std::move(value));
  return list;
}

bool PropertyList::isNumber() const {
  return m_kind == Kind::Boolean || m_kind == Kind::Integer || m_kind == Kind::Real;
}

bool PropertyList::boolValue() const {
  switch (m_kind) {
    case Kind::Boolean: return m_boolean;
    case Kind::Integer: return m_integer != 0;
    case Kind::Real: return m_real != 0.0;
    default: return false;
  }
}

int64_t PropertyList::integerValue() const {
  switch (m_kind) {
    case Kind::Boolean: return m_boolean ? 1 : 0;
    case Kind::Integer: return m_integer;
    case Kind::Real: return truncateToInteger(m_real);
    default: return 0;
  }
}

// Clamps the 64-bit reading into int. For example, an integer 3000000000 reads as INT_MAX and the
// real -5e9 reads as INT_MIN.
int PropertyList::intValue() const {
  const int64_t value = integerValue();
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

double PropertyList::doubleValue() const {
  switch (m_kind) {
    case Kind::Boolean: return m_boolean ? 1.0 : 0.0;
    case Kind::Integer: return static_cast<double>(m_integer);
    case Kind::Real: return m_real;
    default: return 0.0;
  }
}

// Dereferencing is sound because only string() sets Kind::String, and it always stores a string.
const std::string& PropertyList::stringValue() const {
  return m_kind == Kind::String ? *m_string : KEmptyString;
}

PropertyList::Date PropertyList::dateValue() const { return m_kind == Kind::Date ? m_date : Date{}; }

const PropertyList::Data& PropertyList::dataValue() const {
  return m_kind == Kind::Data ? *m_data : KEmptyData;
}

const PropertyList::Array& PropertyList::arrayValue() const {
  return m_kind == Kind::Array ? *m_array : KEmptyArray;
}

const PropertyList::Dictionary& PropertyList::dictionaryValue() const {
  return m_kind == Kind::Dictionary ? *m_dictionary : KEmptyDictionary;
}

// A value of another kind is thrown away first: an integer 5 becomes an empty array. Holding the
// returned reference stops being valid once this value is reassigned or copied over.
PropertyList::Array& PropertyList::mutableArray() {
  if (m_kind != Kind::Array) *this = array();
  return unshared(m_array);
}

PropertyList::Dictionary& PropertyList::mutableDictionary() {
  if (m_kind != Kind::Dictionary) *this = dictionary();
  return unshared(m_dictionary);
}

// The reference points into the dictionary, or at KNone. It stays valid only until this value's
// dictionary is changed or replaced.
const PropertyList& PropertyList::operator[](const std::string& key) const {
  if (m_kind != Kind::Dictionary) return KNone;
  const auto found = m_dictionary->find(key);
  return found == m_dictionary->end() ? KNone : found->second;
}

bool PropertyList::contains(const std::string& key) const {
  return m_kind == Kind::Dictionary && m_dictionary->count(key) != 0;
}

// On a value that is not a dictionary, the old value is dropped and a one-key dictionary is left.
void PropertyList::set(const std::string& key, PropertyList value) {
  mutableDictionary()[key] = std::move(value);
}

// Unlike set, this leaves a value of another kind untouched. On a dictionary it unshares the
// storage even when the key is missing.
void PropertyList::remove(const std::string& key) {
  if (m_kind == Kind::Dictionary) mutableDictionary().erase(key);
}

// The kinds must match exactly, so integer 1, real 1.0 and boolean true are all unequal even
// though they read alike. Reals compare with ==, so a NaN is unequal to itself. Containers compare
// element by element through this same operator.
bool PropertyList::operator==(const PropertyList& other) const {
  if (m_kind != other.m_kind) return false;
  switch (m_kind) {
    case Kind::None: return true;
    case Kind::Boolean: return m_boolean == other.m_boolean;
    case Kind::Integer: return m_integer == other.m_integer;
    case Kind::Real: return m_real == other.m_real;
    case Kind::String: return *m_string == *other.m_string;
    case Kind::Date: return m_date == other.m_date;
    case Kind::Data: return *m_data == *other.m_data;
    case Kind::Array: return *m_array == *other.m_array;
    case Kind::Dictionary: return *m_dictionary == *other.m_dictionary;
  }
  // Reached only for a kind outside the enumeration.
  return false;
}

}  // namespace platform
