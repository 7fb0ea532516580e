// Fonts by PostScript name, found through fontconfig, with stand-ins for the names Debian lacks.
#pragma once

#include <optional>
#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

namespace ui {

// A face and a size in points. The design's fonts are named by PostScript name ("Roboto-Light");
// the names Debian has no font for ("BaronNeue", "Raleway-Regular", "HelveticaNeue", "Arial", …)
// are drawn with an installed stand-in from a fixed table. The system font is Roboto.
class Font {
 public:
  // Null, logged once per name, when neither fontconfig nor the stand-in table knows the name.
  static std::optional<Font> fontWithName(const std::string& postScriptName, double pointSize);
  static Font systemFont(double pointSize);
  static Font boldSystemFont(double pointSize);

  // The name asked for (not the stand-in's).
  const std::string& fontName() const { return m_name; }
  double pointSize() const { return m_pointSize; }
  Font withSize(double pointSize) const { return Font(m_name, m_installedName, pointSize); }
  // The PostScript name of the installed face that draws this font.
  const std::string& installedName() const { return m_installedName; }

  // A new Pango description of the face at the size (points are cairo user units); the caller
  // frees it with pango_font_description_free.
  PangoFontDescription* createPangoDescription() const;

  // The installed face drawing a name, after the stand-in table; empty when none.
  static std::string installedFaceFor(const std::string& postScriptName);

  bool operator==(const Font& other) const = default;

 private:
  Font(std::string name, std::string installedName, double pointSize)
      : m_name(std::move(name)), m_installedName(std::move(installedName)), m_pointSize(pointSize) {}

  std::string m_name;
  std::string m_installedName;
  double m_pointSize;
};

}  // namespace ui
