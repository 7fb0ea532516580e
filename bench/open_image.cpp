// Opens a photo through the provider chain into the editor's tiles over the file store, as the
// application does, and prints one JSON line: provider, sizes, tiles, open (and save) time, peak
// memory. With --baseline it only decodes the file with the format's own library (libjpeg, libpng,
// libtiff's RGBA strips or tiles, LibRaw's full conversion), for the ratio.
//
// Usage: open_image FILE [--megapixels N] [--cache on|off] [--save] [--baseline]
// Exit status 1 when the picture cannot be opened (the JSON line then carries the error string).
//
// open_image --memory-comparison [--megapixels N] [--sample-megapixels M] writes a baseline
// JPEG, a progressive JPEG, a JPEG with a wide-gamut profile and a single-strip TIFF of M
// megapixels (default 100), opens each in a process of its own at the limit (default 12) and
// prints their peak resident memory side by side with the ratio to the baseline JPEG's; exit
// status 1 when a JPEG's peak exceeds 1.5 times the baseline's.
//
// open_image --padded-megabytes N pads a 256 x 256 JPEG, and one with a wide-gamut profile, after
// its end to N MiB (sparse, so it costs no disk), opens each in a process of its own and prints the
// resident memory the opening added against the file's size; exit status 1 when one is more than
// 1.5 times the file (a file held twice).
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>
#include <libraw/libraw.h>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "OpenGL/GLUtils/GLDisplay.h"
#include "OpenGL/GLUtils/GLProgramManager.h"
#include "OpenGL/PhotoEditor/PhotoEditorImpl.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "Sessions/SessionManagerImpl.h"
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"
#include "iOSUtils/ImageProvider/JPGImageProvider.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "iOSUtils/ImageProvider/TIFFImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "iOSUtils/UndoDataManager/UndoFileWriter.h"
#include "iOSUtils/UndoDataManager/UndoStore.h"
#include "platform/GLContext.h"
#include "platform/HeadlessGLContext.h"
#include "tests/support/FileStore.h"
#include "tests/support/RecordingUserInterface.h"
#include "bench/open_image_samples.h"
#include "resident_memory.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Elapsed time in fractional milliseconds on the steady clock, so changes to the system clock
// during an open do not skew it.
double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Wraps text for the JSON lines by escaping only double quotes and backslashes; for example, a"b
// becomes "a\"b". Other characters, control characters included, pass through unchanged.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Provider environment for the run: the megapixel limit comes from --megapixels and stays 0 unless
// that option is given, available memory is what SysInfo reports, and main-thread work runs at
// once on the calling thread.
class BenchEnvironment : public ImageProviderEnvironment {
 public:
  float maxImageSizeInMegapixelsSupported() override { return megapixels; }
  double getAvailableMemory() override { return SysInfo::sharedInfo().getAvailableMemory(); }
  void performOnMainThread(const std::function<void()>& work, bool) override { work(); }
  float megapixels = 0;
};

// LibRaw's own conversion to 8-bit RGB in memory; the pixel count, or 0 on failure.
long convertRawAlone(const std::string& path, int& width, int& height) {
  LibRaw raw;
  // Quality 0 selects LibRaw's linear interpolation, and 8 output bits per sample give 8-bit RGB.
  raw.imgdata.params.user_qual = 0;
  raw.imgdata.params.output_bps = 8;
  // The || chain stops at the first step that fails, so a file that does not open is never
  // unpacked or processed.
  if (raw.open_file(path.c_str()) != LIBRAW_SUCCESS || raw.unpack() != LIBRAW_SUCCESS ||
      raw.dcraw_process() != LIBRAW_SUCCESS) {
    return 0;
  }
  // The processed image is built in memory only to read its size and is freed at once; no pixels
  // are kept.
  libraw_processed_image_t* image = raw.dcraw_make_mem_image();
  if (!image) return 0;
  width = image->width;
  height = image->height;
  LibRaw::dcraw_clear_mem(image);
  return long{width} * height;
}

