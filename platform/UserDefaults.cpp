// Reading, migrating and atomically replacing the user-defaults file.
#include "platform/UserDefaults.h"

#include <cstdio>
#include <sstream>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/PropertyListXml.h"

namespace platform {
namespace {

constexpr char KLastSessionIdKey[] = "LastSessionId";

// The first form of the file: "int <key> <value>" lines. Damaged lines and lines of other types
// are skipped, so such a setting falls back to its default.
PropertyList readIntegerLines(const std::string& text) {
  // A line is kept only when all three fields parse and the type is exactly "int": "int Volume 7"
  // stores Volume as 7, while "int Volume seven", "float Ratio 0.5" or an integer past the range
  // of int fails extraction and is skipped.
  PropertyList values = PropertyList::dictionary();
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string type, key;
    int value = 0;
    if (fields >> type >> key >> value && type == "int") values.set(key, PropertyList::integer(value));
  }
  return values;
}

// Tells the two forms apart by the first non-blank character, since XML opens with '<' and the
// older lines open with a type word; empty or all-blank text counts as the older form and yields
// an empty dictionary.
bool isPropertyList(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  return start != std::string::npos && text[start] == '<';
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
  // Allocated once and never deleted, so no exit-time destructor runs for it; the local static's
  // initialization is thread-safe.
  static UserDefaults* const defaults = new UserDefaults(configFolder() + "/defaults");
  return *defaults;
}

// load runs without the mutex because no other thread can reach the object before construction
// ends.
UserDefaults::UserDefaults(std::string filePath) : m_filePath(std::move(filePath)) { load(); }

void UserDefaults::load() {
  const auto text = readWholeFile(m_filePath);
  // A missing or unreadable file leaves the empty dictionary from the member initializer.
  if (!text) return;
  if (!isPropertyList(*text)) {
    // m_unsaved stays false, so the file keeps the older form until some change triggers a save.
    m_values = readIntegerLines(*text);
    return;
  }
  const auto values = readPropertyListXml(*text);
  // A parsed property list whose root is not a dictionary is handled as damaged, the same as text
  // that does not parse.
  if (values && values->kind() == PropertyList::Kind::Dictionary) {
    m_values = *values;
  } else {
    // Starting empty beats refusing to start; the damaged file is kept beside the new one.
    ALGOTEST_LOG_ERROR("User defaults in %s are damaged; starting with none (the file is kept as %s.damaged)",
                       m_filePath.c_str(), m_filePath.c_str());
    std::rename(m_filePath.c_str(), (m_filePath + ".damaged").c_str());
  }
}

bool UserDefaults::save() {
  // Callers hold m_mutex here (setters, synchronize, the Batch destructor), so save takes no lock
  // of its own; inside a batch it only marks the change, which is why setters answer true while
  // batched.
  if (m_openBatches > 0) {
    m_unsaved = true;
    return true;
  }
  // The sharing back-ends' keys and pass phrases are among the values: only the user reads them.
  m_unsaved = !writePropertyListFile(m_filePath, m_values, {.mode = KPrivateFileMode});
  return !m_unsaved;
}

UserDefaults::Batch::Batch(UserDefaults& defaults) : m_defaults(defaults) {
  std::lock_guard lock(m_defaults.m_mutex);
  // A count rather than a flag lets batches nest: only the end of the outermost one writes.
  ++m_defaults.m_openBatches;
}

UserDefaults::Batch::~Batch() {
  std::lock_guard lock(m_defaults.m_mutex);
  // The write happens only when something changed during the batches; its result is dropped here,
  // but a failure leaves m_unsaved set for synchronize.
  if (--m_defaults.m_openBatches == 0 && m_defaults.m_unsaved) m_defaults.save();
}

bool UserDefaults::hasValue(const std::string& key) const {
  std::lock_guard lock(m_mutex);
  return m_values.contains(key);
}

PropertyList UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(m_mutex);
  // Returned by value, so the caller's copy stays usable after the lock is released and other
  // threads change the store.
  return m_values[key];
}

// Each typed reader takes one locked copy through objectForKey and converts it outside the lock.
bool UserDefaults::boolForKey(const std::string& key) const { return objectForKey(key).boolValue(); }
int UserDefaults::integerForKey(const std::string& key) const { return objectForKey(key).intValue(); }
float UserDefaults::floatForKey(const std::string& key) const {
  return static_cast<float>(objectForKey(key).doubleValue());
}
double UserDefaults::doubleForKey(const std::string& key) const { return objectForKey(key).doubleValue(); }
std::string UserDefaults::stringForKey(const std::string& key) const { return objectForKey(key).stringValue(); }
PropertyList::Array UserDefaults::arrayForKey(const std::string& key) const { return objectForKey(key).arrayValue(); }
PropertyList::Dictionary UserDefaults::dictionaryForKey(const std::string& key) const {
  return objectForKey(key).dictionaryValue();
}
PropertyList::Data UserDefaults::dataForKey(const std::string& key) const { return objectForKey(key).dataValue(); }

bool UserDefaults::setBool(const std::string& key, bool value) { return setObject(key, PropertyList::boolean(value)); }
bool UserDefaults::setInteger(const std::string& key, int value) { return setObject(key, PropertyList::integer(value)); }
bool UserDefaults::setFloat(const std::string& key, float value) { return setObject(key, PropertyList::real(value)); }
bool UserDefaults::setDouble(const std::string& key, double value) { return setObject(key, PropertyList::real(value)); }

bool UserDefaults::setObject(const std::string& key, PropertyList value) {
  // Checked before locking because removeObject takes the same non-recursive mutex itself; storing
  // None as removal keeps hasValue false for it.
  if (value.isNone()) return removeObject(key);
  std::lock_guard lock(m_mutex);
  m_values.set(key, std::move(value));
  return save();
}

bool UserDefaults::removeObject(const std::string& key) {
  std::lock_guard lock(m_mutex);
  m_values.remove(key);
  return save();
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(m_mutex);
  // Inside a batch nothing is written: pending changes answer false, no pending changes answer
  // true.
  return m_unsaved && m_openBatches == 0 ? save() : !m_unsaved;
}

int lastSessionId(const UserDefaults& defaults) {
  const PropertyList id = defaults.objectForKey(KLastSessionIdKey);
  // Only absence maps to -1, so a stored 0 stays 0, which integerForKey alone could not tell from
  // an unset key.
  return id.isNone() ? -1 : id.intValue();
}

bool setLastSessionId(int id, UserDefaults& defaults) { return defaults.setInteger(KLastSessionIdKey, id); }

}  // namespace platform
