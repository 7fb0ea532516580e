// The save-and-share screens' language look and spacing.
#include "Retouch/Sources/Export/ExportLook.h"

#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/Bundle.h"
#include "iOSUtils/SysInfo/SysInfo.h"

// Built from the platform's language marker on every call and never cached, so each caller sees
// the current marker.
ExportLook ExportLook::current() { return ExportLook{platform::languageMarker()}; }

bool ExportLook::cyrillic() const { return LanguageLook::forMarker(marker).cyrillic; }

// A plain comparison of the marker: every marker other than these two gives single-line titles.
bool ExportLook::twoLineTitles() const { return marker == "PR" || marker == "BR"; }

// LanguageLook chooses between these two face names according to the marker.
std::string ExportLook::titleFontName() const {
  return LanguageLook::forMarker(marker).fontName("Roboto-Regular", "Baron Neue");
}

// Goes through font(), so a face that is not installed falls back to the system font at the same
// size.
ui::Font ExportLook::titleFont(double size) const { return font(titleFontName(), size); }

std::string ExportLook::cased(const std::string& key) const {
  return LanguageLook::forMarker(marker).titleCase(localized(key));
}

// A device scale of 3.0 gives 20; a scale of 2.0 gives 10.
int ExportLook::spacing() { return SysInfo::sharedInfo().deviceProfile().scale > 2.9 ? 20 : 10; }

ui::Font ExportLook::font(const std::string& name, double size) {
  // fontWithName yields an optional; when the face is missing, the system font at the same size
  // takes its place, so a font is always returned.
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}

std::string ExportLook::localized(const std::string& key) { return platform::Bundle::mainBundle().localizedString(key); }
