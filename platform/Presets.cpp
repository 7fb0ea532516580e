// Choosing between the user's and the bundle's presets file.
#include "platform/Presets.h"

#include <filesystem>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"
#include "platform/PropertyListXml.h"

namespace platform {
namespace {

// Gives none when the file cannot be read or parsed, or when its top value is not a dictionary (an
// array, a string, or an empty <plist> that reads as None). The caller then falls back to the next
// source.
std::optional<PropertyList> readDictionary(const std::string& path) {
  auto presets = readPropertyListFile(path);
  if (presets && presets->kind() == PropertyList::Kind::Dictionary) return presets;
  return std::nullopt;
}

}  // namespace

// Tries the sources in order: the user's copy, then the bundle's, then a new empty dictionary. The
// result is always a dictionary, so callers can index it without checking its kind.
PropertyList readPresets(const std::string& userFolder, const Bundle& bundle) {
  const std::string userCopy = userFolder + "/" + KPresetsFileName;
  std::error_code error;
  // Taking an error_code stops a permission failure from throwing. Such a path reads as missing,
  // so the bundle's copy is used instead.
  if (std::filesystem::exists(userCopy, error)) {
    if (auto presets = readDictionary(userCopy)) return *presets;
    ALGOTEST_LOG_ERROR("Presets in %s are damaged; reading the bundle's", userCopy.c_str());
  }
  // The bundle look-up takes the base name and the extension apart, so "save.dat" is asked for as
  // "save" and "dat".
  const std::string shipped = bundle.pathForResource("save", "dat");
  if (!shipped.empty()) {
    if (auto presets = readDictionary(shipped)) return *presets;
    ALGOTEST_LOG_ERROR("Presets in %s are damaged", shipped.c_str());
  }
  return PropertyList::dictionary();
}

// Writes only the user's copy, through an atomic write with the private file mode. On failure it
// logs the path and returns false, leaving the old file as it was.
bool writePresets(const std::string& userFolder, const PropertyList& presets) {
  const std::string userCopy = userFolder + "/" + KPresetsFileName;
  // The presets carry the photo service's credentials: only the user reads them.
  if (writePropertyListFile(userCopy, presets, {.mode = KPrivateFileMode})) return true;
  ALGOTEST_LOG_ERROR("Cannot write the presets to %s", userCopy.c_str());
  return false;
}

PropertyList loadPresets() { return readPresets(dataFolder(), Bundle::mainBundle()); }

bool savePresets(const PropertyList& presets) { return writePresets(dataFolder(), presets); }

// Returns a copy made under the lock, so the caller never holds a reference into the guarded
// dictionary. A missing key comes back as None through operator[].
PropertyList PresetsDictionary::value(const std::string& key) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_presets[key];
}

// When replace() has put in a value that is not a dictionary, the first set turns it into an empty
// dictionary, and its old content is lost.
void PresetsDictionary::set(const std::string& key, PropertyList value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_presets.set(key, std::move(value));
}

// The copy shares storage with m_presets until either side changes. The first set after this call
// copies the storage, so the caller's snapshot stays as it was.
PropertyList PresetsDictionary::dictionary() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_presets;
}

void PresetsDictionary::replace(PropertyList presets) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_presets = std::move(presets);
}

}  // namespace platform

platform::PresetsDictionary g_presets;
