// The plug-in's controller: handing the edit back to the host as a JPEG with the photo's properties (or its lossless pixels), or nothing after a cancel.
#include "extension/SendalixViewController.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/EmbeddedProfile.h"
#include "iOSUtils/ImageProvider/ImageMetaData.h"
#include "iOSUtils/ImageProvider/JpegBandEncoder.h"
#include "iOSUtils/ImageProvider/JpegSegments.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "libexif/ExifBlock.h"
#include "platform/AtomicFile.h"
#include "platform/ContentEditingOutput.h"
#include "platform/OutsideFile.h"

namespace {

// Stops a running object removal early.
constexpr int KSendalixFinishingStopRemoval = 40;
constexpr auto KSendalixFinishingRemovalPoll = std::chrono::milliseconds(100);
// The rendered photo is encoded once, at the encoder's best.
constexpr int KSendalixFinishingQuality = 100;
// The host that takes pixels reads them back at once: speed over size.
constexpr int KSendalixFinishingPixelsZlibLevel = 1;
// The plug-in's edits carry no save counter: eight zero bytes.
constexpr size_t KSendalixFinishingDataBytes = 8;

// The EXIF block of the handed-over file alone (camera, exposure, GPS…), kept in the rendered
// photo; empty when the file has none.
std::vector<uint8_t> sendalixInputExifBlock(const std::string& path) {
  ExifBlock block;
  block.readFromFile(path.c_str());
  void* bytes = nullptr;
  unsigned long size = 0;
  block.addExifToFileBuffer(nullptr, 0, &bytes, size);
  if (!bytes) return {};
  std::vector<uint8_t> exif(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
  std::free(bytes);
  return exif;
}

// The handed-over file's colour profile, XMP and IPTC, kept in the rendered photo beside the EXIF
// block: a JPEG's segments as they are, the colour profile of a PNG or TIFF in the segments a JPEG
// carries it in; empty when the file has none.
std::vector<uint8_t> sendalixInputDescribingSegments(const std::string& path) {
  const platform::OutsideFileBytes file = platform::readOutsideFile(path);
  if (!file.read()) return {};
  if (ImageMetaData::isJpegData(file.bytes)) return jpeg_segments::describingSegments(file.bytes);
  return jpeg_segments::iccProfileSegments(embedded_profile::iccProfile(file.bytes.data(), file.bytes.size()));
}

}  // namespace

void SendalixViewController::finishContentEditingWithCompletionHandler(CompletionHandler handler) {
  m_jobs.start([this, handler = std::move(handler)] { finishContentEditing(handler); });
}

void SendalixViewController::cancelContentEditing() {
  _cancelEditing = true;
  performInEngineScope("stopping the removal", [] { getPhotoEditor()->doAction(KSendalixFinishingStopRemoval, 0, 0); });
}

void SendalixViewController::finishContentEditing(const CompletionHandler& handler) {
  // The removal's result is taken into the picture on the main thread, which then clears the flag.
  while (_processing) std::this_thread::sleep_for(KSendalixFinishingRemovalPoll);
  const std::shared_ptr<const platform::ContentEditingInput> given = input();
  if (!given) {
    ALGOTEST_LOG_ERROR("Asked to finish an edit that was never started: no output");
    handler(nullptr);
    return;
  }
  auto output = std::make_unique<platform::ContentEditingOutput>(*given);
  if (_cancelEditing || !imageProvider()) {
    handler(std::move(output));
    return;
  }
  output->setAdjustmentData(platform::AdjustmentData{platform::AdjustmentData::KFormatIdentifier,
                                                     platform::AdjustmentData::KFormatVersion,
                                                     std::vector<uint8_t>(KSendalixFinishingDataBytes, 0)});
  output->setHasRenderedContent(writeRenderedContent(*output));
  handler(std::move(output));
}

bool SendalixViewController::writeRenderedContent(const platform::ContentEditingOutput& output) {
  vect2<int> size;
  {
    const OpenGLRetouchView::Scope scope = _glView->blockingScope();
    size = {getPhotoEditor()->getImageWidth(), getPhotoEditor()->getImageHeight()};
  }
  setMetaDataUsingImageSize(size.x, size.y);
  // Each band's pixel reads run in the view's scope, so frames drawn meanwhile on the main thread
  // never find the engine's context current here.
  const image_saving::BandReader editorBand = image_saving::editorBands(size, true);
  const image_saving::BandReader bandInScope = [this, &editorBand](uint8_t* band, int y, int rows) {
    const OpenGLRetouchView::Scope scope = _glView->blockingScope();
    witnessGLStep("reading a band");
    editorBand(band, y, rows);
  };
  if (m_renderedContent == sendalix::RenderedContent::Pixels) return writeRenderedPixels(output, size, bandInScope);
  const std::optional<std::vector<uint8_t>> encoded = image_saving::encodeJpegToBytes(
      true, size, KSendalixFinishingQuality, bandInScope, {false, false, false, true}, nullptr);
  if (!encoded) return false;
  const std::string& photo = input()->fullSizeImagePath();
  const std::vector<uint8_t> keptExif = sendalixInputExifBlock(photo);
  const std::vector<uint8_t> rendered = jpeg_segments::insertSegments(
      ImageMetaData::addMetaData(_outputMetaData, *encoded, keptExif), sendalixInputDescribingSegments(photo));
  // A copy of the photo the host gives its place and mode: private until then.
  if (!platform::writeFileAtomically(output.renderedContentPath(), rendered, {true, platform::KPrivateFileMode})) {
    ALGOTEST_LOG_ERROR("The rendered photo cannot be written to %s", output.renderedContentPath().c_str());
    return false;
  }
  return true;
}

bool SendalixViewController::writeRenderedPixels(const platform::ContentEditingOutput& output, vect2<int> size,
                                                 const image_saving::BandReader& readBand) {
  const std::string& path = output.renderedContentPath();
  image_saving::SaveOutput file(image_saving::SaveOutput::Kind::Path, path);
  const bool written = PNGImageProvider::encodeBands(file, size, readBand, {false, false, false, true}, nullptr,
                                                     KSendalixFinishingPixelsZlibLevel) &&
                       file.close();
  if (!written) {
    ALGOTEST_LOG_ERROR("The rendered pixels cannot be written to %s", path.c_str());
    std::error_code removed;
    std::filesystem::remove(path, removed);
  }
  return written;
}

void SendalixViewController::setMetaDataUsingImageSize(double width, double height) {
  namespace keys = ImageMetaDataKeys;
  using platform::PropertyList;
  const PropertyList w = PropertyList::integer(static_cast<int64_t>(width));
  const PropertyList h = PropertyList::integer(static_cast<int64_t>(height));
  platform::PropertyList& properties = _outputMetaData;
  properties.set(keys::KPixelWidth, w);
  properties.set(keys::KPixelHeight, h);
  properties.set(keys::KOrientation, PropertyList::integer(1));
  PropertyList::Dictionary& tiff = properties.mutableDictionary()[keys::KTIFFDictionary].mutableDictionary();
  tiff[keys::KSoftware] = PropertyList::string(image_saving::KApplicationName);
  tiff[keys::KOrientation] = PropertyList::integer(1);
  PropertyList::Dictionary& exif = properties.mutableDictionary()[keys::KExifDictionary].mutableDictionary();
  exif[keys::KPixelXDimension] = w;
  exif[keys::KPixelYDimension] = h;
}
