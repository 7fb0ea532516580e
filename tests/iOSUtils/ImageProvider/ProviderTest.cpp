// Helpers of the image-provider tests: the editor fixture, picture files, reference decodes.
#include "ProviderTest.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <jpeglib.h>

#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "platform/PlatformImage.h"
#include "tests/support/TestDng.h"

namespace image_provider_test {

// Each channel is a linear ramp: red runs 0 to 255 across, green runs down and blue runs along the
// diagonal. max(1, …) keeps a one-pixel side from dividing by zero. For width 40, x = 20 gives 20
// * 255 / 39 = 130.
Picture smoothPicture(int width, int height) {
  Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
      pixel[1] = static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
      pixel[2] = static_cast<uint8_t>((x + y) * 255 / std::max(1, width + height - 2));
      pixel[3] = 255;
    }
  }
  return picture;
}

// Codes 1 and 3 swap width and height, code 2 turns the picture half round, and any other code
// copies it unchanged. Each shown pixel reads a stored source: with code 1 the shown top-left
// comes from the stored top-right (sx = ws - 1, sy = 0), and with code 3 from the stored
// bottom-left.
Picture turned(const Picture& stored, int code) {
  const int ws = stored.width, hs = stored.height;
  const bool sideways = code == 1 || code == 3;
  Picture shown{sideways ? hs : ws, sideways ? ws : hs, std::vector<uint8_t>(stored.rgba.size())};
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      int sy = y, sx = x;
      if (code == 1) sy = x, sx = ws - 1 - y;
      if (code == 2) sy = hs - 1 - y, sx = ws - 1 - x;
      if (code == 3) sy = hs - 1 - x, sx = y;
      std::copy_n(&stored.rgba[(static_cast<size_t>(sy) * ws + sx) * 4], 4,
                  &shown.rgba[(static_cast<size_t>(y) * shown.width + x) * 4]);
    }
  }
  return shown;
}

Picture decodeWithPlatformImage(const std::string& path) {
  const auto image = platform::PlatformImage::fromFile(path);
  // An unreadable file gives a default Picture.
  if (!image) return {};
  Picture picture{image->pixelWidth(), image->pixelHeight(),
                  std::vector<uint8_t>(static_cast<size_t>(image->pixelWidth()) * image->pixelHeight() * 4)};
  image->copyRGBA(picture.rgba.data(), 0);
  return picture;
}

int largestDifference(const Picture& a, const Picture& b) {
  // 1000 lies beyond any channel difference, which tops out at 255, so a size mismatch cannot pass
  // for a close match.
  if (a.width != b.width || a.height != b.height) return 1000;
  int largest = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) largest = std::max(largest, std::abs(int{a.rgba[i]} - int{b.rgba[i]}));
  return largest;
}