// libtiff's RGBA reading strip by strip (or tile by tile); the pixel count, or 0 on failure.
long decodeTiffAlone(const std::string& path, int& width, int& height) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) return 0;
  // Zeroed first, so a missing tag leaves 0 rather than garbage.
  uint32_t w = 0, h = 0, rows = 0, tileWidth = 0, tileLength = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
  bool read = true;
  // Tiled files read one tile at a time into a buffer sized for a single tile; both loops stop at
  // the first failed read.
  if (TIFFIsTiled(tiff)) {
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    std::vector<uint32_t> raster(size_t{tileWidth} * tileLength);
    for (uint32_t y = 0; read && y < h; y += tileLength) {
      for (uint32_t x = 0; read && x < w; x += tileWidth) read = TIFFReadRGBATile(tiff, x, y, raster.data());
    }
  } else {
    // The defaulted getter supplies the library default when the tag is absent. Clamping to the
    // height keeps a single-strip file's buffer at w * h pixels: for 6000 x 4000 that is 24
    // million uint32 values, about 96 MB.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    rows = std::min(rows, h);
    std::vector<uint32_t> raster(size_t{w} * rows);
    for (uint32_t y = 0; read && y < h; y += rows) read = TIFFReadRGBAStrip(tiff, y, raster.data());
  }
  TIFFClose(tiff);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  // Width and height are reported even when a read failed; only the pixel count drops to 0.
  return read ? long{width} * height : 0;
}

// Decodes row by row with the format's library alone; the pixel count, or 0 on failure.
long decodeAlone(const std::string& path, int& width, int& height) {
  // Raw formats are chosen by path and go straight to LibRaw, before the file is opened here.
  if (image_tiles::isRawFormat(path)) return convertRawAlone(path, width, height);
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  unsigned char signature[8] = {};
  // Up to eight bytes of signature are read, then the file is rewound so that libpng and libjpeg
  // start at byte 0.
  const size_t read = std::fread(signature, 1, sizeof signature, file);
  std::rewind(file);
  long pixels = 0;
  // The little-endian and big-endian TIFF magic numbers; libtiff opens the file by path, so this
  // handle is closed first.
  if (read >= 4 && (std::memcmp(signature, "II*\0", 4) == 0 || std::memcmp(signature, "MM\0*", 4) == 0)) {
    std::fclose(file);
    return decodeTiffAlone(path, width, height);
  }
  // The PNG test needs all eight signature bytes. Any other file falls through to libjpeg.
  if (read == 8 && png_sig_cmp(signature, 0, 8) == 0) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng longjmps back here on a decoding error, which skips to the cleanup with pixels still
    // 0.
    if (!setjmp(png_jmpbuf(png))) {
      png_init_io(png, file);
      png_read_info(png, info);
      // Palette, grey and low-bit images are expanded and 16-bit samples are stripped to 8 bits.
      // The info is then updated so that the row size reflects these transforms.
      png_set_expand(png);
      png_set_strip_16(png);
      png_read_update_info(png, info);
      width = static_cast<int>(png_get_image_width(png, info));
      height = static_cast<int>(png_get_image_height(png, info));
      std::vector<png_byte> row(png_get_rowbytes(png, info));
      // Every row decodes into the same buffer and is discarded; only the decoding work and the
      // memory it needs are measured.
      for (int y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
      pixels = long{width} * height;
    }
    png_destroy_read_struct(&png, &info, nullptr);
  } else {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard error manager handles failures: its default fatal handler prints a
    // message and exits the process.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // RGBA output gives four bytes per pixel, which matches the row buffer of width * 4.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 4);
    JSAMPROW pointer = row.data();
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, &pointer, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    pixels = long{width} * height;
  }
  std::fclose(file);
  return pixels;
}

// Tests the provider's dynamic type in this order and returns the name of the first match, or the
// base name when none matches.
const char* providerClass(ImageProvider* provider) {
  if (dynamic_cast<JPGImageProvider*>(provider)) return "JPGImageProvider";
  if (dynamic_cast<PNGImageProvider*>(provider)) return "PNGImageProvider";
  if (dynamic_cast<TIFFImageProvider*>(provider)) return "TIFFImageProvider";
  if (dynamic_cast<RAWImageProvider*>(provider)) return "RAWImageProvider";
  if (dynamic_cast<UIImageProvider*>(provider)) return "UIImageProvider";
  return "ImageProvider";
}

// Times decodeAlone and prints one JSON line whose peak is the whole process's high-water mark;
// the exit status is 0 only when pixels were decoded.
int baseline(const std::string& path) {
  int width = 0, height = 0;
  const auto start = Clock::now();
  const long pixels = decodeAlone(path, width, height);
  const double elapsed = millisecondsSince(start);
  std::printf("{\"mode\":\"baseline\",\"file\":%s,\"size\":[%d,%d],\"decode_ms\":%.1f,\"peak_rss_mb\":%.1f}\n",
              quoted(path).c_str(), width, height, elapsed, resident_memory::statusMiB("VmHWM"));
  return pixels > 0 ? 0 : 1;
}

// The value of a number field of a JSON line, or -1.
double jsonNumber(const std::string& line, const std::string& key) {
  // Skips key.size() + 3 characters, the key's two quotes and the colon, then parses with atof;
  // for peak_rss_mb that skip is 14 characters. A missing key gives -1.
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size() + 3);
}

