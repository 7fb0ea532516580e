// The user's persistent settings: a small typed key-value file in the settings folder.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// Typed values by key, kept in memory and written to "defaults" in the settings folder. The file
// holds one "int <key> <value>" line per value and is replaced atomically on every change, so a
// crash leaves either the old or the new settings. Safe to use from any thread.
class UserDefaults {
 public:
  // The process-wide store over configFolder(); never destroyed.
  static UserDefaults& standardUserDefaults();

  explicit UserDefaults(std::string filePath);

  std::optional<int> integerForKey(const std::string& key) const;
  // Stores the value and writes the file; false when the file could not be written (the value
  // is kept in memory and written with the next change).
  bool setInteger(const std::string& key, int value);

 private:
  void load();
  bool save() const;

  std::string m_filePath;
  mutable std::mutex m_mutex;
  std::map<std::string, int> m_integers;
};

// The id of the session to restore at the next launch ("LastSessionId"), -1 when none was set.
int lastSessionId();
void setLastSessionId(int id);

}  // namespace platform
