// The shared saving steps of the format providers.
#include "iOSUtils/ImageProvider/ImageProviderSaving.h"

#include <cmath>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Sessions/StreamData.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageProviderDelegates.h"
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"
#include "platform/AppFolders.h"
#include "platform/PhotoLibrary.h"
#include "platform/PrivateFiles.h"

namespace image_saving {

vect2<int> saveSize(int width, int height) {
  // A negative width or height selects the editor's image size for both. For example, (800, -1)
  // gives the editor's full width and height.
  if (width >= 0 && height >= 0) return {width, height};
  PhotoEditor* editor = getPhotoEditor();
  return {editor->getImageWidth(), editor->getImageHeight()};
}

SaveOutput::SaveOutput(Kind kind, const std::string& path) {
  if (kind == Kind::Memory) {
    // The memory kind writes to a stream-backed file created with 1048576, and m_path stays empty.
    m_file = openStreamFile(StreamData::createData(1048576), "w+b");
  } else {
    // SaveFile always uses the fixed save.dat in the temporary folder; the other file kinds use
    // the path given.
    m_path = kind == Kind::SaveFile ? platform::temporaryFolder() + "/save.dat" : path;
    // The encoded picture is the user's photo: only the user may read it.
    m_file = platform::openPrivateFile(m_path);
  }
  if (!m_file) ALGOTEST_LOG_ERROR("Cannot open the save output %s", m_path.empty() ? "in memory" : m_path.c_str());
}

bool SaveOutput::close() {
  // Succeeds only when a file was open and fclose returned 0. The pointer is cleared either way,
  // so the destructor never closes it twice.
  const bool closed = m_file && std::fclose(m_file) == 0;
  m_file = nullptr;
  if (!closed) ALGOTEST_LOG_ERROR("Cannot finish the save output %s", m_path.c_str());
  return closed;
}

std::string shareFilePath(const std::string& extension) { return platform::temporaryFolder() + "/share." + extension; }

SaveOutput::~SaveOutput() {
  // Reached with an open file only when neither close nor readBackAndClose ran.
  if (m_file) std::fclose(m_file);
}

std::optional<std::vector<uint8_t>> SaveOutput::readBackAndClose() {
  std::optional<std::vector<uint8_t>> bytes;
  // Flushes, measures the size by seeking to the end, rewinds and reads everything. If any step
  // fails the result is nullopt, and the file is closed in every case.
  if (m_file && std::fflush(m_file) == 0 && std::fseek(m_file, 0, SEEK_END) == 0) {
    const long size = std::ftell(m_file);
    if (size >= 0 && std::fseek(m_file, 0, SEEK_SET) == 0) {
      std::vector<uint8_t> data(static_cast<size_t>(size));
      if (std::fread(data.data(), 1, data.size(), m_file) == data.size()) bytes = std::move(data);
    }
  }
  if (!bytes) ALGOTEST_LOG_ERROR("Cannot read the encoded picture back");
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  return bytes;
}

bool fitsInMemory(double estimateBytes) {
  // Available memory is in MiB, so the byte estimate is divided by 1048576. For example, 200 MiB
  // free against 100000000 bytes (about 95.4 MiB) fits.
  return ImageProviderEnvironment::current().getAvailableMemory() > estimateBytes / 1048576.0;
}

void readEditorBand(uint8_t* buffer, int y, int rows, int width, int height, bool ownSize) {
  // With ownSize both scaled-size arguments are -1; otherwise they are the band's width and the
  // given height.
  getPhotoEditor()->getPixelsInRectScaled(buffer, 0, y, width, rows, ownSize ? -1 : width, ownSize ? -1 : height, 0, -1);
}

int progressStep(int height) {
  // A partial band counts as a whole one. For a height of 2.5 bands this gives 3 bands and a step
  // of 33, and a zero height gives a single step of 100.
  const int bands = static_cast<int>(std::ceil(static_cast<float>(height) / KBandRows));
  return bands > 0 ? 100 / bands : 100;
}

void reportSavingProgress(ImageProviderSavingDelegate* delegate, int progress, bool wait) {
  if (!delegate) return;
  // The delegate pointer is captured as is, so it must outlive the queued work when wait is false.
  ImageProviderEnvironment::current().performOnMainThread([delegate, progress] { delegate->savingImageWithProgress(progress); },
                                                          wait);
}

void writeToLibrary(const std::vector<uint8_t>& bytes, const std::optional<platform::PropertyList>& metadata,
                    const std::string& extension, ImageProviderSavingDelegate* delegate, const char* errorFormat) {
  platform::PhotoLibrary::sharedLibrary().writeImageDataToSavedPhotosAlbum(
      bytes, metadata, extension, [delegate, errorFormat](const std::string* error) {
        // Logs with errorFormat only on error, then passes the error, or null on success, to the
        // delegate.
        if (error) ALGOTEST_LOG_ERROR(errorFormat, error->c_str());
        if (delegate) delegate->didFinishSavingImageToLibraryWithError(error);
      });
}

void reportSaveFailure(ImageProviderSavingDelegate* delegate, const std::string& reason) {
  // Uses the library-completion callback for failures too. The reason's address is valid only
  // during the call.
  if (delegate) delegate->didFinishSavingImageToLibraryWithError(&reason);
}

}  // namespace image_saving
