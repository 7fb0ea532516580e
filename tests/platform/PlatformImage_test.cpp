// The platform image: decoding JPEG, PNG (interlaced too) and TIFF, refusals, encoding, drawing.
#include "platform/PlatformImage.h"

#include <gtest/gtest.h>
#include <tiffio.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "platform/BitmapContext.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::BitmapContext;
using platform::ImageOrientation;
using platform::PlatformImage;

// Fixed system paths to the Go standard library's image test data. The tests that open files here
// fail when that data is not installed.
const std::string KGoImages = "/usr/share/go-1.19/src/image/testdata/";
const std::string KGoPngs = "/usr/share/go-1.19/src/image/png/testdata/";

// Sized as pixelWidth x pixelHeight x 4, the stored pixels before any orientation is applied.
std::vector<uint8_t> pixelsOf(const PlatformImage& image) {
  std::vector<uint8_t> rgba(static_cast<size_t>(image.pixelWidth()) * image.pixelHeight() * 4);
  image.copyRGBA(rgba.data(), 0);
  return rgba;
}

// Gives 256 for vectors of different sizes, one more than any two bytes can differ, so a size
// mismatch fails every tolerance these tests use.
int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i) largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
  return largest;
}

// Opaque except the last column, which is transparent, and the last row, half transparent.
std::vector<uint8_t> testPattern(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      // The last column is tested first, so the corner pixel at (width - 1, height - 1) gets alpha
      // 0 and not 128.
      const uint8_t alpha = x == width - 1 ? 0 : y == height - 1 ? 128 : 255;
      // Each colour is scaled by alpha / 255, so the pattern is already premultiplied. For
      // example, x = 2 and y = 1 on a last row of height 2 gives (74 + 11) % 256 = 85, then 85 *
      // 128 / 255 = 42.
      pixel[0] = static_cast<uint8_t>((x * 37 + y * 11) % 256 * alpha / 255);
      pixel[1] = static_cast<uint8_t>((x * 5 + y * 53) % 256 * alpha / 255);
      pixel[2] = static_cast<uint8_t>((x * y) % 256 * alpha / 255);
      pixel[3] = alpha;
    }
  }
  return rgba;
}

// The same picture stored with and without interlacing must give identical bytes, not merely close
// ones.
TEST(PlatformImage, InterlacedPngDecodesLikeItsProgressiveTwin) {
  const auto reference = PlatformImage::fromFile(KGoPngs + "benchRGB.png");
  const auto image = PlatformImage::fromFile(KGoPngs + "benchRGB-interlace.png");
  ASSERT_TRUE(reference && image);
  EXPECT_EQ(image->pixelWidth(), reference->pixelWidth());
  EXPECT_EQ(pixelsOf(*image), pixelsOf(*reference));
}

TEST(PlatformImage, JpegDecodesCloseToTheReferenceDecode) {
  // The PNGs are another decoder's output of the same JPEGs; IDCT and upsampling differ a little.
  for (const auto& [jpeg, png] : {std::pair{"video-001.jpeg", "video-001.png"},
                                  std::pair{"video-001.progressive.jpeg", "video-001.png"},
                                  std::pair{"video-001.cmyk.jpeg", "video-001.cmyk.png"},
                                  std::pair{"video-005.gray.jpeg", "video-005.gray.png"}}) {
    SCOPED_TRACE(jpeg);
    const auto image = PlatformImage::fromFile(KGoImages + jpeg);
    const auto reference = PlatformImage::fromFile(KGoImages + png);
    ASSERT_TRUE(image && reference);
    // Up to 12 levels per sample is allowed between the two decoders.
    EXPECT_LE(largestDifference(pixelsOf(*image), pixelsOf(*reference)), 12);
  }
}

