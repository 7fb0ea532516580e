// How the help screens write their titles and buttons in the interface language.
#pragma once

#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/ui/Font.h"

#include <string>

// The localised value of "EN" chooses the style: "UK" and "RU" show titles upper-cased in a Roboto
// face, every other language lower-cased in "BaronNeue", 2 points lower in their bars. Asked again
// each time a view is built, so a change of language shows on the next screen.
struct HelpLanguageStyle {
  static constexpr const char* kLatinFont = "BaronNeue";
  static constexpr double kLatinTitleInset = 2;

  LanguageLook look;

  static HelpLanguageStyle current();

  // The title face: the given Roboto face in the upper-case languages, else "BaronNeue".
  std::string fontName(const std::string& robotoFace = "Roboto-Regular") const;
  ui::Font font(double size, const std::string& robotoFace = "Roboto-Regular") const;
  // The localised text of the key, cased for a title.
  std::string casedTitle(const std::string& key) const;
  // How far a title sits below its place in a bar: kLatinTitleInset in the lower-case languages.
  double titleInset() const { return look.cyrillic ? 0 : kLatinTitleInset; }
};

// The key's text in the interface language (the key itself when no table has it).
std::string helpLocalized(const std::string& key);
// The named face at the size, the system face when the face is not installed.
ui::Font helpFont(const std::string& name, double size);
