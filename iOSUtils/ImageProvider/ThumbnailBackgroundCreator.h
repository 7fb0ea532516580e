// Thumbnail files for a queue of file records, made on one background thread; raw files last.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "iOSUtils/ImageProvider/FileInfo.h"

namespace platform {
class PlatformImage;
}

// Whoever shows a file's thumbnail; called on the main thread with the picture or none.
class ThumbnailView {
 public:
  virtual ~ThumbnailView() = default;
  virtual void updateImage(std::shared_ptr<platform::PlatformImage> image) = 0;
};

// Works through the most recent files first. A raw file whose general thumbnail fails is put
// back and converted in full after every other file, since that is slow. Every thumbnail is made
// under the raw-decoder lock.
class ThumbnailBackgroundCreator {
 public:
  static ThumbnailBackgroundCreator& getThumbnailBackgroundCreator();
  ~ThumbnailBackgroundCreator();

  // Queues the file at the front for the view (a file already queued moves there with the new
  // view); a file waiting for the raw pass changes nothing. Starts the worker when none runs.
  void addFile(std::shared_ptr<FileInfo> file, ThumbnailView* view);
  // Stops the worker before its next file.
  void breakThread();
  // Waits for the worker to end (it ends when the queues are empty or it was stopped).
  void waitForWorker();

  // What is queued, most recent first, and what waits for the raw pass.
  std::vector<std::string> queuedFileNames() const;
  std::vector<std::string> unthumbedFileNames() const;

 private:
  void startWorkerLocked();
  void creatingThumbnails();
  // Writes the picture as the file's thumbnail and sets its flag; tells the view on the main thread.
  void deliver(FileInfo& file, const std::shared_ptr<platform::PlatformImage>& image);

  mutable std::mutex m_mutex;
  std::vector<std::shared_ptr<FileInfo>> m_files;
  std::vector<std::shared_ptr<FileInfo>> m_unthumbed_files;
  std::map<std::string, ThumbnailView*> m_views;
  bool m_creating = false;
  bool m_break = false;
  std::thread m_worker;
};