void writeJpeg(const std::string& path, const Picture& picture, int exifOrientation) {
  const auto image = platform::PlatformImage::fromRGBA(picture.rgba.data(), picture.width, picture.height, 0,
                                                       platform::ImageOrientation::Up);
  ASSERT_TRUE(image);
  std::vector<uint8_t> bytes = image->encodeJPEG(95);
  // Only a positive orientation adds a metadata block carrying it, and otherwise the encoder's
  // bytes are written unchanged. The pixels are never turned.
  if (exifOrientation > 0) {
    platform::PropertyList metadata = platform::PropertyList::dictionary();
    metadata.set(ImageMetaDataKeys::KOrientation, platform::PropertyList::integer(exifOrientation));
    bytes = ImageMetaData::addMetaData(metadata, bytes);
  }
  writeFile(path, bytes);
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  // ASSERT_TRUE returns from this void helper on failure, so the caller carries on with the file
  // missing while gtest records the failure.
  ASSERT_TRUE(file);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

std::vector<uint8_t> encodeJpeg(const Picture& picture, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The standard libjpeg error manager ends the process on a fatal error instead of returning.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* output = nullptr;
  unsigned long size = 0;
  // The library allocates the output buffer and sets its size. The bytes are copied out and the
  // buffer is released with free.
  jpeg_mem_dest(&info, &output, &size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 4;
  // The colour space must be set before jpeg_set_defaults, which derives the component settings
  // from it. JCS_EXT_RGBA reads four bytes a pixel and drops the alpha.
  info.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  // Progressive output replaces the single baseline scan with a multi-scan script.
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Rows go in one at a time, each starting at next_scanline * width * 4 in the RGBA buffer.
    JSAMPROW row = const_cast<JSAMPROW>(&picture.rgba[static_cast<size_t>(info.next_scanline) * picture.width * 4]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> bytes(output, output + size);
  std::free(output);
  return bytes;
}

// The offset of the first marker of that code, or 0.
size_t findJpegMarker(const std::vector<uint8_t>& jpeg, std::initializer_list<uint8_t> codes) {
  // The search starts after the two-byte start-of-image marker and hops segment by segment. Each
  // segment is 0xFF, a code and a big-endian length that counts its own two bytes, so an APP0 at 2
  // with length 16 puts the next marker at 20. A byte other than 0xFF ends the search. 0 can mean
  // not found because offset 0 holds the start-of-image marker.
  for (size_t i = 2; i + 4 <= jpeg.size();) {
    if (jpeg[i] != 0xFF) return 0;
    if (std::find(codes.begin(), codes.end(), jpeg[i + 1]) != codes.end()) return i;
    i += 2 + (size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
  }
  return 0;
}

size_t firstScanDataOffset(const std::vector<uint8_t>& jpeg) {
  const size_t sos = findJpegMarker(jpeg, {0xDA});
  // The scan header's length ends at the first compressed byte: an SOS at 600 with length 12 gives
  // 614.
  return sos == 0 ? 0 : sos + 2 + (size_t{jpeg[sos + 2]} << 8 | jpeg[sos + 3]);
}

void setJpegFrameSize(std::vector<uint8_t>& jpeg, int width, int height) {
  // C0, C1 and C2 are the baseline, extended and progressive frame headers. A precision byte at +4
  // follows the marker and length, then come height and width big-endian. A width of 600 writes
  // 0x02 at +7 and 0x58 at +8.
  const size_t frame = findJpegMarker(jpeg, {0xC0, 0xC1, 0xC2});
  ASSERT_NE(frame, 0u);
  jpeg[frame + 5] = static_cast<uint8_t>(height >> 8);
  jpeg[frame + 6] = static_cast<uint8_t>(height);
  jpeg[frame + 7] = static_cast<uint8_t>(width >> 8);
  jpeg[frame + 8] = static_cast<uint8_t>(width);
}

void writePng(const std::string& path, const PngSpec& spec) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(file);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here. The structs and the file are released before the
  // failure is recorded and the helper returns.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    FAIL() << "libpng could not write " << path;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Colours are taken three bytes at a time, and a trailing one or two bytes are ignored.
  for (size_t i = 0; i + 2 < spec.palette.size(); i += 3) {
    palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  }
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!spec.paletteAlpha.empty()) {
    png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
  }
  // One value is read as grey, and three are read as red, green and blue.
  if (spec.transparentColour) {
    png_color_16 colour{};
    const auto& values = *spec.transparentColour;
    if (values.size() == 1) colour.gray = values[0];
    if (values.size() == 3) colour.red = values[0], colour.green = values[1], colour.blue = values[2];
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  // Each row must hold a whole row of the declared width, depth and colour type. With Adam7,
  // png_write_image runs the passes itself over these same rows.
  for (const auto& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// A 16-bit RGGB mosaic with the colour description a DNG reader needs: colour matrix, as-shot
// neutral and white level. The scene is a horizontal ramp with a brighter lower half.
void writeTiff(const std::string& path, const Picture& picture, const TiffLayout& layout) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tiff, nullptr);
  const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height);
  // Alpha is an extra, unassociated sample: four channels with it and three without, taken from
  // the first channels of each RGBA pixel.
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.unassociatedAlpha ? 4 : 3);
  if (layout.unassociatedAlpha) TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, layout.orientation);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
  const int channels = layout.unassociatedAlpha ? 4 : 3;
  auto sample = [&](int x, int y, int c) { return picture.rgba[(size_t(y) * picture.width + x) * 4 + c]; };
  // A positive tileSide writes square tiles, which the TIFF format requires to be multiples of 16
  // on each side. Otherwise strips of rowsPerStrip rows are written.
  if (layout.tileSide > 0) {
    const int side = layout.tileSide;
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, side);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, side);
    std::vector<uint8_t> tile(size_t(side) * side * channels);
    for (int ty = 0; ty < picture.height; ty += side) {
      for (int tx = 0; tx < picture.width; tx += side) {
        // Each tile is zeroed first, so parts beyond the right or bottom edge hold zeros rather
        // than the previous tile. A 64 x 48 picture with side 32 leaves rows 48 to 63 of the lower
        // tiles zero.
        std::fill(tile.begin(), tile.end(), 0);
        for (int y = ty; y < std::min(ty + side, picture.height); ++y) {
          for (int x = tx; x < std::min(tx + side, picture.width); ++x) {
            for (int c = 0; c < channels; ++c) tile[(size_t(y - ty) * side + x - tx) * channels + c] = sample(x, y, c);
          }
        }
        ASSERT_GE(TIFFWriteTile(tiff, tile.data(), tx, ty, 0, 0), 0);
      }
    }
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, layout.rowsPerStrip);
    if (layout.separatePlanes) {
      // This replaces the contiguous setting made above. With separate planes each scanline holds
      // one channel, so a row is width bytes and the sample index picks the plane.
      TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE);
      // Each plane is written whole before the next.
      std::vector<uint8_t> row(size_t(picture.width));
      for (int c = 0; c < channels; ++c) {
        for (int y = 0; y < picture.height; ++y) {
          for (int x = 0; x < picture.width; ++x) row[size_t(x)] = sample(x, y, c);
          ASSERT_GE(TIFFWriteScanline(tiff, row.data(), y, static_cast<uint16_t>(c)), 0);
        }
      }
    } else {
      std::vector<uint8_t> row(size_t(picture.width) * channels);
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          for (int c = 0; c < channels; ++c) row[size_t(x) * channels + c] = sample(x, y, c);
        }
        ASSERT_GE(TIFFWriteScanline(tiff, row.data(), y, 0), 0);
      }
    }
  }
  TIFFClose(tiff);
}

