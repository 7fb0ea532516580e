// How the help screens write their titles and buttons in the interface language.
#include "Retouch/Help/HelpLanguageStyle.h"

#include "platform/Bundle.h"

// A new look is read on every call; nothing is cached between screens.
HelpLanguageStyle HelpLanguageStyle::current() { return HelpLanguageStyle{LanguageLook::current()}; }

std::string HelpLanguageStyle::fontName(const std::string& robotoFace) const {
  return look.fontName(robotoFace, kLatinFont);
}

ui::Font HelpLanguageStyle::font(double size, const std::string& robotoFace) const {
  return helpFont(fontName(robotoFace), size);
}

// The key is localised first, and the translated text is then cased.
std::string HelpLanguageStyle::casedTitle(const std::string& key) const { return look.titleCase(helpLocalized(key)); }

std::string helpLocalized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }

ui::Font helpFont(const std::string& name, double size) {
  // fontWithName yields nothing when the face is missing, and the system face at the same size
  // takes its place.
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}
