// Writing the small test DNG with libtiff.
#include "tests/support/TestDng.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <vector>

namespace testsupport {

void writeTestDng(const std::string& path, int width, int height, const TestDngPreview* preview, int orientation) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  // ASSERT_* returns from this void function only, so a caller goes on unless it checks for a
  // fatal failure.
  ASSERT_NE(tiff, nullptr);
  const uint8_t version[4] = {1, 4, 0, 0};
  const uint16_t patternDim[2] = {2, 2};
  // Colour codes 0, 1, 1, 2 in the 2 x 2 repeat give red, green, green, blue, the RGGB layout the
  // green test below has to match.
  const uint8_t pattern[4] = {0, 1, 1, 2};
  const float matrix[9] = {1.0f, -0.2f, -0.1f, -0.3f, 1.2f, 0.1f, -0.05f, 0.2f, 0.8f};
  const float neutral[3] = {0.5f, 1.0f, 0.7f};
  const uint32_t white[1] = {4095};
  TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // The whole mosaic is one strip, so scanlines must be written in order from row 0.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  TIFFSetField(tiff, TIFFTAG_MAKE, "Mendora");
  TIFFSetField(tiff, TIFFTAG_MODEL, "Test Sensor");
  TIFFSetField(tiff, TIFFTAG_DNGVERSION, version);
  TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, "Mendora Test Sensor");
  TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, patternDim);
  TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, pattern);
  TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, matrix);
  TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
  TIFFSetField(tiff, TIFFTAG_WHITELEVEL, 1, white);
  TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT1, 21);
  // With orientation 0 or below the tag is left out altogether.
  if (orientation > 0) TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
  std::vector<uint16_t> row(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Green sits where x + y is odd: (1, 0) and (0, 1) in each 2 x 2 cell, matching the pattern
      // above.
      const int green = ((x + y) & 1) == 1;
      // Example with width 100: the green pixel at x = 50 in the lower half gets 200 + 1500 + 600
      // + 300 = 2600.
      row[x] = static_cast<uint16_t>(200 + x * 3000 / width + (y >= height / 2 ? 600 : 0) + (green ? 300 : 0));
    }
    // TIFFWriteScanline returns -1 when it fails, which this assertion catches.
    ASSERT_GE(TIFFWriteScanline(tiff, row.data(), y, 0), 0);
  }
  if (preview) {
    // Writing the directory closes the raw image; every tag set after it describes the preview's
    // new directory.
    ASSERT_TRUE(TIFFWriteDirectory(tiff));
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, preview->width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, preview->height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    // Photometric YCbCr together with JPEGCOLORMODE_RGB lets libtiff take RGB rows and convert
    // them itself for the JPEG encoder.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    // The strip is then a whole JPEG file, tables included, as cameras store previews.
    TIFFSetField(tiff, TIFFTAG_JPEGTABLESMODE, 0);
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, 95);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, preview->height);
    std::vector<uint8_t> rgb(size_t(preview->width) * 3);
    for (int y = 0; y < preview->height; ++y) {
      for (int x = 0; x < preview->width; ++x) {
        // Only the first three bytes of each RGBA pixel are copied; for example, with width 4 the
        // pixel (2, 1) starts at (1 * 4 + 2) * 4 = 24.
        for (int c = 0; c < 3; ++c) rgb[size_t(x) * 3 + c] = preview->rgba[(size_t(y) * preview->width + x) * 4 + c];
      }
      ASSERT_GE(TIFFWriteScanline(tiff, rgb.data(), y, 0), 0);
    }
  }
  TIFFClose(tiff);
}

}  // namespace testsupport