std::string jsonText(const std::string& line, const std::string& key) {
  // The value runs from just after its opening quote up to the next double quote; a missing key
  // gives an empty string.
  const size_t at = line.find("\"" + key + "\":\"");
  if (at == std::string::npos) return {};
  const size_t start = at + key.size() + 4;
  return line.substr(start, line.find('"', start) - start);
}

// Writes each sample into a temporary folder and opens it in a child run of this same binary with
// the megapixel limit. It reads the child's JSON line and prints one row per sample, with the
// ratio to the baseline JPEG's peak. The exit status is 1 when any JPEG exceeds 1.5 times that
// peak.
int memoryComparison(const char* self, float megapixels, float sampleMegapixels) {
  using open_image_samples::Kind;
  struct Sample {
    const char* name;
    Kind kind;
    const char* file;
  };
  const Sample samples[] = {{"baseline JPEG", Kind::BaselineJpeg, "baseline.jpg"},
                            {"progressive JPEG", Kind::ProgressiveJpeg, "progressive.jpg"},
                            {"wide-gamut JPEG", Kind::WideGamutJpeg, "wide-gamut.jpg"},
                            {"single-strip TIFF", Kind::SingleStripTiff, "single-strip.tif"}};
  // mkdtemp replaces the XXXXXX in the buffer in place and creates the folder.
  std::string pattern = (fs::temp_directory_path() / "mendora-open-samples-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  // 4:3 pictures of the sample's megapixels.
  const int height = static_cast<int>(std::sqrt(sampleMegapixels * 1e6 * 3 / 4));
  // With 100 megapixels, the height is sqrt(75e6) truncated to 8660 and the width is 1e8 / 8660
  // truncated to 11547.
  const int width = static_cast<int>(sampleMegapixels * 1e6 / height);
  std::printf("%-18s %-18s %-13s %-13s %9s %7s  %s\n", "sample", "provider", "stated", "opened", "peak MiB",
              "ratio", "error");
  // Set from the baseline JPEG, which comes first in the sample list, so every later ratio divides
  // by it. It stays 0, and each ratio stays 0, when no peak has been recorded yet.
  double baselinePeak = 0;
  bool within = true;
  for (const Sample& sample : samples) {
    const fs::path path = folder / sample.file;
    // A sample that cannot be written removes the whole folder and ends the comparison with status
    // 1.
    if (!open_image_samples::writeSample(path.string(), sample.kind, width, height)) {
      std::printf("%-18s cannot be written\n", sample.name);
      fs::remove_all(folder);
      return 1;
    }
    // A process of its own: the peak resident memory is the opening's alone.
    std::string command = "'";
    // Both paths are wrapped in single quotes for the shell, and the child gets only the
    // --megapixels option.
    command.append(self).append("' '").append(path.string()).append("' --megapixels ").append(std::to_string(megapixels));
    std::string line;
    // All of the child's output is collected. If popen fails, the line stays empty and jsonNumber
    // reports a peak of -1.
    if (FILE* child = popen(command.c_str(), "r")) {
      char buffer[4096];
      while (std::fgets(buffer, sizeof buffer, child)) line += buffer;
      pclose(child);
    }
    fs::remove(path);
    const double peak = jsonNumber(line, "peak_rss_mb");
    if (sample.kind == Kind::BaselineJpeg) baselinePeak = peak;
    const double ratio = baselinePeak > 0 ? peak / baselinePeak : 0;
    // Only the JPEG samples count toward the pass; the TIFF's ratio is printed but never fails the
    // run.
    if (sample.kind != Kind::SingleStripTiff && ratio > 1.5) within = false;
    const std::string stated = std::to_string(width) + "x" + std::to_string(height);
    const size_t openedAt = line.find("\"opened\":[");
    // 10 is the length of "opened":[ so the substring is the text up to the closing bracket.
    // Replacing commas turns 4000,3000 into 4000x3000.
    std::string opened = openedAt == std::string::npos ? "?" : line.substr(openedAt + 10, line.find(']', openedAt) - openedAt - 10);
    std::replace(opened.begin(), opened.end(), ',', 'x');
    std::printf("%-18s %-18s %-13s %-13s %9.1f %7.2f  %s\n", sample.name, jsonText(line, "provider").c_str(),
                stated.c_str(), opened.c_str(), peak, ratio, jsonText(line, "error").c_str());
  }
  fs::remove_all(folder);
  std::printf("JPEG peaks within 1.5 x the baseline JPEG's at %g megapixels: %s\n", megapixels, within ? "yes" : "no");
  return within ? 0 : 1;
}

// One file path is reused for both samples. Each 256 x 256 JPEG is extended to the requested size
// and opened in a child run without a megapixel limit. The opening's growth is then compared with
// the file size.
int paddedOpening(const char* self, int megabytes) {
  std::string pattern = (fs::temp_directory_path() / "mendora-open-padded-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  const fs::path path = folder / "padded.jpg";
  bool within = true;
  // The plain JPEG opens through the JPEG provider, the wide-gamut one through the system image's.
  for (const auto kind : {open_image_samples::Kind::BaselineJpeg, open_image_samples::Kind::WideGamutJpeg}) {
    if (!open_image_samples::writeSample(path.string(), kind, 256, 256)) {
      fs::remove_all(folder);
      return 1;
    }
    // The cast comes before the shift so that large sizes do not overflow an int: for example,
    // 4096 MiB is 2^42 bytes.
    fs::resize_file(path, uintmax_t(megabytes) << 20);
    std::string line;
    std::string command = "'";
    command.append(self).append("' '").append(path.string()).append("'");
    if (FILE* child = popen(command.c_str(), "r")) {
      char buffer[4096];
      while (std::fgets(buffer, sizeof buffer, child)) line += buffer;
      pclose(child);
    }
    fs::remove(path);
    // The growth is measured from the resident memory the child recorded just before opening, so
    // its setup costs are left out. For example, a 64 MiB file that adds 100 MiB gives 1.56 and
    // fails.
    const double growth = jsonNumber(line, "peak_rss_mb") - jsonNumber(line, "rss_before_open_mb");
    const double ratio = growth / megabytes;
    // An open counts only when the child named a provider and reported no error.
    const bool opened = line.find("\"provider\"") != std::string::npos && jsonText(line, "error").empty();
    within = within && opened && ratio <= 1.5;
    std::printf("{\"file_mib\":%d,\"sample\":%s,\"provider\":%s,\"opened\":%s,\"opening_growth_mib\":%.1f,"
                "\"growth_over_file\":%.2f}\n",
                megabytes, quoted(kind == open_image_samples::Kind::BaselineJpeg ? "baseline JPEG" : "wide-gamut JPEG").c_str(),
                quoted(jsonText(line, "provider")).c_str(), opened ? "true" : "false", growth, ratio);
  }
  fs::remove_all(folder);
  return within ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [--megapixels N] [--cache on|off] [--save] [--baseline]\n", argv[0]);
    return 1;
  }
  const std::string path = argv[1];
  if (path == "--memory-comparison") {
    float megapixels = 12, sampleMegapixels = 100;
    // Options are read as name and value pairs, and i + 1 < argc guarantees a value; unknown
    // options are skipped.
    for (int i = 2; i + 1 < argc; ++i) {
      if (std::string(argv[i]) == "--megapixels") megapixels = std::stof(argv[++i]);
      else if (std::string(argv[i]) == "--sample-megapixels") sampleMegapixels = std::stof(argv[++i]);
    }
    // /proc/self/exe names this binary, which each child run re-executes.
    return memoryComparison(fs::read_symlink("/proc/self/exe").c_str(), megapixels, sampleMegapixels);
  }
  if (path == "--padded-megabytes" && argc > 2)
    return paddedOpening(fs::read_symlink("/proc/self/exe").c_str(), std::max(1, std::atoi(argv[2])));
  BenchEnvironment environment;
  bool cache = true, save = false;
  // Options apply in order. --baseline returns as soon as it is seen, so options after it are
  // never read.
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--megapixels" && i + 1 < argc) environment.megapixels = std::stof(argv[++i]);
    if (option == "--cache" && i + 1 < argc) cache = std::string(argv[++i]) == "on";
    if (option == "--save") save = true;
    if (option == "--baseline") return baseline(path);
  }

  // Points the XDG state, config and cache homes into a fresh temporary folder, which is removed
  // when the run ends.
  std::string pattern = (fs::temp_directory_path() / "mendora-open-image-XXXXXX").string();
  const fs::path folder = mkdtemp(pattern.data());
  setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  int status = 1;
  {
    auto context = platform::HeadlessGLContext::create();
    if (!context) {
      std::printf("{\"file\":%s,\"error\":\"no headless OpenGL ES context\"}\n", quoted(path).c_str());
      return 1;
    }
    // Makes the headless context current for the block and registers it as the engine's context.
    platform::GLContext::CurrentScope scope(*context);
    platform::GLContext::setEngineContext(context.get());
    // Undo blobs go under the temporary folder, and --cache turns the store's cache on or off.
    UndoStore store((folder / "tmp").string(), std::make_unique<PosixUndoFileWriter>());
    store.setCacheEnabled(cache);
    mendora_test::FileStore files(store);
    std::unique_ptr<GLDisplay> display = createGLDisplay(1);
    display->setSize(1024, 768);
    auto* editor = static_cast<PhotoEditorImpl*>(getPhotoEditor());
    editor->setUserInterface(new mendora_test::RecordingUserInterface(&files));
    editor->setDisplay(display.get());
    // The session manager makes a session active, where the tiles' undo blobs are stored.
    getSessionManager();
    // Overwrite flag 0: a MENDORA_BUNDLE_DIR already in the environment is kept.
    setenv("MENDORA_BUNDLE_DIR", MENDORA_BUNDLE_OUTPUT_DIR, 0);  // the build's bundle unless told otherwise
    // Runs after the bundle directory is set.
    g_programs.init();
    ImageProviderEnvironment::install(&environment);

    // Recorded just before the open; the padded-file comparison subtracts it from the peak.
    const double residentBeforeOpen = resident_memory::statusMiB("VmRSS");
    const auto start = Clock::now();
    // The timed open covers choosing the provider, optimizeForMemory, splitImage and passing the
    // tiles to the editor.
    std::unique_ptr<ImageProvider> provider = ImageProvider::loadImageWithFileInfo(FileInfo::forFile(path));
    int result = -1;
    if (provider) {
      provider->optimizeForMemory();
      result = provider->splitImage();
      // splitImage returns 0 on success, and only then does the editor receive the split.
      if (result == 0) editor->onNewImageLoaded(provider->imageSplit(), PhotoEditorImageTransform::KNone);
    }
    const double openMs = millisecondsSince(start);
    double saveMs = -1;
    // The saver follows the opened format: PNG and TIFF providers get their own format, and every
    // other provider saves as JPEG. The save time stays -1 when no save is asked for or the save
    // returns nothing.
    if (result == 0 && save) {
      std::unique_ptr<ImageProvider> saver;
      if (dynamic_cast<PNGImageProvider*>(provider.get())) {
        saver = std::make_unique<PNGImageProvider>();
      } else if (dynamic_cast<TIFFImageProvider*>(provider.get())) {
        saver = std::make_unique<TIFFImageProvider>();
      } else {
        saver = std::make_unique<JPGImageProvider>();
      }
      const auto saveStart = Clock::now();
      const auto bytes = saver->saveToMemoryWithWidth(-1, -1);
      saveMs = bytes ? millisecondsSince(saveStart) : -1;
    }
    // Stated is the provider's original size and opened is the split's size, so the two can be
    // compared in the output.
    const ImageSplit* split = provider ? provider->imageSplit() : nullptr;
    const ImageSize stated = provider ? provider->originalSize() : ImageSize{};
    std::printf("{\"file\":%s,\"provider\":%s,\"stated\":[%.0f,%.0f],\"opened\":[%d,%d],\"tiles\":%d,"
                "\"open_ms\":%.1f,\"save_ms\":%.1f,\"peak_rss_mb\":%.1f,\"rss_before_open_mb\":%.1f,\"megapixel_limit\":%g,"
                "\"open_mode\":%llu,"
                "\"store_cache\":%s",
                quoted(path).c_str(), quoted(provider ? providerClass(provider.get()) : "none").c_str(), stated.width,
                stated.height, split ? split->image_width : 0, split ? split->image_height : 0,
                split ? split->num_w * split->num_h : 0, openMs, saveMs, resident_memory::statusMiB("VmHWM"), residentBeforeOpen,
                environment.megapixels,
                static_cast<unsigned long long>(provider ? provider->openMode() : 0), cache ? "true" : "false");
    // The error uses the provider's message, or a fixed message when no provider was found; it
    // goes in before the closing brace.
    if (result != 0) {
      const std::string error = provider ? provider->errorString() : "Unable to load this file.";
      std::printf(",\"error\":%s", quoted(error).c_str());
    }
    std::printf("}\n");
    status = result == 0 ? 0 : 1;
    // Teardown runs while the context is still current: the provider, then the layers and the
    // editor, then the environment, then a cache flush, and finally the engine context is cleared.
    provider.reset();
    editor->getLayerArray()->clear();
    destroyPhotoEditor();
    ImageProviderEnvironment::install(nullptr);
    store.flushCache(true);
    platform::GLContext::setEngineContext(nullptr);
  }
  // Runs after the block has closed everything that used the folder.
  fs::remove_all(folder);
  return status;
}