TEST(PlatformImage, DamagedOrForeignDataIsRefused) {
  // The cases are a bad chunk checksum, a broken compressed stream, a GIF, and a file that does
  // not exist; each must give null.
  for (const std::string& path : {KGoPngs + "invalid-crc32.png", KGoPngs + "invalid-zlib.png", KGoImages + "video-001.gif",
                                 std::string("/nonexistent/picture.png")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(PlatformImage::fromFile(path), nullptr);
  }
  // Just the JPEG start-of-image marker and nothing after it.
  const uint8_t shortData[] = {0xFF, 0xD8};
  EXPECT_EQ(PlatformImage::fromEncodedData(shortData, sizeof shortData), nullptr);
}

// A PNG chunk with its length and checksum.
void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  // Words are written big-endian, most significant byte first, which is how PNG stores lengths and
  // checksums.
  auto appendWord = [&png](uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(word >> shift));
  };
  appendWord(static_cast<uint32_t>(data.size()));
  // The CRC covers the chunk type and data but not the length word, so the start is taken after
  // the length has been appended.
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  appendWord(static_cast<uint32_t>(crc32(0, &png[start], static_cast<uInt>(png.size() - start))));
}

TEST(PlatformImage, HugeHeaderIsRefusedWithoutAllocatingThePicture) {
  // A well-formed 77-byte grey PNG that claims 1,000,000 x 1,000,000 pixels and has no data.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // 0x000F4240 big-endian is 1,000,000, used for both sides, followed by depth 8 and colour type
  // 0, grey.
  appendChunk(png, "IHDR", {0x00, 0x0F, 0x42, 0x40, 0x00, 0x0F, 0x42, 0x40, 8, 0, 0, 0, 0});
  appendChunk(png, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
  appendChunk(png, "IEND", {});
  // Reading the header needs only IHDR, so the stated sides come through even though decoding the
  // picture is refused.
  const auto header = PlatformImage::readHeader(png.data(), png.size());
  ASSERT_TRUE(header);
  EXPECT_EQ(header->pixelWidth, 1000000);
  EXPECT_EQ(header->pixelHeight, 1000000);
  // Four terabytes would be asked for if the size were not checked first.
  EXPECT_EQ(PlatformImage::fromEncodedData(png.data(), png.size()), nullptr);
}

// A 1 x 1 grey PNG with a text chunk of textBytes (at least 8) bytes before its data.
std::vector<uint8_t> greyPixelPngWithText(size_t textBytes) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The sides are 1 x 1, depth 8, colour type 0, grey.
  appendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0});
  std::vector<uint8_t> text(textBytes, 'x');
  // The keyword "Comment" and its terminating NUL take the first 8 bytes, which is why textBytes
  // must be at least 8.
  std::copy_n("Comment", 8, text.begin());
  appendChunk(png, "tEXt", text);
  // A PNG row starts with its filter byte, here 0 for none, followed by the one grey sample, 0x80.
  const uint8_t row[2] = {0, 0x80};
  // 64 bytes leave room to compress two bytes. compress lowers compressedSize to the length it
  // actually used.
  std::vector<uint8_t> compressed(64);
  uLongf compressedSize = compressed.size();
  compress(compressed.data(), &compressedSize, row, sizeof row);
  compressed.resize(compressedSize);
  appendChunk(png, "IDAT", compressed);
  appendChunk(png, "IEND", {});
  return png;
}

