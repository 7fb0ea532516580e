// The application's bundle: resources by name and type, localised strings and the version keys.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/PropertyList.h"

namespace platform {

// A folder of resources with an "Info.plist" of information keys and one "<language>.lproj"
// folder of strings tables per language.
class Bundle {
 public:
  // The bundle of bundleFolder() in the language of the environment; one per folder, never
  // destroyed.
  static const Bundle& mainBundle();

  Bundle(std::string folder, std::string language);

  const std::string& resourcePath() const { return m_folder; }

  // The path of the resource "<name>.<type>" (just name when type is empty), or empty when the
  // bundle has no such file.
  std::string pathForResource(const std::string& name, const std::string& type) const;

  // "Info.plist" of the bundle; an empty dictionary when it is missing or damaged.
  const PropertyList& infoDictionary() const;
  // A key such as "CFBundleVersion" or "CFBundleShortVersionString"; None when absent.
  PropertyList objectForInfoDictionaryKey(const std::string& key) const;

  // The key's text in the bundle's language, from the table (default "Localizable"), falling back
  // to the English table; when neither has it, the value, or the key itself when value is empty.
  std::string localizedString(const std::string& key, const std::string& value = "",
                              const std::string& table = "") const;

 private:
  const std::map<std::string, std::string>& stringsTable(const std::string& language, const std::string& table) const;

  std::string m_folder;
  std::string m_language;
  mutable std::mutex m_mutex;
  mutable bool m_infoLoaded = false;
  mutable PropertyList m_info;
  mutable std::map<std::string, std::map<std::string, std::string>> m_tables;
};

// The two-letter language of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, then LANG, as gettext
// orders them), "en" when none names one.
std::string preferredLanguage();

// The screens' language marker: the localised value of the key "EN". "UK" and "RU" ask for
// upper-case titles; every other marker keeps them as written.
std::string languageMarker();
bool languageMarkerWantsUpperCaseTitles(const std::string& marker);

}  // namespace platform
