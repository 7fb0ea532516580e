// How the screens write titles in the interface language. The localised value of the key "EN"
// names the language: "UK" and "RU" ask for the Cyrillic look (a Roboto face, upper case), every
// other value for the Latin look (a Baron Neue face, lower case).
#pragma once

#include <string>

struct LanguageLook {
  bool cyrillic = false;

  // The look of the bundle's current language.
  static LanguageLook current();
  // The look a language marker asks for.
  static LanguageLook forMarker(const std::string& marker);

  // The face a title uses: the Cyrillic face in the Cyrillic look, else the Latin one (views name
  // their Baron Neue face "Baron Neue" or "BaronNeue").
  std::string fontName(const std::string& cyrillicFont = "Roboto-Medium",
                       const std::string& latinFont = "Baron Neue") const;
  // The text in upper case in the Cyrillic look, in lower case otherwise (Unicode-aware).
  std::string titleCase(const std::string& text) const;
};

// The text with every letter in upper (or lower) case, Cyrillic included.
std::string utf8ChangeCase(const std::string& text, bool upper);
