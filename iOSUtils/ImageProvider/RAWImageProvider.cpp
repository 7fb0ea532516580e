// The raw provider: conversion under the raw-decoder lock, progress relay, and the converted split.
#include "iOSUtils/ImageProvider/RAWImageProvider.h"

#include <cstdio>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/DCRaw.h"
#include "iOSUtils/ImageProvider/ImageProviderSerializer.h"
#include "iOSUtils/ImageProvider/RawDecoderMutex.h"
#include "platform/AppFolders.h"
#include "platform/OutsideFile.h"
#include "platform/PrivateFiles.h"

const char* const RAWImageProvider::KSomethingBadText = "Something bad with file";
const char* const RAWImageProvider::KCannotOpenText = "Cannot open raw file";

namespace {

// The provider whose conversion runs; written only under the raw-decoder lock.
RAWImageProvider* g_current_raw_provider = nullptr;

// The count passed to the decoder's main with each list must match its length: 3 for the thumbnail
// list here, 11 for the opening list below.
constexpr const char* KThumbnailArguments[] = {"./dcraw", "-T", "test.raw"};
constexpr const char* KOpeningArguments[] = {"./dcraw", "-T", "-o", "1", "-p", "embed", "-q", "0", "-b", "2", "test.raw"};

}  // namespace

// Progress reaches a provider only while a conversion has registered it. Between conversions the
// pointer is null, so the call is dropped rather than sent to a finished provider.
void setRawOpeningProgress(float fraction) {
  if (g_current_raw_provider) g_current_raw_provider->setOpeningProgress(fraction);
}

void RAWImageProvider::setCurrentRawProvider(RAWImageProvider* provider) { g_current_raw_provider = provider; }

RAWImageProvider::RAWImageProvider() = default;

RAWImageProvider::RAWImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes)
    : UIImageProvider(fileInfo, std::move(bytes)) {
  // A file that identification does not call raw gives an empty size, and the original size is
  // then left as the base provider set it.
  const ImageSize size = getImageSize(rawData());
  if (!size.isEmpty()) setOriginalSize(size);
}

std::string RAWImageProvider::convertedFilePath() { return platform::cachesFolder() + "/res.tif"; }

// The converted file holds the user's photo: only the user may read it.
FILE* RAWImageProvider::openConvertedFile(const std::string& path) { return platform::openPrivateFile(path); }


ImageSize RAWImageProvider::getImageSize(const std::string& path) {
  const std::optional<std::vector<uint8_t>> bytes = readRawFile(path);
  // An unreadable file gives the empty size, the same as a file that is not raw.
  return bytes ? getImageSize(*bytes) : ImageSize{};
}

ImageSize RAWImageProvider::getImageSize(std::span<const uint8_t> bytes) {
  std::unique_ptr<DCRaw> decoder = createDCRaw();
  decoder->open(bytes, nullptr);
  decoder->identify();
  if (decoder->get_is_raw() == 0) return {};
  const double width = decoder->get_width(), height = decoder->get_height();
  // Bit 4 of the flip swaps the sides. For example, a 6000 x 4000 sensor with flip 6 gives 4000 x
  // 6000, while flip 3 (3 & 4 is 0) keeps 6000 x 4000.
  return decoder->get_flip() & 4 ? ImageSize{height, width} : ImageSize{width, height};
}

std::optional<std::vector<uint8_t>> RAWImageProvider::readRawFile(const std::string& path) {
  platform::OutsideFileBytes file = platform::readOutsideFile(path);
  if (!file.read()) {
    ALGOTEST_LOG_ERROR("Cannot read the raw file %s", file.failure.c_str());
    return std::nullopt;
  }
  return std::move(file.bytes);
}

std::shared_ptr<platform::PlatformImage> RAWImageProvider::resizeRawImageToScale(float factor,
                                                                                const FileInfo& fileInfo) {
  const std::string outputPath = convertedFilePath();
  const std::optional<std::vector<uint8_t>> in = readRawFile(fileInfo.fileName);
  // The output file is opened only when the input was read. Otherwise result stays -1 and the call
  // returns none.
  FILE* out = in ? openConvertedFile(outputPath) : nullptr;
  int result = -1;
  if (out) result = createDCRaw()->main(3, const_cast<const char**>(KThumbnailArguments), *in, out);
  // A failed fclose counts as failure, because buffered output may not have reached the file; with
  // no file opened, closed is false.
  const bool closed = out && std::fclose(out) == 0;
  if (result != 0 || !closed) return nullptr;
  FileInfo converted = FileInfo::forFile(outputPath);
  converted.fileExtension = "tif";
  return ImageProvider::resizeImageToScale(factor, converted);
}

