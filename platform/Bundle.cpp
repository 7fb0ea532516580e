// Resource look-up, information keys and strings tables of the bundle.
#include "platform/Bundle.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "algotest/algotest/algotest_log.h"
#include "platform/AppFolders.h"
#include "platform/AtomicFile.h"
#include "platform/PropertyListXml.h"
#include "platform/StringsTable.h"

namespace platform {
namespace {

constexpr char KDefaultTable[] = "Localizable";
constexpr char KFallbackLanguage[] = "en";

}  // namespace

// One bundle is cached per folder and language pair, so a changed environment yields a new bundle
// while repeated calls reuse the same one. The map is never freed, so returned references stay
// valid to the end of the process. The lock guards only the map; folder and language are read
// before it is taken.
const Bundle& Bundle::mainBundle() {
  static std::mutex mutex;
  static auto* const bundles = new std::map<std::string, std::unique_ptr<Bundle>>();
  const std::string folder = bundleFolder();
  const std::string language = preferredLanguage();
  std::lock_guard lock(mutex);
  std::unique_ptr<Bundle>& bundle = (*bundles)[folder + "\n" + language];
  // Bundles are held by pointer, so references handed out earlier survive later insertions.
  if (!bundle) bundle = std::make_unique<Bundle>(folder, language);
  return *bundle;
}

Bundle::Bundle(std::string folder, std::string language) : m_folder(std::move(folder)), m_language(std::move(language)) {}

std::string Bundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return {};
  const std::string path = m_folder + "/" + (type.empty() ? name : name + "." + type);
  std::error_code error;
  // The error_code overload does not throw: an unreadable path counts as absent.
  return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

const PropertyList& Bundle::infoDictionary() const {
  std::lock_guard lock(m_mutex);
  // The flag is set before reading, so a missing or damaged file is read once and not retried on
  // later calls.
  if (!m_infoLoaded) {
    m_infoLoaded = true;
    const auto info = readPropertyListFile(m_folder + "/Info.plist");
    // A plist whose root is not a dictionary is also replaced by an empty dictionary.
    m_info = info && info->kind() == PropertyList::Kind::Dictionary ? *info : PropertyList::dictionary();
  }
  return m_info;
}

PropertyList Bundle::objectForInfoDictionaryKey(const std::string& key) const { return infoDictionary()[key]; }

// The caller must hold m_mutex. Tables are cached under names such as
// "de.lproj/Localizable.strings", and a missing file caches an empty map, so each file is read at
// most once.
const std::map<std::string, std::string>& Bundle::stringsTable(const std::string& language,
                                                                const std::string& table) const {
  const std::string fileName = language + ".lproj/" + table + ".strings";
  const auto found = m_tables.find(fileName);
  if (found != m_tables.end()) return found->second;
  const auto text = readWholeFile(m_folder + "/" + fileName);
  // Returns a reference into the map; std::map keeps references valid when other tables are
  // inserted.
  return m_tables[fileName] = text ? parseStringsTable(*text, fileName) : std::map<std::string, std::string>();
}

std::string Bundle::localizedString(const std::string& key, const std::string& value, const std::string& table) const {
  const std::string tableName = table.empty() ? KDefaultTable : table;
  std::lock_guard lock(m_mutex);
  // With language "de" and a key absent from the German table, the English table answers. When the
  // language is already "en", the second pass only hits the cache.
  for (const std::string& language : {m_language, std::string(KFallbackLanguage)}) {
    const auto& pairs = stringsTable(language, tableName);
    if (const auto found = pairs.find(key); found != pairs.end()) return found->second;
  }
  return value.empty() ? key : value;
}

std::string preferredLanguage() {
  // "de_DE.UTF-8" yields "de". "C" fails the length test, and "POSIX" fails at its third letter,
  // so the next variable is tried.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || std::strlen(value) < 2 || !std::isalpha(static_cast<unsigned char>(value[0])) ||
        !std::isalpha(static_cast<unsigned char>(value[1]))) {
      continue;
    }
    // "C" and "POSIX" name no language; a two-letter code is followed by "_", ".", ":" or nothing.
    if (value[2] != '\0' && value[2] != '_' && value[2] != '.' && value[2] != ':' && value[2] != '@') continue;
    // Lower-cased, so "EN_US" gives "en".
    return {static_cast<char>(std::tolower(value[0])), static_cast<char>(std::tolower(value[1]))};
  }
  return KFallbackLanguage;
}

std::string languageMarker() { return Bundle::mainBundle().localizedString("EN"); }

// An exact, case-sensitive comparison.
bool languageMarkerWantsUpperCaseTitles(const std::string& marker) { return marker == "UK" || marker == "RU"; }

}  // namespace platform
