// Opening files through the provider chain into the editor's tiles: orientations, sizes, colour
// types, fallbacks, damaged files and refusals.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "ImageProviderTestApi.h"
#include "ProviderTest.h"
#include "algotest/algotest/ImageResizer.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"

namespace image_provider_test {
namespace {

// Image folders read from disk at run time; directory_iterator throws if one is absent, failing
// the test that walks it.
const std::string KGoStandardImages = "/usr/share/go-1.19/src/image/testdata/";
const std::string KGoPngs = "/usr/share/go-1.19/src/image/png/testdata/";

class Opening : public ProviderTest {
 protected:
  // The provider the factory picks for the file, asked for its opening size and split.
  std::unique_ptr<ImageProvider> open(const std::string& path, int& result) {
    // The factory chooses the provider type from the file; tests check which one it chose with
    // dynamic_cast.
    std::unique_ptr<ImageProvider> provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(path));
    // -2 marks that no provider was made, apart from splitImage's 0 and -1.
    result = -2;
    if (!provider) return nullptr;
    provider->optimizeForMemory();
    result = provider->splitImage();
    return provider;
  }
};

TEST_F(Opening, JpegOpensUprightForEveryExifOrientationWithoutMirroring) {
  // Three tile columns and two tile rows: every seam and edge of the grid is crossed. A picture
  // of fewer rows than a band is loaded from a band of its own height.
  for (const auto& [width, height, tiles] : {std::tuple{1100, 600, 6}, {1100, 100, 3}}) {
  const Picture stored = smoothPicture(width, height);
  // Mirrored orientations open as their rotation: 2 as 1, 4 as 3, 5 as 6 and 7 as 8.
  for (const auto& [exif, code] : {std::pair{1, 0}, {2, 0}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 1}, {8, 1}}) {
    SCOPED_TRACE("EXIF orientation " + std::to_string(exif) + ", height " + std::to_string(height));
    const std::string path = file("photo" + std::to_string(exif) + "x" + std::to_string(height) + ".jpg");
    writeJpeg(path, stored, exif);
    const Picture reference = turned(decodeWithPlatformImage(path), code);
    int result = 0;
    auto provider = open(path, result);
    // A JPEG with an orientation must reach the streamed JPEG provider, not a fallback.
    ASSERT_TRUE(dynamic_cast<JPGImageProvider*>(provider.get()));
    ASSERT_EQ(result, 0);
    // The original size reported is the upright one, equal to the turned reference.
    EXPECT_EQ(provider->originalSize(), (ImageSize{double(reference.width), double(reference.height)}));
    EXPECT_EQ(provider->imageSplit()->num_w * provider->imageSplit()->num_h, tiles);
    // Pixels must match exactly after opening in the editor, so every tile seam counts.
    EXPECT_EQ(largestDifference(openInEditor(*provider->imageSplit()), reference), 0);
  }
  }
}

// A small photo padded with zeros to a large file: once it is split, the provider holds none of the
// file's bytes, neither kept nor in its decoder's hands.
TEST_F(Opening, APaddedJpegHoldsNoneOfItsFileOnceSplit) {
  const std::string path = file("padded.jpg");
  writeJpeg(path, smoothPicture(256, 192));
  // Grows the file to 32 MiB; the added bytes are zeros after the picture's end.
  std::filesystem::resize_file(path, uintmax_t{32} << 20);
  int result = 0;
  const auto provider = open(path, result);
  ASSERT_TRUE(dynamic_cast<JPGImageProvider*>(provider.get()));
  ASSERT_EQ(result, 0);
  // The padding changes neither the size chosen nor the outcome of the split.
  EXPECT_EQ(provider->selectedSize(), (ImageSize{256, 192}));
  EXPECT_EQ(ImageProviderTestApi::heldSourceBytes(*provider), 0u);
}