void RAWImageProvider::setOpeningProgress(float fraction) {
  // Rounds to the nearest whole percent. For example, 0.385 gives 38.5 + 0.5 = 39.0, which becomes
  // 39.
  reportOpeningProgress(openingDelegate(), static_cast<int>(fraction * 100.0f + 0.5f));
}

int RAWImageProvider::splitImage(ImageSplit* split) {
  std::unique_ptr<UIImageProvider> converted;
  {
    // Held until the converted file has been read: the next conversion rewrites it.
    std::lock_guard<std::mutex> lock(rawDecoderMutex());
    // Set before any step, so every early failure inside the lock leaves an error string behind.
    setErrorString(KSomethingBadText);
    setCurrentRawProvider(this);
    const std::string outputPath = convertedFilePath();
    const std::vector<uint8_t> in = takeSourceBytes();
    FILE* out = openConvertedFile(outputPath);
    int result = -1;
    // Empty source bytes or an unopened output file skip the decoder, leaving result at -1 and the
    // error as KCannotOpenText.
    if (!in.empty() && out) {
      std::unique_ptr<DCRaw> decoder = createDCRaw();
      decoder->open(in, out);
      result = decoder->main(11, const_cast<const char**>(KOpeningArguments), in, out);
    } else {
      setErrorString(KCannotOpenText);
    }
    const bool closed = out && std::fclose(out) == 0;
    // Unregistered before the lock is released, so progress from the next conversion never reaches
    // this provider.
    setCurrentRawProvider(nullptr);
    if (result != 0 || !closed) {
      ALGOTEST_LOG_ERROR("Raw conversion of %s failed", fileInfo() ? fileInfo()->fileName.c_str() : "(no file)");
      return -1;
    }
    m_convertedImageName = outputPath;
    converted = std::make_unique<UIImageProvider>(FileInfo::forFile(outputPath));
  }
  // The split runs after the lock is released, on the provider already made from the converted
  // file.
  return splitConvertedImage(std::move(converted), split);
}

namespace {

// The tile stage's progress continued from where the conversion left it.
class ContinuedProgress : public ImageProviderOpeningDelegate {
 public:
  ContinuedProgress(ImageProviderOpeningDelegate* target, int base) : m_target(target), m_base(base) {}
  void openingImageWithProgress(int progress) override {
    // Maps the tile stage's 0 to 100 onto the part left after the base. For example, base 66 and
    // progress 50 give 66 + 50 x 34 / 100 = 83. Base 0 passes progress through unchanged.
    m_target->openingImageWithProgress(m_base + progress * (100 - m_base) / 100);
  }

 private:
  ImageProviderOpeningDelegate* m_target;
  int m_base;
};

}  // namespace

int RAWImageProvider::splitConvertedImage(std::unique_ptr<UIImageProvider> converted, ImageSplit* split) {
  // A converted file that could not be read fails without touching the error string set during
  // conversion.
  if (!converted->hasRawData()) return -1;
  ContinuedProgress progress(openingDelegate(), m_updateProgress);
  converted->setSelectedSize(selectedSize());
  converted->setOpenMode(openMode());
  converted->setShouldMixAlphaWithBlack(shouldMixAlphaWithBlack());
  converted->setShouldFixHalfTransparentPixels(shouldFixHalfTransparentPixels());
  // The wrapper is passed only when a delegate exists, because ContinuedProgress calls its target
  // without checking for null.
  converted->setOpeningDelegate(openingDelegate() ? &progress : nullptr);
  const int result = converted->splitImage(split);
  if (result != 0) {
    setErrorString(converted->errorString());
    return -1;
  }
  // The selected size becomes the size the split actually produced, so it reflects the tiled
  // picture.
  setSelectedSize({static_cast<double>(split->image_width), static_cast<double>(split->image_height)});
  // Success clears the error string that the conversion set in advance.
  setErrorString("");
  return 0;
}

std::unique_ptr<ImageProvideSerializer> RAWImageProvider::createSerializer() const {
  return std::make_unique<RawImageProviderSerializer>(*this);
}
