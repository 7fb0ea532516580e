// The fixture of image-provider tests: the real editor on the headless context, a controllable
// device, a folder for the files, and helpers that write and decode pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "iOSUtils/ImageProvider/ImageProviderDelegates.h"
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"
#include "tests/support/GLTest.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPhotoEditor.h"

namespace image_provider_test {

// A device with a chosen megapixel limit, free memory, free disk and screen scale; main-thread
// work runs at once.
class TestEnvironment : public ImageProviderEnvironment {
 public:
  float maxImageSizeInMegapixelsSupported() override { return megapixels; }
  double getAvailableMemory() override { return memoryMiB; }
  void performOnMainThread(const std::function<void()>& work, bool) override { work(); }
  uint64_t getFreeDiskspace() override { return freeDiskBytes; }
  double mainScreenScale() override { return screenScale; }
  float megapixels = 0;
  double memoryMiB = 4096;
  uint64_t freeDiskBytes = uint64_t{1} << 40;
  double screenScale = 2;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// width x height opaque pixels, smooth enough to survive JPEG nearly unchanged, distinct per place.
Picture smoothPicture(int width, int height);
// The stored picture turned upright by a rotation code (counter-clockwise quarter turns).
Picture turned(const Picture& stored, int code);
// A picture decoded by the platform image (the reference decode).
Picture decodeWithPlatformImage(const std::string& path);
int largestDifference(const Picture& a, const Picture& b);

// A JPEG of the picture; with exifOrientation > 0 it carries that EXIF orientation.
void writeJpeg(const std::string& path, const Picture& picture, int exifOrientation = 0);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The picture as JPEG bytes written by libjpeg at quality 90, progressive or baseline.
std::vector<uint8_t> encodeJpeg(const Picture& picture, bool progressive);
// The offset of the first scan's entropy-coded data (just after its SOS header); 0 without one.
size_t firstScanDataOffset(const std::vector<uint8_t>& jpeg);
// Makes the frame header state width x height (the data stays that of the picture encoded).
void setJpegFrameSize(std::vector<uint8_t>& jpeg, int width, int height);

// A PNG of rows already in the file's sample layout (colour type and depth), with optional
// palette and transparency chunk.
struct PngSpec {
  PngSpec(int width, int height, int colorType, int bitDepth, std::vector<std::vector<uint8_t>> rows = {},
          std::vector<uint8_t> palette = {}, std::vector<uint8_t> paletteAlpha = {},
          std::optional<std::vector<uint16_t>> transparentColour = std::nullopt)
      : width(width), height(height), colorType(colorType), bitDepth(bitDepth), rows(std::move(rows)),
        palette(std::move(palette)), paletteAlpha(std::move(paletteAlpha)),
        transparentColour(std::move(transparentColour)) {}
  int width = 0;
  int height = 0;
  int colorType = 0;
  int bitDepth = 8;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<uint8_t> palette;       // RGB triples
  std::vector<uint8_t> paletteAlpha;  // tRNS of a palette
  std::optional<std::vector<uint16_t>> transparentColour;  // tRNS of grey (1 value) or RGB (3)
  bool interlaced = false;
};
void writePng(const std::string& path, const PngSpec& spec);
struct TiffLayout {
  int orientation = 1;
  int tileSide = 0;  // 0: strips
  int rowsPerStrip = 64;
  bool unassociatedAlpha = false;
  int compression = 1;  // COMPRESSION_NONE
  bool separatePlanes = false;  // strips only
};
// Writes the picture's RGBA pixels as stored rows with the given orientation tag and layout.
void writeTiff(const std::string& path, const Picture& picture, const TiffLayout& layout);
// A small DNG: a 16-bit RGGB mosaic of a horizontal ramp with a brighter lower half, with colour
// matrix, as-shot neutral and white level; with a preview, a second directory holds it as one
// JPEG strip; orientation > 0 is written as the orientation tag.
void writeDng(const std::string& path, int width, int height, const Picture* preview = nullptr, int orientation = 0);

class ProviderTest : public mendora_test::GLTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The tiled image read back from its textures, or from its undo blobs when it has none.
  Picture readTiles(const ImageSplit& split);
  // The editor's picture after it took the tiled image over; the image then forgets its references,
  // as the image loader makes it do.
  Picture openInEditor(ImageSplit& split);
  std::string file(const std::string& name) const { return m_folder.file(name); }

  TestEnvironment m_environment;
  testsupport::TemporaryFolder m_folder;
  std::optional<mendora_test::TestPhotoEditor> m_editor;
};

// A saving delegate that records the progress values and the completions ("" for a success).
class RecordingSavingDelegate : public ImageProviderSavingDelegate {
 public:
  void savingImageWithProgress(int progress) override { progressValues.push_back(progress); }
  void didFinishSavingImageToLibraryWithError(const std::string* error) override {
    completions.push_back(error ? *error : "");
  }
  std::vector<int> progressValues;
  std::vector<std::string> completions;
};

// A provider test whose saves go into a library folder of its own ("Pictures/Mendora" in the test's
// folder), with the application's state folder beside it.
class LibraryProviderTest : public ProviderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The files the library folder holds, in no order; none before the first save.
  std::vector<std::filesystem::path> libraryFiles() const;
};

// Whether the text has the shape of an EXIF date and time, "YYYY:MM:DD HH:MM:SS".
bool isExifDateTime(const std::string& text);

// Writes the RGBA picture as an 8-bit RGBA PNG.
void writePicturePng(const std::string& path, const Picture& picture);

}  // namespace image_provider_test
