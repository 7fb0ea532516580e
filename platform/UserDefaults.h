// The user's persistent settings: typed values by key in a small file in the settings folder.
#pragma once

#include <mutex>
#include <string>

#include "platform/PropertyList.h"

namespace platform {

// Typed values by key, kept in memory and written to a property-list file on every change. The
// file is replaced atomically, so a crash leaves either the old or the new settings, and only the
// user may read it (0600, whatever mode it had), as it holds secrets. Safe to use
// from any thread.
//
// Reads cross kinds as the platform's number objects do (a non-zero integer reads as true, a
// boolean as 0 or 1, a real truncates); only absence reads as false, 0 or empty, so a setting that
// must tell "never set" from "set to NO" asks hasValue.
class UserDefaults {
 public:
  // The process-wide store over "defaults" in configFolder(); never destroyed.
  static UserDefaults& standardUserDefaults();

  // Reads the file when it exists. A file in the older form of "int <key> <value>" lines is
  // read as well and rewritten in the property-list form with the next change.
  explicit UserDefaults(std::string filePath);

  bool hasValue(const std::string& key) const;
  // The stored value; None when absent.
  PropertyList objectForKey(const std::string& key) const;
  bool boolForKey(const std::string& key) const;
  int integerForKey(const std::string& key) const;
  float floatForKey(const std::string& key) const;
  double doubleForKey(const std::string& key) const;
  // Empty unless the value is a string (or, for the others, of their kind).
  std::string stringForKey(const std::string& key) const;
  PropertyList::Array arrayForKey(const std::string& key) const;
  PropertyList::Dictionary dictionaryForKey(const std::string& key) const;
  PropertyList::Data dataForKey(const std::string& key) const;

  // Each setter stores the value and writes the file; false when the file could not be written
  // (the value is kept in memory and written with the next change or synchronize).
  bool setBool(const std::string& key, bool value);
  bool setInteger(const std::string& key, int value);
  bool setFloat(const std::string& key, float value);
  bool setDouble(const std::string& key, double value);
  bool setObject(const std::string& key, PropertyList value);
  bool removeObject(const std::string& key);
  // Writes the file if an earlier write failed; true when the file holds every value.
  bool synchronize();

  // While a batch lives, changes stay in memory; the file is written once when the last batch
  // ends (setters answer true meanwhile).
  class Batch {
   public:
    explicit Batch(UserDefaults& defaults);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    UserDefaults& m_defaults;
  };

 private:
  void load();
  bool save();

  std::string m_filePath;
  mutable std::mutex m_mutex;
  PropertyList m_values = PropertyList::dictionary();
  bool m_unsaved = false;
  int m_openBatches = 0;
};

// The id of the session to restore at the next launch ("LastSessionId"), -1 when none was set:
// the one reader and writer of the key, for the program's settings and the session store alike.
int lastSessionId(const UserDefaults& defaults = UserDefaults::standardUserDefaults());
bool setLastSessionId(int id, UserDefaults& defaults = UserDefaults::standardUserDefaults());

}  // namespace platform