TEST_F(Opening, MegapixelLimitOpensAtTheReducedSize) {
  // Limits opening to 0.3 megapixels in this test's environment.
  m_environment.megapixels = 0.3f;
  const Picture stored = smoothPicture(1100, 600);
  // Orientation 6 checks the reduction in its turned form too.
  for (const auto& [exif, code] : {std::pair{1, 0}, {6, 3}}) {
    SCOPED_TRACE("EXIF orientation " + std::to_string(exif));
    const std::string path = file("large" + std::to_string(exif) + ".jpg");
    writeJpeg(path, stored, exif);
    int result = 0;
    auto provider = open(path, result);
    ASSERT_EQ(result, 0);
    // The limit must force a reduced opening in both orientations.
    ASSERT_TRUE(provider->needToOptimizeForOpening());
    // 1100 x 600 at 0.3 megapixels is 742 x 404; turned, 405 x 742.
    const ImageSize expected = exif == 1 ? ImageSize{742, 404} : ImageSize{405, 742};
    EXPECT_EQ(provider->selectedSize(), expected);
    const Picture decoded = decodeWithPlatformImage(path);
    // The reference is reduced in the stored orientation and then turned, so the 405 x 742
    // expected for orientation 6 comes from a 742 x 405 copy.
    Picture reduced{exif == 1 ? 742 : 742, exif == 1 ? 404 : 405, {}};
    reduced.rgba.resize(static_cast<size_t>(reduced.width) * reduced.height * 4);
    ImageResizer(decoded.width, decoded.height, reduced.width, reduced.height)
        .resize(decoded.rgba.data(), reduced.rgba.data(), 0);
    // A difference of up to 1 allows rounding between the two reductions.
    EXPECT_LE(largestDifference(readTiles(*provider->imageSplit()), turned(reduced, code)), 1);
  }
}

TEST_F(Opening, CmykJpegOpensAsInkTimesBlack) {
  const std::string path = file("cmyk.jpg");
  std::ifstream source(KGoStandardImages + "video-001.cmyk.jpeg", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
  // An EXIF block gives the file the signature of the streamed provider.
  writeFile(path, ImageMetaData::addMetaData(platform::PropertyList::dictionary(), bytes));
  int result = 0;
  auto provider = open(path, result);
  // Must be the streamed provider, so its CMYK conversion is the one measured.
  ASSERT_TRUE(dynamic_cast<JPGImageProvider*>(provider.get()));
  ASSERT_EQ(result, 0);
  // The reference is another decoder's output of the same file (the Go project's test image); IDCT
  // and upsampling differ a little, a wrong ink formula by far more.
  EXPECT_LE(largestDifference(readTiles(*provider->imageSplit()),
                              decodeWithPlatformImage(KGoStandardImages + "video-001.cmyk.png")),
            12);
}

struct PngCase {
  const char* name;
  PngSpec spec;
  // mix mixes transparent pixels with black; fixHalf makes partly transparent pixels opaque, as
  // the cases below show.
  bool mix, fixHalf;
  std::vector<uint8_t> expected;  // RGBA of every pixel, row by row
};

TEST_F(Opening, PngColourTypesAndAlphaRules) {
  // Worked from the cases: palette entry 0 (200, 100, 50) at alpha 128 mixes to 200*128/255,
  // 100*128/255 and 50*128/255, giving 100, 50, 25, while entry 1 at 255 stays. A transparent grey
  // value or RGB colour becomes black, and 16-bit samples keep their high byte. With fixHalf
  // alone, alpha 1 and 254 become 255, alpha 0 stays and no colour changes.
  const std::vector<PngCase> cases = {
      {"1-bit grey opens as opaque grey", {3, 1, PNG_COLOR_TYPE_GRAY, 1, {{0b01100000}}}, true, false,
       {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
      {"16-bit RGB opens as 8-bit opaque", {1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFE, 0x01}}},
       true, false, {0x12, 0xAB, 0xFE, 255}},
      {"palette with transparency mixes with black",
       {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}}, {200, 100, 50, 10, 20, 30}, {128, 255}}, true, false,
       {100, 50, 25, 255, 10, 20, 30, 255}},
      {"grey with a transparent value", {2, 1, PNG_COLOR_TYPE_GRAY, 8, {{7, 90}}, {}, {}, std::vector<uint16_t>{7}},
       true, false, {0, 0, 0, 255, 90, 90, 90, 255}},
      {"RGB with a transparent colour",
       {2, 1, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 40, 50, 60}}, {}, {}, std::vector<uint16_t>{10, 20, 30}}, true,
       false, {0, 0, 0, 255, 40, 50, 60, 255}},
      {"half transparency made opaque, colours kept",
       {3, 1, PNG_COLOR_TYPE_RGBA, 8, {{9, 8, 7, 0, 9, 8, 7, 1, 9, 8, 7, 254}}}, false, true,
       {9, 8, 7, 0, 9, 8, 7, 255, 9, 8, 7, 255}},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file(std::string(c.name) + ".png");
    writePng(path, c.spec);
    PNGImageProvider provider(FileInfo::forFile(path));
    provider.setShouldMixAlphaWithBlack(c.mix);
    provider.setShouldFixHalfTransparentPixels(c.fixHalf);
    // Memory optimisation applied before splitImage, as open() does for factory providers.
    provider.optimizeForMemory();
    ASSERT_EQ(provider.splitImage(), 0);
    // readTiles gives the split's pixels row by row as RGBA, compared byte for byte.
    EXPECT_EQ(readTiles(*provider.imageSplit()).rgba, c.expected);
  }
}

