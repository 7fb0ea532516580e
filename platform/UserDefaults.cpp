// Reading and atomically replacing the user-defaults file.
#include "platform/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/AppFolders.h"

namespace platform {
namespace {

constexpr char KLastSessionIdKey[] = "LastSessionId";

bool writeAll(int descriptor, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0) return false;
    written += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

UserDefaults& UserDefaults::standardUserDefaults() {
  static UserDefaults* const defaults = new UserDefaults(configFolder() + "/defaults");
  return *defaults;
}

UserDefaults::UserDefaults(std::string filePath) : m_filePath(std::move(filePath)) { load(); }

std::optional<int> UserDefaults::integerForKey(const std::string& key) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_integers.find(key);
  if (found == m_integers.end()) return std::nullopt;
  return found->second;
}

bool UserDefaults::setInteger(const std::string& key, int value) {
  std::lock_guard lock(m_mutex);
  m_integers[key] = value;
  return save();
}

void UserDefaults::load() {
  std::ifstream file(m_filePath);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string type, key;
    int value = 0;
    // Lines of other types or damaged lines are skipped: a setting falls back to its default.
    if (fields >> type >> key >> value && type == "int") m_integers[key] = value;
  }
}

bool UserDefaults::save() const {
  std::string text;
  for (const auto& [key, value] : m_integers) text += "int " + key + " " + std::to_string(value) + "\n";
  const std::string temporary = m_filePath + ".writing";
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return false;
  const bool written = writeAll(descriptor, text) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), m_filePath.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

int lastSessionId() {
  return UserDefaults::standardUserDefaults().integerForKey(KLastSessionIdKey).value_or(-1);
}

void setLastSessionId(int id) { UserDefaults::standardUserDefaults().setInteger(KLastSessionIdKey, id); }

}  // namespace platform
