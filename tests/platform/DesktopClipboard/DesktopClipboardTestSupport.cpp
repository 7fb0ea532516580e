// Helpers of the desktop clipboard tests.
#include "DesktopClipboardTestSupport.h"

#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/PlatformImage.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"

namespace desktop_clipboard_test {

// Splits PATH on ':' and asks access() whether folder/name is executable by this process. An unset
// PATH reads as empty and gives false, and empty entries are skipped, so the current folder is
// never searched.
bool programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && ::access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Checks the condition every 10 ms until the load-scaled deadline passes, then asks once more, so
// a condition that came true during the last sleep still counts.
bool eventually(const std::function<bool()>& condition) {
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(5));
  while (!deadline.passed()) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

namespace {

// Reads each /proc/<pid>/stat and keeps the processes whose parent pid is this process. Entries
// without a readable stat line are skipped, and with zombiesOnly only state Z is kept.
std::vector<int> childrenInState(bool zombiesOnly) {
  std::vector<int> children;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so read after the last ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 1));
    std::string state, parent;
    fields >> state >> parent;
    // The pid is the leading number of the line; stoi reads it and stops at the first space.
    if (parent == self && (!zombiesOnly || state == "Z")) children.push_back(std::stoi(line));
  }
  return children;
}

}  // namespace

std::vector<int> childrenOfThisProcess() { return childrenInState(false); }

std::vector<int> zombieChildren() { return childrenInState(true); }

namespace {

constexpr int KPictureWidth = 24;
constexpr int KPictureHeight = 16;

// Each pixel gets red x*10, green y*15, blue 128 and alpha 255. The last pixel (23, 15) is (230,
// 225, 128, 255), so no channel wraps, and with full alpha the premultiplied and straight values
// agree.
std::vector<uint8_t> smoothRGBA() {
  std::vector<uint8_t> rgba(KPictureWidth * KPictureHeight * 4);
  for (int y = 0; y < KPictureHeight; ++y) {
    for (int x = 0; x < KPictureWidth; ++x) {
      uint8_t* pixel = &rgba[(static_cast<size_t>(y) * KPictureWidth + x) * 4];
      pixel[0] = static_cast<uint8_t>(x * 10);
      pixel[1] = static_cast<uint8_t>(y * 15);
      pixel[2] = 128;
      pixel[3] = 255;
    }
  }
  return rgba;
}

// Writes 8-bit contiguous RGBA with the fourth sample marked as associated alpha, one scanline per
// row starting at byte y*96, then reads the file's bytes back. A failed open yields an empty
// vector.
std::vector<uint8_t> encodedTiff(const std::vector<uint8_t>& rgba) {
  testsupport::TemporaryFolder folder;
  const std::string path = folder.file("picture.tif");
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) return {};
  const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, KPictureWidth);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, KPictureHeight);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  for (int y = 0; y < KPictureHeight; ++y) {
    TIFFWriteScanline(tiff, const_cast<uint8_t*>(&rgba[static_cast<size_t>(y) * KPictureWidth * 4]), y, 0);
  }
  TIFFClose(tiff);
  const std::vector<unsigned char> bytes = testsupport::readFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

// Only image/tiff and image/jpeg are singled out; any other type, image/png or not, gets PNG. JPEG
// is encoded at quality 90.
std::vector<uint8_t> encodedPicture(const std::string& mimeType) {
  const std::vector<uint8_t> rgba = smoothRGBA();
  if (mimeType == "image/tiff") return encodedTiff(rgba);
  const auto image = platform::PlatformImage::fromRGBA(rgba.data(), KPictureWidth, KPictureHeight, 0,
                                                       platform::ImageOrientation::Up);
  return mimeType == "image/jpeg" ? image->encodeJPEG(90) : image->encodePNG();
}

std::vector<uint8_t> pixelsOf(const platform::PlatformImage& image) {
  // Four bytes per pixel, so the 24 by 16 test picture fills 1536 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(image.pixelWidth()) * image.pixelHeight() * 4);
  image.copyRGBA(pixels.data(), 0);
  return pixels;
}

}  // namespace desktop_clipboard_test
