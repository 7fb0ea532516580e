// The raw provider's older conversion path: the decoder's steps one at a time, the interpolation
// shared by worker threads, and the camera lists that path consulted.
#include <cstdio>
#include <cstring>

#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/RunForThreads.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "iOSUtils/ImageProvider/RawDecoderMutex.h"
#include "iOSUtils/ImageProvider/RawStepwiseDecoder.h"
#include "platform/AppFolders.h"
#include "platform/Bundle.h"

namespace {

constexpr int KInterpolationWorkers = 2;

}  // namespace

std::string RAWImageProvider::cameraName(const std::string& make, const std::string& model) {
  return model.find(make) != std::string::npos ? model : make + " " + model;
}

bool RAWImageProvider::cameraThumbnailIsSupported(const std::string& make, const std::string& model) {
  return cameraName(make, model) != "NIKON D1";
}

bool RAWImageProvider::cameraIsSupported(const std::string& make, const std::string& model) {
  const std::string path = platform::Bundle::mainBundle().pathForResource("supported_cameras", "txt");
  FILE* list = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
  if (!list) return false;
  const std::string name = cameraName(make, model);
  // Lines are read in pieces of at most 1,023 characters; a name found in any piece counts.
  char piece[1024];
  bool found = false;
  while (!found && std::fgets(piece, sizeof piece, list)) found = std::strstr(piece, name.c_str()) != nullptr;
  std::fclose(list);
  return found;
}

void RAWImageProvider::interpolate(int n) {
  if (n >= m_threadsCount || !m_dcr) return;
  m_threadsFinished[n] = false;
  const int share = m_threadsCount == 0 ? 0 : m_dcr->workingHeight() / m_threadsCount;
  m_dcr->interpolateRows(share * n + 1, std::min(share * (n + 1) + 1, m_dcr->workingHeight() - 1));
  m_threadsFinished[n] = true;
}

int RAWImageProvider::splitImageOld(ImageSplit* split) {
  std::unique_ptr<UIImageProvider> converted;
  {
    // The progress target and the converted file are shared with the other conversions.
    std::lock_guard<std::mutex> lock(rawDecoderMutex());
    setCurrentRawProvider(this);
    const std::vector<uint8_t> bytes = takeSourceBytes();
    RawStepwiseDecoder decoder;
    if (!decoder.identify(bytes)) {
      setCurrentRawProvider(nullptr);
      // Not raw: the system decoder opens it, from the bytes already read.
      UIImageProvider fallback(fileInfo() ? *fileInfo() : FileInfo(), bytes);
      fallback.setSelectedSize(selectedSize());
      fallback.setOpeningDelegate(openingDelegate());
      const int result = fallback.splitImage(split);
      setErrorString(fallback.errorString());
      return result;
    }
    setOriginalSize({double(decoder.imgdata.sizes.width), double(decoder.imgdata.sizes.height)});
    const std::string outputPath = platform::cachesFolder() + "/res.jpg";
    bool written = decoder.loadRawData();
    if (written) {
      setOpeningProgress(0.38f);
      decoder.scaleColors();
      setOpeningProgress(0.39f);
      decoder.preInterpolate();
      setOpeningProgress(0.40f);
      m_dcr = &decoder;
      m_threadsCount = KInterpolationWorkers;
      m_threadsFinished.assign(m_threadsCount, false);
      decoder.interpolate([this] {
        sysutils::runForThreads(m_threadsCount, 0, m_threadsCount, [this](int from, int to) {
          for (int n = from; n < to; ++n) interpolate(n);
        });
      });
      m_dcr = nullptr;
      setOpeningProgress(0.46f);
      decoder.medianFilter();
      setOpeningProgress(0.47f);
      decoder.convertToRgb();
      setOpeningProgress(0.56f);
      // Created first, so that the writer's own opening keeps it readable by the user alone.
      FILE* created = openConvertedFile(outputPath);
      written = created && std::fclose(created) == 0 && decoder.writeTiff(outputPath);
      setOpeningProgress(0.65f);
    }
    setCurrentRawProvider(nullptr);
    if (!written) {
      ALGOTEST_LOG_ERROR("Raw conversion of %s failed: %s", fileInfo() ? fileInfo()->fileName.c_str() : "(no file)",
                         decoder.failure().c_str());
      setErrorString(KSomethingBadText);
      return -1;
    }
    setOpeningProgress(0.66f);
    m_convertedImageName = outputPath;
    m_updateProgress = 66;
    if (decoder.imgdata.sizes.flip & 4) setSelectedSize({selectedSize().height, selectedSize().width});
    converted = std::make_unique<UIImageProvider>(FileInfo::forFile(outputPath));
  }
  return splitConvertedImage(std::move(converted), split);
}
