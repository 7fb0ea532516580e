// How the screens write titles in the interface language.
#include "Retouch/Sources/Controls/LanguageLook.h"

#include <glib.h>

#include "platform/Bundle.h"

LanguageLook LanguageLook::current() { return forMarker(platform::languageMarker()); }

LanguageLook LanguageLook::forMarker(const std::string& marker) {
  // The marker yields one flag, and that flag picks both the title face in fontName and upper or
  // lower case in titleCase.
  return LanguageLook{platform::languageMarkerWantsUpperCaseTitles(marker)};
}

std::string LanguageLook::fontName(const std::string& cyrillicFont, const std::string& latinFont) const {
  return cyrillic ? cyrillicFont : latinFont;
}

std::string LanguageLook::titleCase(const std::string& text) const { return utf8ChangeCase(text, cyrillic); }

std::string utf8ChangeCase(const std::string& text, bool upper) {
  // Each glib call returns a new buffer; a length of -1 reads up to the first NUL, so an embedded
  // NUL in the std::string ends the text there.
  gchar* changed = upper ? g_utf8_strup(text.c_str(), -1) : g_utf8_strdown(text.c_str(), -1);
  std::string result(changed);
  // The bytes are copied into result before the glib buffer is freed.
  g_free(changed);
  return result;
}
