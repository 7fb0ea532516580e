// The user's choices on the save-and-share screens: format, size and JPEG quality, and whether they
// are remembered.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

// Both screens hold one. The screen changes the choices on the main thread while the editing
// screen's save and share jobs read them back through the getters on their own threads: the three
// indices are atomics. The choices are remembered in the user defaults under the "exportSave*" keys.
class ExportChoices {
 public:
  static constexpr int KFormatJPEG = 0;
  static constexpr int KFormatPNG = 1;
  static constexpr int KFormatTIFF = 2;
  static constexpr int KFormatCount = 3;
  static constexpr int KSizeCount = 4;
  static constexpr int KJPEGOptionCount = 3;
  static constexpr int KDefaultSize = 3;
  static constexpr int KDefaultJPEGOption = 1;

  static constexpr const char* KSaveNeedKey = "exportSaveNeed";
  static constexpr const char* KSaveFormatKey = "exportSaveFormat";
  static constexpr const char* KSaveSizeKey = "exportSaveSize";
  static constexpr const char* KSaveJPGOptionKey = "exportSaveJPGOption";

  // The defaults for an open image of the kind ("JPG", "PNG", "TIFF"; any other kind is taken as
  // JPEG), then the remembered choices when they are to be remembered. A remembered index outside
  // its control's range is logged and that choice keeps its default.
  ExportChoices(const std::string& imageKind, platform::UserDefaults& defaults);

  // The format index for an image kind: "PNG" 1, "TIFF" 2, "JPG" and anything else 0.
  static int formatForImageKind(const std::string& kind);

  int currentFormat() const { return m_format.load(); }
  int currentSize() const { return m_size.load(); }
  int currentJPEGOption() const { return m_jpegOption.load(); }
  // The JPEG quality section shows exactly while the format is JPEG.
  bool jpegOptionsOn() const { return currentFormat() == KFormatJPEG; }
  bool saveOptionsOn() const { return m_saveOptionsOn; }
  void setCurrentFormat(int format) { m_format.store(format); }
  void setCurrentSize(int size) { m_size.store(size); }
  void setCurrentJPEGOption(int option) { m_jpegOption.store(option); }
  // Flips whether the choices are remembered and writes the defaults at once.
  void toggleSaveOptions();

  // Any thread. "JPG", "PNG" or "TIFF"; "" for an index outside them.
  std::string getCurrenFileFormatSave() const;
  // Any thread. 0.25, 0.5, 0.75 or 1; 0 for an index outside them.
  float getCoefForImage() const;
  // Any thread. 70, 95 or 100; 100 for an index outside them (negative ones too).
  int getExportViewIPhoneHPGQuality() const;

  // Writes the four keys from the current choices and synchronises the defaults.
  void setDefaultSettings();

  // The controls' titles in index order: the literal format names, the localised size names and
  // the localised quality names with their values ("High-95").
  static std::vector<std::string> formatTitles();
  static std::vector<std::string> sizeTitles();
  static std::vector<std::string> jpegOptionTitles();
  // The picture's size at each size choice, "WIDTHxHEIGHT", from the image's size in pixels
  // (truncated to whole pixels, and each scaled side truncated again).
  static std::vector<std::string> sizeTexts(float width, float height);

 private:
  void setSettingsFromDefaults();
  // The remembered index under the key, or the fallback with a log line when it lies outside
  // 0..count-1.
  int rememberedIndex(const char* key, int count, int fallback) const;

  platform::UserDefaults& m_defaults;
  std::atomic<int> m_format;
  std::atomic<int> m_size{KDefaultSize};
  std::atomic<int> m_jpegOption{KDefaultJPEGOption};
  bool m_saveOptionsOn = false;
};
