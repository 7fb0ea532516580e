// Looking fonts up in fontconfig by PostScript name, through the stand-in table.
#include "platform/ui/Font.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/ui/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <map>
#include <mutex>
#include <set>

namespace ui {
namespace {

constexpr const char* kSystemFace = "Roboto-Regular";
constexpr const char* kBoldSystemFace = "Roboto-Bold";

// The design's fonts that Debian does not package, and the installed faces closest to them in
// weight and width.
const std::map<std::string, std::string>& standIns() {
  static const std::map<std::string, std::string> table = {
      {"Arial", "Roboto-Regular"},
      {"ArialMT", "Roboto-Regular"},
      {"Arial-BoldMT", "Roboto-Bold"},
      {"BaronNeue", "Roboto-Black"},
      {"Baron Neue", "Roboto-Black"},
      {"HelveticaNeue", "Roboto-Regular"},
      {"HelveticaNeue-Bold", "Roboto-Bold"},
      {"HelveticaNeue-Light", "Roboto-Light"},
      {"HelveticaNeue-Medium", "Roboto-Medium"},
      {"NeoSansW1G-Medium", "Roboto-Medium"},
      {"NeoSansW1G-Regular", "Roboto-Regular"},
      {"Raleway-Regular", "Roboto-Light"},
  };
  return table;
}

// Font lookups may come from any thread (views are sometimes built off the main thread).
std::mutex g_mutex;
std::map<std::string, FcPattern*> g_patterns;  // by installed PostScript name; never freed

// The fontconfig pattern of an installed face; null when fontconfig has none of that name.
FcPattern* installedPattern(const std::string& postScriptName) {
  loadFontLibrary();
  std::lock_guard lock(g_mutex);
  auto found = g_patterns.find(postScriptName);
  if (found != g_patterns.end()) return found->second;
  FcPattern* query = FcPatternCreate();
  FcPatternAddString(query, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postScriptName.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, query, objects);
  FcPattern* pattern = nullptr;
  if (fonts && fonts->nfont > 0) {
    pattern = fonts->fonts[0];
    FcPatternReference(pattern);
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(query);
  g_patterns[postScriptName] = pattern;
  return pattern;
}

}  // namespace

std::string Font::installedFaceFor(const std::string& postScriptName) {
  if (installedPattern(postScriptName)) return postScriptName;
  auto standIn = standIns().find(postScriptName);
  if (standIn != standIns().end() && installedPattern(standIn->second)) return standIn->second;
  return {};
}

std::optional<Font> Font::fontWithName(const std::string& postScriptName, double pointSize) {
  std::string installed = installedFaceFor(postScriptName);
  if (installed.empty()) {
    static std::set<std::string> reported;
    std::lock_guard lock(g_mutex);
    if (reported.insert(postScriptName).second) {
      ALGOTEST_LOG_ERROR("No font named \"%s\" is installed or stood in for", postScriptName.c_str());
    }
    return std::nullopt;
  }
  return Font(postScriptName, std::move(installed), pointSize);
}

Font Font::systemFont(double pointSize) { return Font(kSystemFace, kSystemFace, pointSize); }

Font Font::boldSystemFont(double pointSize) { return Font(kBoldSystemFace, kBoldSystemFace, pointSize); }

PangoFontDescription* Font::createPangoDescription() const {
  FcPattern* pattern = installedPattern(m_installedName);
  PangoFontDescription* description =
      pattern ? pango_fc_font_description_from_pattern(pattern, FALSE) : pango_font_description_from_string("Sans");
  pango_font_description_set_absolute_size(description, m_pointSize * PANGO_SCALE);
  return description;
}

}  // namespace ui
