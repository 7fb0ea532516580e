// How the save-and-share screens write their texts in the interface language, and their spacing.
#pragma once

#include <string>

#include "platform/ui/Font.h"

struct ExportLook {
  // The language marker of the strings table (the localised "EN").
  std::string marker;

  static ExportLook current();

  // "UK" and "RU": upper-cased titles in a Roboto face, and their own text offsets.
  bool cyrillic() const;
  // "PR" and "BR": destination titles wrap on two lines.
  bool twoLineTitles() const;
  // The title face F.
  std::string titleFontName() const;
  ui::Font titleFont(double size) const;
  // The localised text of the key, upper-cased in the Cyrillic look and lower-cased otherwise.
  std::string cased(const std::string& key) const;
  // A title's top offset in a bar: 0 in the Cyrillic look, else the Latin one.
  double topOffset(double latin) const { return cyrillic() ? 0 : latin; }

  // The spacing unit s: 20 on screens of scale above 2.9, else 10.
  static int spacing();
  // The named face, the system one when it is missing.
  static ui::Font font(const std::string& name, double size);
  static std::string localized(const std::string& key);
};
