// The save-and-share choices, their defaults, their remembered values and what the save jobs read.
#include "Retouch/Sources/Export/ExportChoices.h"

#include <array>

#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

namespace {

// The titles the format control shows, in index order JPEG, PNG, TIFF.
constexpr std::array<const char*, ExportChoices::KFormatCount> kExportChoicesFormatNames = {"JPEG", "PNG", "TIFF"};
// What getCurrenFileFormatSave answers at the same indices; these are the strings SharePreparation
// matches.
constexpr std::array<const char*, ExportChoices::KFormatCount> kExportChoicesFileFormats = {"JPG", "PNG", "TIFF"};
constexpr std::array<const char*, ExportChoices::KSizeCount> kExportChoicesSizeKeys = {"Small", "Medium size", "Large",
                                                                                       "Original"};
// The scale factors for the four size indices, from Small at 0.25 to Original at 1.
constexpr std::array<float, ExportChoices::KSizeCount> kExportChoicesSizeFactors = {0.25f, 0.5f, 0.75f, 1.0f};
constexpr std::array<const char*, ExportChoices::KJPEGOptionCount> kExportChoicesQualityKeys = {"Medium quality", "High",
                                                                                                "Max"};
// The JPEG qualities for the three quality indices; default index 1 is 95.
constexpr std::array<int, ExportChoices::KJPEGOptionCount> kExportChoicesQualities = {70, 95, 100};

// Every lookup into the arrays above is guarded by this test.
bool exportChoicesIndexIn(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// m_format is initialised from the image kind before setSettingsFromDefaults runs, because that
// call uses it as the format's fallback.
ExportChoices::ExportChoices(const std::string& imageKind, platform::UserDefaults& defaults)
    : m_defaults(defaults), m_format(formatForImageKind(imageKind)) {
  setSettingsFromDefaults();
}

int ExportChoices::formatForImageKind(const std::string& kind) {
  if (kind == "PNG") return KFormatPNG;
  if (kind == "TIFF") return KFormatTIFF;
  return KFormatJPEG;
}

void ExportChoices::setSettingsFromDefaults() {
  // When the choices are not to be remembered, the stored indices are ignored, the kind-based
  // format and the size and quality defaults stay, and m_saveOptionsOn stays false.
  if (!m_defaults.boolForKey(KSaveNeedKey)) return;
  // The fallback is the kind-based format just set, so a PNG image keeps PNG when the stored
  // format is out of range.
  m_format.store(rememberedIndex(KSaveFormatKey, KFormatCount, m_format.load()));
  m_size.store(rememberedIndex(KSaveSizeKey, KSizeCount, KDefaultSize));
  m_jpegOption.store(rememberedIndex(KSaveJPGOptionKey, KJPEGOptionCount, KDefaultJPEGOption));
  m_saveOptionsOn = true;
}

// The screens select segments and look up size labels with these indices: one out of range would
// select nothing and read past the labels.
int ExportChoices::rememberedIndex(const char* key, int count, int fallback) const {
  // A key that was never written reads as whatever integerForKey answers for it, and that value is
  // still checked against the range.
  const int index = m_defaults.integerForKey(key);
  if (exportChoicesIndexIn(index, count)) return index;
  // For example, a stored size of 7 is logged as "outside 0 to 3", and the size falls back to 3.
  ALGOTEST_LOG_ERROR("The remembered \"%s\" is %d, outside 0 to %d; the default %d is used", key, index, count - 1,
                     fallback);
  return fallback;
}

void ExportChoices::toggleSaveOptions() {
  m_saveOptionsOn = !m_saveOptionsOn;
  // Each toggle writes all four keys, so turning remembering on immediately stores the current
  // choices.
  setDefaultSettings();
}

void ExportChoices::setDefaultSettings() {
  m_defaults.setBool(KSaveNeedKey, m_saveOptionsOn);
  // Writes the indices, not the file-format strings, so the constructor reads them back as
  // indices.
  m_defaults.setInteger(KSaveFormatKey, currentFormat());
  m_defaults.setInteger(KSaveSizeKey, currentSize());
  m_defaults.setInteger(KSaveJPGOptionKey, currentJPEGOption());
  m_defaults.synchronize();
}

std::string ExportChoices::getCurrenFileFormatSave() const {
  const int format = currentFormat();
  // The guard covers indices set through setCurrentFormat without a check.
  return exportChoicesIndexIn(format, KFormatCount) ? kExportChoicesFileFormats[format] : "";
}

float ExportChoices::getCoefForImage() const {
  const int size = currentSize();
  // For example, size index 1 gives 0.5; an index outside 0 to 3 gives 0.
  return exportChoicesIndexIn(size, KSizeCount) ? kExportChoicesSizeFactors[size] : 0.0f;
}

int ExportChoices::getExportViewIPhoneHPGQuality() const {
  const int option = currentJPEGOption();
  // An index outside 0 to 2 gives the maximum quality, 100.
  return exportChoicesIndexIn(option, KJPEGOptionCount) ? kExportChoicesQualities[option] : 100;
}

std::vector<std::string> ExportChoices::formatTitles() {
  // The format names are not localised, unlike the size and quality titles.
  return {kExportChoicesFormatNames.begin(), kExportChoicesFormatNames.end()};
}

std::vector<std::string> ExportChoices::sizeTitles() {
  std::vector<std::string> titles;
  for (const char* key : kExportChoicesSizeKeys) titles.push_back(platform::Bundle::mainBundle().localizedString(key));
  return titles;
}

std::vector<std::string> ExportChoices::jpegOptionTitles() {
  std::vector<std::string> titles;
  for (int i = 0; i < KJPEGOptionCount; ++i)
    titles.push_back(platform::Bundle::mainBundle().localizedString(kExportChoicesQualityKeys[i]) + "-" +
                     std::to_string(kExportChoicesQualities[i]));
  return titles;
}

std::vector<std::string> ExportChoices::sizeTexts(float width, float height) {
  // Both sides are truncated to whole pixels before scaling.
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  std::vector<std::string> texts;
  for (int i = 0; i < KSizeCount; ++i) {
    const float factor = kExportChoicesSizeFactors[i];
    // The last choice, Original, takes the truncated sides as they are. For example, 4000x3000
    // gives "1000x750", "2000x1500", "3000x2250" and "4000x3000".
    const int scaledWidth = i == KSizeCount - 1 ? w : static_cast<int>(w * factor);
    const int scaledHeight = i == KSizeCount - 1 ? h : static_cast<int>(h * factor);
    texts.push_back(std::to_string(scaledWidth) + "x" + std::to_string(scaledHeight));
  }
  return texts;
}
