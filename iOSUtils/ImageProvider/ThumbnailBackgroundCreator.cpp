// The thumbnail worker: the general pass over the queue, then the full raw conversions.
#include "iOSUtils/ImageProvider/ThumbnailBackgroundCreator.h"

#include <algorithm>

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/ImageProvider/ImageLoader.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "iOSUtils/ImageProvider/ImageProviderEnvironment.h"
#include "iOSUtils/ImageProvider/ImageTiles.h"
#include "iOSUtils/ImageProvider/RAWImageProvider.h"
#include "iOSUtils/ImageProvider/RawDecoderMutex.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformImage.h"

// One creator for the whole process, made on first use.
ThumbnailBackgroundCreator& ThumbnailBackgroundCreator::getThumbnailBackgroundCreator() {
  static ThumbnailBackgroundCreator creator;
  return creator;
}

ThumbnailBackgroundCreator::~ThumbnailBackgroundCreator() {
  // The break is set before joining, so the worker stops at its next file and the join can finish.
  breakThread();
  waitForWorker();
}

void ThumbnailBackgroundCreator::addFile(std::shared_ptr<FileInfo> file, ThumbnailView* view) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const std::string& name = file->fileName;
  // An earlier queue entry with the same name is removed, so the file appears once and moves to
  // the front.
  m_files.erase(std::remove_if(m_files.begin(), m_files.end(), [&](const auto& f) { return f->fileName == name; }),
                m_files.end());
  const bool waitsForRawPass = std::any_of(m_unthumbed_files.begin(), m_unthumbed_files.end(),
                                           [&](const auto& f) { return f->fileName == name; });
  // A file waiting for the raw pass keeps its view; the worker is restarted only if a break
  // stopped it and it has finished.
  if (waitsForRawPass) {
    if (m_break && !m_creating) startWorkerLocked();
    return;
  }
  m_views[name] = view;
  // Inserting at the front makes the worker take the newest file first.
  m_files.insert(m_files.begin(), std::move(file));
  if (!m_creating) startWorkerLocked();
}

// Called with m_mutex held. m_creating becomes false only in the worker's last locked step, so
// joining here waits only for the thread to return, not for this lock.
void ThumbnailBackgroundCreator::startWorkerLocked() {
  if (m_worker.joinable()) m_worker.join();
  m_creating = true;
  m_break = false;
  m_worker = std::thread([this] { creatingThumbnails(); });
}

void ThumbnailBackgroundCreator::breakThread() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_break = true;
}

void ThumbnailBackgroundCreator::waitForWorker() {
  // The thread is moved out under the lock and joined outside it, since the worker must still take
  // m_mutex to finish.
  std::thread worker;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    worker = std::move(m_worker);
  }
  if (worker.joinable()) worker.join();
}

std::vector<std::string> ThumbnailBackgroundCreator::queuedFileNames() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> names;
  for (const auto& file : m_files) names.push_back(file->fileName);
  return names;
}

std::vector<std::string> ThumbnailBackgroundCreator::unthumbedFileNames() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> names;
  for (const auto& file : m_unthumbed_files) names.push_back(file->fileName);
  return names;
}

void ThumbnailBackgroundCreator::deliver(FileInfo& file, const std::shared_ptr<platform::PlatformImage>& image) {
  // The flag is true only when JPEG bytes were produced and written atomically with private
  // permissions.
  file.thumbnailExists = false;
  if (image) {
    const std::vector<uint8_t> bytes = image->encodeJPEG(100);
    file.thumbnailExists =
        !bytes.empty() && platform::writeFileAtomically(file.thumbnailName, bytes, {.mode = platform::KPrivateFileMode});
  }
  ThumbnailView* view = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_views.find(file.fileName);
    if (found != m_views.end()) view = found->second;
  }
  // The lambda copies the shared pointer, which keeps the picture alive until the view has it; a
  // missing picture is passed on as none.
  if (view) ImageProviderEnvironment::current().performOnMainThread([view, image] { view->updateImage(image); }, true);
}

void ThumbnailBackgroundCreator::creatingThumbnails() {
  // Thumbnail loading is switched on for the worker's run and set back only when both queues are
  // empty.
  const bool thumbnailsWereOn = ImageLoader::isThumbnailLoadEnabled();
  ImageLoader::enableThumbnailLoad(true);
  for (;;) {
    std::shared_ptr<FileInfo> file;
    bool rawPass = false;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_break) break;
      if (!m_files.empty()) {
        file = m_files.front();
        m_files.erase(m_files.begin());
      } else if (!m_unthumbed_files.empty()) {
        // The raw-pass file stays at the front of its list while it is converted, so addFile still
        // sees it as waiting.
        file = m_unthumbed_files.front();
        rawPass = true;
      } else {
        ImageLoader::enableThumbnailLoad(thumbnailsWereOn);
        break;
      }
    }
    std::shared_ptr<platform::PlatformImage> image;
    {
      // The decoder lock is held for the general pass and the raw pass alike.
      std::lock_guard<std::mutex> rawLock(rawDecoderMutex());
      image = rawPass ? RAWImageProvider::resizeRawImageToScale(static_cast<float>(file->scaleFactor), *file)
                      : ImageProvider::resizeImageToScale(static_cast<float>(file->scaleFactor), *file);
    }
    // A raw file whose general thumbnail failed is delivered nothing yet; it waits for the raw
    // pass, and a failure there is delivered as none.
    if (!rawPass && !image && image_tiles::isRawFormat(file->fileName)) {
      // A second chance once everything else is done.
      std::lock_guard<std::mutex> lock(m_mutex);
      m_unthumbed_files.push_back(file);
      continue;
    }
    deliver(*file, image);
    if (rawPass) {
      std::lock_guard<std::mutex> lock(m_mutex);
      // The file is removed only after its raw result has been delivered.
      m_unthumbed_files.erase(m_unthumbed_files.begin());
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  // Cleared under the lock so that addFile can tell the worker has ended and start a new one.
  m_creating = false;
}