TEST_F(Opening, InterlacedPngOpensThroughTheSystemImage) {
  PngSpec spec{600, 520, PNG_COLOR_TYPE_RGB, 8, {}};
  const Picture picture = smoothPicture(spec.width, spec.height);
  for (int y = 0; y < spec.height; ++y) {
    std::vector<uint8_t> row;
    // Only the first three bytes of each RGBA pixel go into the RGB row.
    for (int x = 0; x < spec.width; ++x) row.insert(row.end(), &picture.rgba[(y * spec.width + x) * 4], &picture.rgba[(y * spec.width + x) * 4 + 3]);
    spec.rows.push_back(row);
  }
  writePng(file("plain.png"), spec);
  // The same rows written interlaced, so both files hold the same pixels.
  spec.interlaced = true;
  writePng(file("interlaced.png"), spec);
  int result = 0;
  auto provider = open(file("interlaced.png"), result);
  auto* png = dynamic_cast<PNGImageProvider*>(provider.get());
  ASSERT_TRUE(png);
  // Opening succeeds through the system image even though the provider records the interlacing in
  // its error string.
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(png->isInterlaced());
  EXPECT_EQ(png->errorString(), "Interlaced PNG images are not supported");
  EXPECT_EQ(readTiles(*provider->imageSplit()).rgba, picture.rgba);
  auto plain = open(file("plain.png"), result);
  EXPECT_EQ(result, 0);
  // The plain file, opened in the editor, gives the same pixels, so both paths agree.
  EXPECT_EQ(openInEditor(*plain->imageSplit()).rgba, picture.rgba);
}

TEST_F(Opening, PngDamagedWhileRowsAreDecodedStopsReleasesAndFails) {
  // Tall enough for three bands; the compressed data is broken in its middle.
  PngSpec spec{700, 1400, PNG_COLOR_TYPE_RGB, 8, {}};
  for (int y = 0; y < spec.height; ++y) {
    std::vector<uint8_t> row(spec.width * 3);
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * 7 + y * 13) % 251);
    spec.rows.push_back(row);
  }
  const std::string path = file("broken.png");
  writePng(path, spec);
  std::fstream bytes(path, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekg(0, std::ios::end);
  const std::streamoff size = bytes.tellg();
  // Overwrites 64 bytes at the file's middle: 16 set bytes, then 48 zeros from the array's
  // zero-initialised rest.
  bytes.seekp(size / 2);
  const char garbage[64] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  bytes.write(garbage, sizeof garbage);
  bytes.close();

  int result = 0;
  auto provider = open(path, result);
  ASSERT_TRUE(dynamic_cast<PNGImageProvider*>(provider.get()));
  // -1 is splitImage's failure result, as in the other damaged-file tests.
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(provider->errorString().empty());
  EXPECT_EQ(provider->imageSplit()->num_w, 0);
  // The tiles of the bands decoded before the damage gave their textures and blobs back.
  EXPECT_EQ(m_editor->editor.getTextureCount(), 0);
  EXPECT_EQ(m_editor->store.blobs.size(), 0u);
}

