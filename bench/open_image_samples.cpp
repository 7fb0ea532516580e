// Writing the opening benchmark's large sample files without holding their pictures.
#include "bench/open_image_samples.h"

#include <lcms2.h>
#include <stdio.h>
#include <tiffio.h>

#include <cstdint>
#include <vector>

#include <jpeglib.h>

namespace open_image_samples {
namespace {

// Writes one row into an interleaved buffer whose stride is channels, filling only the first three
// bytes of each pixel. Red rises with x, green with y, and blue switches between 200 and 60 in
// 64-pixel checker squares. For example, width 1000 and x 500 give red 500*255/1000 = 127. A row
// depends only on y, so the picture never has to exist whole.
void fillRow(std::vector<uint8_t>& row, int y, int width, int height, int channels) {
  for (int x = 0; x < width; ++x) {
    uint8_t* pixel = &row[static_cast<size_t>(x) * channels];
    pixel[0] = static_cast<uint8_t>(x * 255 / width);
    pixel[1] = static_cast<uint8_t>(y * 255 / height);
    pixel[2] = static_cast<uint8_t>((x / 64 + y / 64) % 2 ? 200 : 60);
  }
}

// An RGB profile with the Display P3 primaries and that description.
std::vector<uint8_t> displayP3Profile() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
  // The one curve serves all three channels and is freed once cmsCreateRGBProfile has built the
  // profile from it.
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 2.2);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  cmsMLU* description = cmsMLUalloc(nullptr, 1);
  cmsMLUsetASCII(description, "en", "US", "Display P3");
  cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
  cmsMLUfree(description);
  cmsUInt32Number size = 0;
  // This call has a null buffer, so it only reports the serialized size; the second call fills a
  // vector of exactly that size.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

bool writeJpeg(const std::string& path, Kind kind, int width, int height) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  // These four fields must be set before jpeg_set_defaults, because the defaults are chosen from
  // in_color_space.
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  // Progression replaces the default scan script, so it comes after jpeg_set_defaults and before
  // compression starts.
  if (kind == Kind::ProgressiveJpeg) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  // libjpeg takes extra markers only after jpeg_start_compress and before the first scanline,
  // which is why the profile goes here.
  if (kind == Kind::WideGamutJpeg) {
    const std::vector<uint8_t> profile = displayP3Profile();
    jpeg_write_icc_profile(&info, profile.data(), static_cast<unsigned>(profile.size()));
  }
  // One reused row buffer, so memory grows with width and not with height.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  // Each jpeg_write_scanlines call advances next_scanline by one, and that value is passed as the
  // row's y.
  while (info.next_scanline < info.image_height) {
    fillRow(row, static_cast<int>(info.next_scanline), width, height, 3);
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The fclose result is returned, so a failing final flush still reports false.
  return fclose(file) == 0;
}

bool writeTiff(const std::string& path, int width, int height) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return false;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  // One strip of height rows makes the whole image a single LZW strip.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  bool written = true;
  // Rows are written in order from 0 and stop at the first failure, since TIFFWriteScanline
  // returns -1 on error.
  for (int y = 0; written && y < height; ++y) {
    fillRow(row, y, width, height, 3);
    written = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) >= 0;
  }
  // The file is closed even after a failed row.
  TIFFClose(tiff);
  return written;
}

}  // namespace

bool writeSample(const std::string& path, Kind kind, int width, int height) {
  return kind == Kind::SingleStripTiff ? writeTiff(path, width, height) : writeJpeg(path, kind, width, height);
}

}  // namespace open_image_samples
