// Gathering folder notices into library changes and handing them to the library's observers.
#include "platform/PhotoLibraryChanges.h"

#include <algorithm>

#include "platform/BackgroundWork.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"

namespace platform {

PhotoLibraryChanges::PhotoLibraryChanges(PhotoLibraryFetch library)
    : m_library(std::move(library)), m_watcher(FolderWatcher::create(this)) {
  // Watching starts at once; when FolderWatcher::create gave no watcher, watchObservedFolders
  // returns without watching anything.
  watchObservedFolders();
}

PhotoLibraryChanges::~PhotoLibraryChanges() {
  // The pending gathering and the watcher are invalidated before the observer list is cleared.
  if (m_gathering) m_gathering->invalidate();
  if (m_watcher) m_watcher->invalidate();
  // Taking the mutex waits for any delivery holding it. Clearing the shared list leaves a later
  // delivery, which keeps m_observers alive, with nobody to call.
  std::lock_guard<std::mutex> lock(m_observers->mutex);
  m_observers->list.clear();
}

void PhotoLibraryChanges::registerChangeObserver(PhotoLibraryChangeObserver* observer) {
  std::lock_guard<std::mutex> lock(m_observers->mutex);
  // Registering the same observer twice keeps one entry, so it is called once per change.
  if (std::find(m_observers->list.begin(), m_observers->list.end(), observer) == m_observers->list.end())
    m_observers->list.push_back(observer);
}

void PhotoLibraryChanges::unregisterChangeObserver(PhotoLibraryChangeObserver* observer) {
  std::lock_guard<std::mutex> lock(m_observers->mutex);
  // Holding the mutex makes a delivery under way finish before the observer leaves the list.
  std::erase(m_observers->list, observer);
}

void PhotoLibraryChanges::watchObservedFolders() {
  if (!m_watcher) return;
  std::set<std::string> current;
  // Watching a renamed folder again under its new name keeps its one watch, so the old name is
  // let go of afterwards without ending it.
  for (const std::string& folder : m_library.observedFolders()) {
    // Only folders whose watch succeeds are recorded, so a failed folder is tried again when the
    // next gathering ends.
    if (m_watcher->watchFolder(folder)) current.insert(folder);
  }
  for (const std::string& folder : m_watchedFolders) {
    // Folders that are no longer part of the library, such as a removed album, are let go.
    if (!current.count(folder)) m_watcher->unwatchFolder(folder);
  }
  m_watchedFolders = std::move(current);
}

void PhotoLibraryChanges::folderDidChange(FolderWatcher&, const FolderChange&) {
  // While a gathering is open, further notices are absorbed; only the first notice starts the
  // timer.
  if (m_gathering && m_gathering->isValid()) return;
  m_gathering = RunLoop::main().scheduleTimer(KGatheringSeconds, false, [this](Timer&) { gatheringEnded(); });
}

void PhotoLibraryChanges::gatheringEnded() {
  // Cleared first, so a notice arriving after this point opens a new gathering instead of being
  // absorbed.
  m_gathering.reset();
  // Watching again picks up album folders created or renamed during the burst.
  watchObservedFolders();
  auto change = std::make_shared<const PhotoLibraryChange>(m_library);
  // The lambda captures the shared observers and the change, not this, so the delivery never
  // reaches back into this object.
  ConcurrentQueue::global().async([observers = m_observers, change] {
    std::lock_guard<std::mutex> lock(observers->mutex);
    for (PhotoLibraryChangeObserver* observer : observers->list) observer->photoLibraryDidChange(change);
  });
}

}  // namespace platform