TEST_F(Opening, DamagedAndForeignFilesNeverCrash) {
  std::vector<std::string> paths;
  for (const std::string& folder : {KGoPngs, KGoPngs + "pngsuite/", KGoStandardImages,
                                   std::string("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples/"),
                                   std::string("/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/corrupt/")}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().string();
      if (entry.is_regular_file() && name.find(".sng") == std::string::npos) paths.push_back(name);
    }
  }
  // More than 80 files shows the folders were really found and read.
  ASSERT_GT(paths.size(), 80u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    int result = 0;
    auto provider = open(path, result);
    // A file the factory will not take at all is allowed; only a crash would fail here.
    if (!provider) continue;
    if (result == 0) {
      // An opened file's split must hold as many pixels as getImageSize reports; the product is
      // compared so a turned size also matches.
      const auto size = ImageProvider::getImageSize(path);
      EXPECT_EQ(provider->imageSplit()->image_width * provider->imageSplit()->image_height,
                static_cast<int>(size.width * size.height));
    } else {
      // A refusal must be clean: result -1, a message, and no tiles left in the split.
      EXPECT_EQ(result, -1);
      EXPECT_FALSE(provider->errorString().empty());
      EXPECT_EQ(provider->imageSplit()->num_w, 0);
    }
  }
  // These two must fail outright rather than open anyway.
  for (const char* name : {"invalid-crc32.png", "invalid-zlib.png"}) {
    int result = 0;
    open(KGoPngs + name, result);
    EXPECT_EQ(result, -1) << name;
  }
}

TEST_F(Opening, HeaderStatingAHugeSizeIsRefusedBeforeDecoding) {
  // A valid 1 x 1 PNG whose header, checksum included, states 1,000,000 x 1,000,000 pixels: only
  // the size can refuse it.
  const std::string path = file("huge.png");
  writePng(path, PngSpec{1, 1, PNG_COLOR_TYPE_GRAY, 8, {{0}}});
  std::ifstream input(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  input.close();
  // Width and height of the header chunk lie at bytes 16 and 20, after the 8-byte signature and
  // the chunk's length and type; both get the same 4-byte big-endian value.
  const uint8_t side[4] = {0x00, 0x0F, 0x42, 0x40};
  std::copy_n(side, 4, &bytes[16]);
  std::copy_n(side, 4, &bytes[20]);
  // The header chunk's checksum covers its type and 13 data bytes, 17 bytes from offset 12, and is
  // stored big-endian at 29, so the file still passes its checksum.
  const uLong checksum = crc32(0, &bytes[12], 17);
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(checksum >> (24 - 8 * i));
  writeFile(path, bytes);
  // The size is refused with both limit settings, so the refusal does not hang on the megapixel
  // limit.
  for (const float megapixels : {0.0f, 12.0f}) {
    SCOPED_TRACE(megapixels);
    m_environment.megapixels = megapixels;
    int result = 0;
    auto provider = open(path, result);
    ASSERT_TRUE(provider);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(provider->errorString(), ImageProvider::KImageTooLargeText);
  }
}

// The PNG's bytes with a chunk (length, type, data, checksum) put right after its header chunk.
std::vector<uint8_t> withChunkAfterHeader(const std::vector<uint8_t>& png, const std::string& type,
                                          uint32_t statedLength, const std::vector<uint8_t>& data) {
  // The 8-byte signature plus the 25-byte header chunk (4 length, 4 type, 13 data, 4 checksum).
  constexpr size_t KHeaderEnd = 33;
  std::vector<uint8_t> result;
  auto appendWord = [&result](uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) result.push_back(static_cast<uint8_t>(word >> shift));
  };
  for (size_t i = 0; i < KHeaderEnd; ++i) result.push_back(png[i]);
  // The stated length is written as given, whatever the size of data, so a chunk can claim more
  // than it holds.
  appendWord(statedLength);
  for (const char c : type) result.push_back(static_cast<uint8_t>(c));
  for (const uint8_t byte : data) result.push_back(byte);
  // The checksum covers type and data, starting right after the length word.
  appendWord(static_cast<uint32_t>(crc32(0, &result[KHeaderEnd + 4], static_cast<uInt>(4 + data.size()))));
  // The rest of the original file follows unchanged.
  for (size_t i = KHeaderEnd; i < png.size(); ++i) result.push_back(png[i]);
  return result;
}

