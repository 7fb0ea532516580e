// The camera-raw source: the raw decoder converts the file to a TIFF that is then cut into tiles.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "iOSUtils/ImageProvider/UIImageProvider.h"

class RawStepwiseDecoder;

// Opens raw files by a full conversion into "res.tif" in the caches folder (one conversion at a
// time, under the raw-decoder lock) and splits the converted picture like a system image, at the
// selected size. Conversion progress reaches the opening delegate as 1, 2, 32, 39, 52, 75.
class RAWImageProvider : public UIImageProvider {
 public:
  // What identification alone tells of a file: the picture size as the sensor gives it (not
  // turned for the camera's rotation), whether it is raw, whether its preview is a JPEG.
  struct RAWInfo {
    int width = 0;
    int height = 0;
    bool isRaw = false;
    bool hasJpegThumbnail = false;
  };

  static const char* const KSomethingBadText;
  static const char* const KCannotOpenText;

  RAWImageProvider();
  // The size comes from the decoder's identification, turned for the camera's rotation.
  explicit RAWImageProvider(const FileInfo& fileInfo, std::optional<std::vector<uint8_t>> bytes = std::nullopt);

  using ImageProvider::splitImage;
  int splitImage(ImageSplit* split) override;
  std::unique_ptr<ImageProvideSerializer> createSerializer() const override;

  // The conversion's progress (a fraction) to the opening delegate, on the main thread.
  void setOpeningProgress(float fraction);
  const std::string& convertedImageName() const { return m_convertedImageName; }

  // The pixel size with the camera's rotation applied; zero for files that are not raw.
  static ImageSize getImageSize(const std::string& path);
  static ImageSize getImageSize(std::span<const uint8_t> bytes);
  // A thumbnail from the JPEG preview the file carries, scaled by factor and turned by the
  // camera's rotation; none for a file that is not raw or whose preview is not a JPEG. A preview
  // that does not decode gives the system decoder's picture of the file, unscaled.
  static std::shared_ptr<platform::PlatformImage> resizeImageToScale(float factor, const FileInfo& fileInfo);
  // Cleared, then filled by identification; cleared only (logged) when the file cannot be read.
  static void getRawInfo(RAWInfo* info, const FileInfo& fileInfo);
  // The older conversion path, on no user's path: the decoder's steps one at a time, the bilinear
  // interpolation shared by two workers, the converted file "res.jpg" in the caches folder, and
  // tile progress continuing from 66. A file that is not raw opens as a system image.
  int splitImageOld(ImageSplit* split);
  // One worker's share of that interpolation: rows n x share + 1 up to the next share.
  void interpolate(int n);
  // The camera lists of that path. The name is the model when it holds the make, else both.
  static std::string cameraName(const std::string& make, const std::string& model);
  // Every camera but the "NIKON D1" has usable previews.
  static bool cameraThumbnailIsSupported(const std::string& make, const std::string& model);
  // Whether a line of the bundle's "supported_cameras.txt" names the camera; false without it.
  static bool cameraIsSupported(const std::string& make, const std::string& model);
  // A thumbnail by a full conversion with the decoder's defaults, scaled by factor; none when the
  // file cannot be converted. The caller holds the raw-decoder lock (the converted file is shared).
  static std::shared_ptr<platform::PlatformImage> resizeRawImageToScale(float factor, const FileInfo& fileInfo);
  // The path of the shared converted file (created with mode 0600).
  static std::string convertedFilePath();

 private:
  static void setCurrentRawProvider(RAWImageProvider* provider);
  // The converted file, created or truncated, readable by the user alone; null (logged) on failure.
  static FILE* openConvertedFile(const std::string& path);
  // Splits the converted picture at the selected size, progress continuing from m_updateProgress.
  int splitConvertedImage(std::unique_ptr<UIImageProvider> converted, ImageSplit* split);
  // The raw file through the outside-file reader; none (logged) when it cannot be read.
  static std::optional<std::vector<uint8_t>> readRawFile(const std::string& path);

  std::string m_convertedImageName;
  // The older path: the tile stage's progress base, its workers and the decoder they share.
  int m_updateProgress = 0;
  int m_threadsCount = 0;
  // One flag per worker, each written by its own worker only.
  std::vector<uint8_t> m_threadsFinished;
  RawStepwiseDecoder* m_dcr = nullptr;
};