TEST(PlatformImage, ChunkStatingMoreThanTheFileHoldsIsRefusedBeforeItIsAllocated) {
  // The text chunk of a 61-byte file states 2 GiB; a real text chunk of 2 MiB still opens.
  std::vector<uint8_t> damaged = greyPixelPngWithText(20);
  // The 8-byte signature plus the 25-byte IHDR chunk (4 length, 4 type, 13 data, 4 CRC) make 33
  // bytes. The next 28 bytes are the text chunk's length, type and 20 data bytes, so the file ends
  // before that chunk's CRC.
  damaged.resize(33 + 28);
  // Overwrites the text chunk's length with 0x7ffffff0, big-endian: i = 0 takes bits 24 to 31, and
  // i = 3 takes bits 0 to 7.
  for (int i = 0; i < 4; ++i) damaged[33 + i] = static_cast<uint8_t>(0x7ffffff0u >> (24 - 8 * i));
  EXPECT_EQ(PlatformImage::fromEncodedData(damaged.data(), damaged.size()), nullptr);
  // 2 << 20 is 2 MiB of text, far more than the damaged file states it holds relative to its size,
  // yet real.
  const std::vector<uint8_t> valid = greyPixelPngWithText(2 << 20);
  const auto image = PlatformImage::fromEncodedData(valid.data(), valid.size());
  ASSERT_TRUE(image);
  // One grey level becomes equal red, green and blue, with opaque alpha.
  EXPECT_EQ(image->pixel(0, 0), (std::array<uint8_t, 4>{0x80, 0x80, 0x80, 255}));
}

TEST(PlatformImage, TruncatedJpegDecodesWhatItHoldsButNotAFileWithoutPictureData) {
  std::vector<uint8_t> rgba(300 * 200 * 4, 255);
  // Red is the column, i / 4 % 300. Columns above 255 wrap in the byte cast, but column 150, the
  // one checked, holds 150.
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = static_cast<uint8_t>(i / 4 % 300);
  const std::vector<uint8_t> whole =
      PlatformImage::fromRGBA(rgba.data(), 300, 200, 0, ImageOrientation::Up)->encodeJPEG(90);
  // The first scan's data starts after its header: the FF DA marker, then the header's length.
  size_t scanData = 2;
  // Walks the segments from offset 2, just past the start marker. Each segment is FF, a marker
  // byte and a big-endian length that counts itself but not the marker, so the next one starts 2 +
  // length bytes on. The walk stops at FF DA or when fewer than 4 bytes remain.
  while (scanData + 4 <= whole.size() && !(whole[scanData] == 0xFF && whole[scanData + 1] == 0xDA)) {
    scanData += 2 + (size_t{whole[scanData + 2]} << 8 | whole[scanData + 3]);
  }
  // The scan marker and both of its length bytes must lie inside the data.
  ASSERT_LT(scanData + 4, whole.size());
  // Skips the scan header as well, leaving scanData on the first byte of the coded picture data.
  scanData += 2 + (size_t{whole[scanData + 2]} << 8 | whole[scanData + 3]);
  // All the headers with none of the picture data must be refused.
  EXPECT_EQ(PlatformImage::fromEncodedData(whole.data(), scanData), nullptr);
  // Half the file still decodes, and its top row at column 150 keeps red near 150.
  const auto half = PlatformImage::fromEncodedData(whole.data(), whole.size() / 2);
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->pixel(150, 0)[0], 150, 8);
}