TEST_F(Opening, PngChunksAreReadWithinLimits) {
  const std::string plain = file("plain.png");
  writePng(plain, PngSpec{2, 1, PNG_COLOR_TYPE_GRAY, 8, {{10, 200}}});
  std::ifstream input(plain, std::ios::binary);
  const std::vector<uint8_t> png((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
  // A text chunk stating 2 GiB in a file of a few dozen bytes fails as damage, allocating nothing.
  std::vector<uint8_t> damaged = withChunkAfterHeader(png, "tEXt", 0x7ffffff0u, {'C', 'o', 'm', 'm', 'e', 'n', 't', 0});
  // Cut to the header, the new chunk's length and type (8 bytes), its 8 data bytes and checksum:
  // the file ends inside the chunk that claims 2 GiB.
  damaged.resize(33 + 20);
  writeFile(file("damaged.png"), damaged);
  int result = 0;
  auto provider = open(file("damaged.png"), result);
  ASSERT_TRUE(dynamic_cast<PNGImageProvider*>(provider.get()));
  EXPECT_EQ(result, -1);
  EXPECT_FALSE(provider->errorString().empty());
  // A real text chunk larger than any chunk the reader keeps is skipped, and the picture opens.
  std::vector<uint8_t> text(3 << 20, 'x');
  // The keyword Comment with its NUL, 8 bytes, heads the text.
  std::copy_n("Comment", 8, text.begin());
  writeFile(file("text.png"), withChunkAfterHeader(png, "tEXt", static_cast<uint32_t>(text.size()), text));
  provider = open(file("text.png"), result);
  ASSERT_EQ(result, 0);
  // Grey 10 and 200 open as opaque RGBA.
  EXPECT_EQ(readTiles(*provider->imageSplit()).rgba, (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));
}

TEST_F(Opening, TruncatedJpegOpensWhatWasDecodedButNotAFileWithoutPictureData) {
  const Picture picture = smoothPicture(600, 520);
  // Baseline and progressive encodings are cut at the same points relative to their scan data.
  for (const bool progressive : {false, true}) {
    const std::vector<uint8_t> whole = encodeJpeg(picture, progressive);
    // Cuts are measured from where the first scan's data starts.
    const size_t dataStart = firstScanDataOffset(whole);
    ASSERT_GT(dataStart, 0u);
    struct Cut {
      const char* name;
      size_t length;
      bool opens;
    };
    for (const Cut& cut : {Cut{"header only", dataStart, false}, Cut{"a few bytes of data", dataStart + 8, false},
                           Cut{"three quarters", whole.size() * 3 / 4, true}}) {
      SCOPED_TRACE(std::string(progressive ? "progressive, " : "baseline, ") + cut.name);
      const std::string path = file(std::string(progressive ? "p" : "b") + std::to_string(cut.length) + ".jpg");
      // An EXIF block gives the file the signature of the streamed provider.
      writeFile(path, ImageMetaData::addMetaData(platform::PropertyList::dictionary(),
                                                 std::vector<uint8_t>(whole.begin(), whole.begin() + cut.length)));
      int result = 0;
      auto provider = open(path, result);
      ASSERT_TRUE(dynamic_cast<JPGImageProvider*>(provider.get()));
      if (!cut.opens) {
        EXPECT_EQ(result, -1);
        // Failure uses the generic unable-to-load text, and no tiles remain.
        EXPECT_EQ(provider->errorString(), ImageProvider::KUnableToLoadText);
        EXPECT_EQ(provider->imageSplit()->num_w, 0);
        continue;
      }
      ASSERT_EQ(result, 0);
      // The top rows were decoded from the file's data, not filled in.
      const Picture opened = readTiles(*provider->imageSplit());
      // The top 40 rows of 600 pixels are compared with the picture encoded; a cut progressive
      // file may differ by up to 40, a baseline one by 12.
      Picture top{600, 40, std::vector<uint8_t>(opened.rgba.begin(), opened.rgba.begin() + 600 * 40 * 4)};
      Picture expected{600, 40, std::vector<uint8_t>(picture.rgba.begin(), picture.rgba.begin() + 600 * 40 * 4)};
      EXPECT_LE(largestDifference(top, expected), progressive ? 40 : 12);
    }
  }
}

TEST_F(Opening, ProgressiveJpegIsRefusedWhenItsCoefficientsAloneExceedTheAllowance) {
  // 1000 x 800 in several scans: libjpeg holds 2.4 MB of coefficients at once. 0.3 megapixels
  // allow three 1 MiB tiles, 0.01 megapixels one, and so do 4.5 MiB of free memory.
  const std::string path = file("progressive.jpg");
  writeFile(path, ImageMetaData::addMetaData(platform::PropertyList::dictionary(),
                                             encodeJpeg(smoothPicture(1000, 800), true)));
  struct Case {
    const char* name;
    bool systemImage;
    float megapixels;
    double memoryMiB;
    bool opens;
  };
  // Streamed and system-image providers face the same limits; only the streamed one is also tried
  // against free memory.
  for (const Case& c : {Case{"streamed, within the limit", false, 0.3f, 0, true},
                        Case{"streamed, beyond the limit", false, 0.01f, 0, false},
                        Case{"streamed, beyond free memory", false, 0, 4.5, false},
                        Case{"system image, within the limit", true, 0.3f, 0, true},
                        Case{"system image, beyond the limit", true, 0.01f, 0, false}}) {
    SCOPED_TRACE(c.name);
    m_environment.megapixels = c.megapixels;
    m_environment.memoryMiB = c.memoryMiB;
    // Providers made directly, not through the factory, so both kinds are tested on the same file.
    std::unique_ptr<ImageProvider> provider;
    if (c.systemImage) {
      provider = std::make_unique<UIImageProvider>(FileInfo::forFile(path));
    } else {
      provider = std::make_unique<JPGImageProvider>(FileInfo::forFile(path));
    }
    provider->optimizeForMemory();
    const int result = provider->splitImage();
    // result 0 means opened; any other result counts as a refusal here.
    EXPECT_EQ(result == 0, c.opens);
    if (!c.opens) {
      EXPECT_FALSE(provider->errorString().empty());
      EXPECT_EQ(provider->imageSplit()->num_w, 0);
    }
  }
}

TEST_F(Opening, UnreadableFileGivesNoProvider) {
  EXPECT_EQ(ImageProvider::loadImageWithFileInfo(FileInfo::forFile(file("missing.jpg"))), nullptr);
  // Creates an empty file: a present but zero-byte file gives no provider either.
  std::ofstream(file("empty.png")).close();
  EXPECT_EQ(ImageProvider::loadImageWithFileInfo(FileInfo::forFile(file("empty.png"))), nullptr);
}

TEST_F(Opening, OrientationOutsideTheTableOpensUnturned) {
  const Picture stored = smoothPicture(300, 200);
  const std::string path = file("odd.png");
  PngSpec spec{300, 200, PNG_COLOR_TYPE_RGBA, 8, {}};
  for (int y = 0; y < 200; ++y) spec.rows.emplace_back(&stored.rgba[y * 300 * 4], &stored.rgba[(y + 1) * 300 * 4]);
  writePng(path, spec);
  // Made directly, so the metadata can be set before the split.
  UIImageProvider provider(FileInfo::forFile(path));
  platform::PropertyList metadata = platform::PropertyList::dictionary();
  // Orientation 9 lies outside EXIF's 1 to 8.
  metadata.set("Orientation", platform::PropertyList::integer(9));
  provider.setInputMetaData(metadata);
  ASSERT_EQ(provider.splitImage(), 0);
  // The provider reports orientation 1 and the pixels come out as stored.
  EXPECT_EQ(provider.orientation(), 1);
  EXPECT_EQ(readTiles(*provider.imageSplit()).rgba, stored.rgba);
}

}  // namespace
}  // namespace image_provider_test