// The wrapper in the optional lives until writeTestDng returns and borrows the preview's pixels,
// so the Picture must outlive the call.
void writeDng(const std::string& path, int width, int height, const Picture* preview, int orientation) {
  std::optional<testsupport::TestDngPreview> stored;
  if (preview) stored = testsupport::TestDngPreview{preview->width, preview->height, preview->rgba.data()};
  testsupport::writeTestDng(path, width, height, stored ? &*stored : nullptr, orientation);
}

void ProviderTest::SetUp() {
  GLTest::SetUp();
  // m_editor stays empty when the GL setup fails, and TearDown checks it before use.
  if (HasFatalFailure()) return;
  m_editor.emplace();
  g_programs.init();
  ImageProviderEnvironment::install(&m_environment);
}

void ProviderTest::TearDown() {
  // Clearing the layers must drop every texture reference the editor holds, so a count above zero
  // means a reference leaked. The editor is destroyed before the base teardown, the reverse of
  // SetUp's order.
  ImageProviderEnvironment::install(nullptr);
  if (m_editor) {
    m_editor->editor.getLayerArray()->clear();
    EXPECT_EQ(m_editor->editor.getTextureCount(), 0) << "texture references left behind";
  }
  m_editor.reset();
  GLTest::TearDown();
}

Picture ProviderTest::readTiles(const ImageSplit& split) {
  Picture picture{split.image_width, split.image_height,
                  std::vector<uint8_t>(static_cast<size_t>(split.image_width) * split.image_height * 4)};
  // An empty split is not read. The last argument is true when the first tile has no texture name,
  // as with tiles kept only in undo blobs.
  if (!picture.rgba.empty()) {
    split.getPixelsInRect(picture.rgba.data(), 0, 0, picture.width, picture.height, 0, split.m_texture_arr[0] == 0);
  }
  return picture;
}

Picture ProviderTest::openInEditor(ImageSplit& split) {
  PhotoEditorImpl& editor = m_editor->editor;
  // With zero margins and no transform, the returned picture is the editor's composite at the
  // editor's own width and height.
  editor.setMargins(0, 0, 0, 0);
  editor.onNewImageLoaded(&split, PhotoEditorImageTransform::KNone);
  // As the image loader does: the editor took the tiles' references over.
  split.discardTexturesAndUndoFiles();
  Picture picture{editor.getImageWidth(), editor.getImageHeight(), {}};
  picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
  EXPECT_TRUE(editor.saveLayersToImage(0, 0, picture.width, picture.height, picture.rgba.data(), -1, -1, 0));
  return picture;
}

void LibraryProviderTest::SetUp() {
  ProviderTest::SetUp();
  if (HasFatalFailure()) return;
  // Library saves and state land under the test's own folder, and libraryFiles lists what a save
  // put into Pictures/Mendora.
  setenv("XDG_PICTURES_DIR", file("Pictures").c_str(), 1);
  setenv("XDG_STATE_HOME", file("state").c_str(), 1);
}

void LibraryProviderTest::TearDown() {
  // The variables are unset before the base teardown so no later test inherits the paths.
  unsetenv("XDG_PICTURES_DIR");
  unsetenv("XDG_STATE_HOME");
  ProviderTest::TearDown();
}

std::vector<std::filesystem::path> LibraryProviderTest::libraryFiles() const {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path folder = file("Pictures") + "/Mendora";
  // Before any save there is no folder, and directory_iterator throws on a missing path, so an
  // empty list comes back instead.
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

void writePicturePng(const std::string& path, const Picture& picture) {
  PngSpec spec{picture.width, picture.height, PNG_COLOR_TYPE_RGBA, 8};
  for (int y = 0; y < picture.height; ++y)
    spec.rows.emplace_back(&picture.rgba[y * picture.width * 4], &picture.rgba[(y + 1) * picture.width * 4]);
  writePng(path, spec);
}

bool isExifDateTime(const std::string& text) {
  // 'd' stands for a digit and every other character must match as written, so the text must be
  // exactly 19 characters, with colons at 4, 7, 13 and 16 and a space at 10. Only the shape is
  // checked, not whether the numbers form a real time.
  static constexpr char KShape[] = "dddd:dd:dd dd:dd:dd";
  if (text.size() != sizeof KShape - 1) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (KShape[i] == 'd' ? !digit : text[i] != KShape[i]) return false;
  }
  return true;
}

}  // namespace image_provider_test