TEST(PlatformImage, JpegDecodesAtTheLargestReductionThatKeepsTheSizeAskedFor) {
  std::vector<uint8_t> rgba(2400 * 1600 * 4, 255);
  // Red is x / 10, so it runs from 0 to 239 across the width and reaches 120 at column 1200.
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = static_cast<uint8_t>(i / 4 % 2400 / 10);
  const std::vector<uint8_t> jpeg = PlatformImage::fromRGBA(rgba.data(), 2400, 1600, 0, ImageOrientation::Up)->encodeJPEG(90);
  struct Case {
    platform::DecodeBounds bounds;
    int width;  // 0: refused
  };
  // Each width in these cases is an eighth-step of 2400, and the smallest one that keeps both
  // minimums is chosen. 300 x 200 gives 1/8, that is 300. A width of 301 needs 2/8, that is 600. A
  // height of 1400 needs 7/8 of 1600, so the width is 2100. With maxBytes 240,000, 300 x 200 x 4
  // fits exactly, but a 600 x 400 minimum cannot fit and is refused.
  for (const Case& c : {Case{{300, 200, 0}, 300}, Case{{301, 200, 0}, 600}, Case{{300, 1400, 0}, 2100},
                        Case{{0, 0, 0}, 2400}, Case{{2400, 1600, 0}, 2400}, Case{{300, 200, 300 * 200 * 4}, 300},
                        Case{{600, 400, 300 * 200 * 4}, 0}}) {
    SCOPED_TRACE(std::to_string(c.bounds.minWidth) + " x " + std::to_string(c.bounds.minHeight) + ", " +
                 std::to_string(c.bounds.maxBytes) + " bytes");
    const auto image = PlatformImage::fromEncodedData(jpeg.data(), jpeg.size(), c.bounds);
    ASSERT_EQ(image != nullptr, c.width > 0);
    if (!image) continue;
    EXPECT_EQ(image->pixelWidth(), c.width);
    // Every step keeps the 3 : 2 shape, for example a width of 600 gives a height of 400.
    EXPECT_EQ(image->pixelHeight(), c.width * 2 / 3);
    // The reduced picture is the picture: the red ramp reaches the same value at the same place.
    EXPECT_NEAR(image->pixel(c.width / 2, 0)[0], 120, 3);
  }
  // Other formats are judged by their stated size.
  const std::vector<uint8_t> png = PlatformImage::fromRGBA(rgba.data(), 2400, 1600, 0, ImageOrientation::Up)->encodePNG();
  // A whole decode takes 15,360,000 bytes, one more than the bound allows, and a PNG has no
  // reduced decode to fall back on.
  EXPECT_EQ(PlatformImage::fromEncodedData(png.data(), png.size(), {0, 0, 2400 * 1600 * 4 - 1}), nullptr);
}

TEST(PlatformImage, RgbaSurvivesPngAndNearlyJpeg) {
  constexpr int KWidth = 37, KHeight = 23;
  const std::vector<uint8_t> rgba = testPattern(KWidth, KHeight);
  // The Right orientation swaps the shown sides: width() is 23 and height() is 37. The stored
  // pixels, as pixelsOf copies them, are unchanged.
  const auto image = PlatformImage::fromRGBA(rgba.data(), KWidth, KHeight, 0, ImageOrientation::Right);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), KHeight);
  EXPECT_EQ(image->height(), KWidth);
  EXPECT_EQ(pixelsOf(*image), rgba);

  const auto png = PlatformImage::fromEncodedData(image->encodePNG().data(), image->encodePNG().size());
  ASSERT_TRUE(png);
  // Premultiplied, half-transparent colours lose a little in the straight-alpha file.
  EXPECT_LE(largestDifference(pixelsOf(*png), rgba), 1);

  // JPEG keeps a smooth picture's colours within a few levels and makes it opaque.
  std::vector<uint8_t> smooth(static_cast<size_t>(KWidth) * KHeight * 4, 255);
  for (size_t i = 0; i < smooth.size(); i += 4) {
    // Red is x * 6 (at most 216) and green is y * 10 (at most 220), so neither wraps.
    smooth[i] = static_cast<uint8_t>(i / 4 % KWidth * 6);
    smooth[i + 1] = static_cast<uint8_t>(i / 4 / KWidth * 10);
  }
  const auto smoothImage = PlatformImage::fromRGBA(smooth.data(), KWidth, KHeight, 0, ImageOrientation::Up);
  const std::vector<uint8_t> jpegBytes = smoothImage->encodeJPEG(100);
  const auto jpeg = PlatformImage::fromEncodedData(jpegBytes.data(), jpegBytes.size());
  ASSERT_TRUE(jpeg);
  EXPECT_LE(largestDifference(pixelsOf(*jpeg), smooth), 6);
}

// The alpha is marked as associated, that is premultiplied, like testPattern's samples, so the
// decode must return them unchanged.
TEST(PlatformImage, ReadsTiff) {
  testsupport::TemporaryFolder folder;
  const std::string path = (folder.path() / "picture.tif").string();
  constexpr int KWidth = 5, KHeight = 3;
  const std::vector<uint8_t> rgba = testPattern(KWidth, KHeight);
  {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    ASSERT_TRUE(tiff);
    const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, KWidth);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, KHeight);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    for (int y = 0; y < KHeight; ++y) {
      TIFFWriteScanline(tiff, const_cast<uint8_t*>(&rgba[static_cast<size_t>(y) * KWidth * 4]), y, 0);
    }
    TIFFClose(tiff);
  }
  const auto image = PlatformImage::fromFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(pixelsOf(*image), rgba);

}

TEST(BitmapContext, DrawsWithTheBottomLeftOriginAndTransforms) {
  constexpr int KWidth = 3, KHeight = 2;
  const std::vector<uint8_t> rgba = testPattern(KWidth + 1, KHeight + 1);  // opaque in its top-left 3 x 2
  std::vector<uint8_t> opaque(KWidth * KHeight * 4);
  // Copies the top-left 3 x 2 block, reading rows 4 pixels wide and writing rows 3 pixels wide.
  for (int y = 0; y < KHeight; ++y) {
    std::copy_n(&rgba[static_cast<size_t>(y) * (KWidth + 1) * 4], KWidth * 4, &opaque[static_cast<size_t>(y) * KWidth * 4]);
  }
  const auto image = PlatformImage::fromRGBA(opaque.data(), KWidth, KHeight, 0, ImageOrientation::Up);
  ASSERT_TRUE(image);
  auto pixel = [](const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return std::vector<uint8_t>(p, p + 4);
  };

  // Unturned: the picture appears as stored.
  auto straight = BitmapContext::create(KWidth, KHeight);
  straight->drawImage(*image, 0, 0, KWidth, KHeight);
  std::vector<uint8_t> out(KWidth * KHeight * 4);
  straight->copyRGBA(out.data(), 0);
  EXPECT_EQ(out, opaque);

  // A quarter turn clockwise (translate (0, w), rotate by -pi/2): shown(y, x) = stored(h - 1 - x, y).
  auto turned = BitmapContext::create(KHeight, KWidth);
  turned->setBlendMode(BitmapContext::BlendMode::Copy);
  // Transforms apply to later draws. The translation comes first so that the rotated picture lands
  // inside the 2 x 3 context.
  turned->translate(0, KWidth);
  turned->rotate(-std::numbers::pi / 2);
  turned->drawImage(*image, 0, 0, KWidth, KHeight);
  std::vector<uint8_t> rotated(KWidth * KHeight * 4);
  turned->copyRGBA(rotated.data(), 0);
  // The turned context is KHeight (2) wide and KWidth (3) high, so y runs over 3 rows and x over 2
  // columns.
  for (int y = 0; y < KWidth; ++y) {
    for (int x = 0; x < KHeight; ++x) EXPECT_EQ(pixel(rotated, KHeight, x, y), pixel(opaque, KWidth, y, KHeight - 1 - x));
  }

  // Copy replaces what is there, transparent pixels included; the normal mode draws over it.
  const std::vector<uint8_t> clear(4 * 4, 0);
  const auto transparent = PlatformImage::fromRGBA(clear.data(), 2, 2, 0, ImageOrientation::Up);
  // The default mode draws over the destination, so a transparent source leaves every pixel as it
  // was.
  straight->drawImage(*transparent, 0, 0, 2, 2);
  straight->copyRGBA(out.data(), 0);
  EXPECT_EQ(out, opaque);
  straight->setBlendMode(BitmapContext::BlendMode::Copy);
  straight->drawImage(*transparent, 0, 0, 2, 2);
  straight->copyRGBA(out.data(), 0);
  // A 2 x 2 square in a context 2 high covers columns 0 and 1 of both rows whichever way up it is
  // drawn. Copy clears those pixels to zeros, while column 2 keeps its colour.
  EXPECT_EQ(pixel(out, KWidth, 0, 0), (std::vector<uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(pixel(out, KWidth, 2, 1), pixel(opaque, KWidth, 2, 1));
}

}  // namespace
