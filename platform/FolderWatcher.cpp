// The folder watcher over inotify: one reading thread per watcher, notices performed on the main run loop.
#include "platform/FolderWatcher.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "algotest/algotest/algotest_log.h"
#include "platform/RunLoop.h"

namespace platform {
namespace {

// Entries that appear, go or move, files closed after writing, and the folder itself going away.
// IN_ONLYDIR refuses a path that is not a folder, so a file is never watched by mistake.
constexpr uint32_t KFolderWatcherEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// Room for many events per read: a burst of changes costs one wake of the reading thread.
constexpr size_t KFolderWatcherReadBufferSize = 64 * 1024;

std::optional<FolderChangeKind> folderChangeKindOfMask(uint32_t mask) {
  if (mask & IN_Q_OVERFLOW) return FolderChangeKind::Overflowed;
  if (mask & IN_CREATE) return FolderChangeKind::Created;
  if (mask & IN_DELETE) return FolderChangeKind::Deleted;
  if (mask & IN_MOVED_FROM) return FolderChangeKind::MovedOut;
  if (mask & IN_MOVED_TO) return FolderChangeKind::MovedIn;
  if (mask & IN_CLOSE_WRITE) return FolderChangeKind::Written;
  if (mask & IN_DELETE_SELF) return FolderChangeKind::FolderDeleted;
  if (mask & IN_MOVE_SELF) return FolderChangeKind::FolderMoved;
  return std::nullopt;
}

}  // namespace

// What a queued notice finds when it runs on the main thread: the watcher while it is valid. Read
// and changed on the main thread only; the queued notices share it, so it outlives the watcher.
struct FolderWatcher::Delivery {
  FolderWatcher* watcher;
  FolderWatcherDelegate* delegate;
};

std::unique_ptr<FolderWatcher> FolderWatcher::start(const std::string& folder, FolderWatcherDelegate* delegate) {
  if (folder.empty()) {
    ALGOTEST_LOG_ERROR("folder watcher: no folder to watch");
    return nullptr;
  }
  auto watcher = create(delegate);
  if (!watcher || !watcher->watchFolder(folder)) return nullptr;
  return watcher;
}

std::unique_ptr<FolderWatcher> FolderWatcher::create(FolderWatcherDelegate* delegate) {
  if (!delegate) {
    ALGOTEST_LOG_ERROR("folder watcher: no delegate to notify");
    return nullptr;
  }
  RunLoop& mainLoop = RunLoop::main();
  const int inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify < 0) {
    ALGOTEST_LOG_ERROR("folder watcher: no inotify instance: %s", std::strerror(errno));
    return nullptr;
  }
  const int wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake < 0) {
    ALGOTEST_LOG_ERROR("folder watcher: no wake-up descriptor: %s", std::strerror(errno));
    ::close(inotify);
    return nullptr;
  }
  return std::unique_ptr<FolderWatcher>(new FolderWatcher(mainLoop, inotify, wake, delegate));
}

FolderWatcher::FolderWatcher(RunLoop& mainLoop, int inotify, int wake, FolderWatcherDelegate* delegate)
    : m_mainLoop(mainLoop),
      m_inotify(inotify),
      m_wake(wake),
      m_delivery(std::make_shared<Delivery>(Delivery{this, delegate})),
      m_reader([this] { readUntilWoken(); }) {}

FolderWatcher::~FolderWatcher() { invalidate(); }

bool FolderWatcher::isValid() const { return m_delivery->watcher != nullptr; }

bool FolderWatcher::watchFolder(const std::string& folder) {
  if (!isValid() || folder.empty()) return false;
  // Under the lock, so that the first events of the new watch find its folder.
  std::lock_guard<std::mutex> lock(m_watchesMutex);
  const int watch = inotify_add_watch(m_inotify, folder.c_str(), KFolderWatcherEvents);
  if (watch < 0) {
    ALGOTEST_LOG_ERROR("folder watcher: cannot watch %s: %s", folder.c_str(), std::strerror(errno));
    return false;
  }
  m_watches[watch] = folder;
  return true;
}

void FolderWatcher::unwatchFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(m_watchesMutex);
  for (auto it = m_watches.begin(); it != m_watches.end(); ++it) {
    if (it->second != folder) continue;
    inotify_rm_watch(m_inotify, it->first);
    m_watches.erase(it);
    return;
  }
}

void FolderWatcher::invalidate() {
  if (!isValid()) return;
  m_delivery->watcher = nullptr;
  const uint64_t one = 1;
  if (::write(m_wake, &one, sizeof(one)) != static_cast<ssize_t>(sizeof(one))) {
    ALGOTEST_LOG_ERROR("folder watcher: cannot wake the reading thread: %s", std::strerror(errno));
  }
  m_reader.join();
  ::close(m_inotify);
  ::close(m_wake);
  std::lock_guard<std::mutex> lock(m_watchesMutex);
  m_watches.clear();
}

void FolderWatcher::readUntilWoken() {
  pthread_setname_np(pthread_self(), "FolderWatcher");
  alignas(inotify_event) std::array<char, KFolderWatcherReadBufferSize> buffer;
  std::array<pollfd, 2> descriptors{{{m_inotify, POLLIN, 0}, {m_wake, POLLIN, 0}}};
  for (;;) {
    if (::poll(descriptors.data(), descriptors.size(), -1) < 0) {
      if (errno == EINTR) continue;
      ALGOTEST_LOG_ERROR("folder watcher: waiting for changes failed: %s", std::strerror(errno));
      return;
    }
    if (descriptors[1].revents != 0) return;
    if ((descriptors[0].revents & POLLIN) == 0) continue;
    const ssize_t length = ::read(m_inotify, buffer.data(), buffer.size());
    if (length < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      ALGOTEST_LOG_ERROR("folder watcher: reading changes failed: %s", std::strerror(errno));
      return;
    }
    handleEvents(buffer.data(), static_cast<size_t>(length));
  }
}

void FolderWatcher::handleEvents(const char* bytes, size_t length) {
  for (size_t offset = 0; offset + sizeof(inotify_event) <= length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(bytes + offset);
    offset += sizeof(inotify_event) + event->len;
    if (event->mask & IN_IGNORED) {
      forgetRemovedWatch(event->wd);
      continue;
    }
    const auto kind = folderChangeKindOfMask(event->mask);
    if (!kind) continue;
    FolderChange change;
    change.kind = *kind;
    if (*kind != FolderChangeKind::Overflowed) {
      std::lock_guard<std::mutex> lock(m_watchesMutex);
      const auto watched = m_watches.find(event->wd);
      if (watched == m_watches.end()) continue;  // unwatched since the kernel queued it
      change.folder = watched->second;
    }
    if (event->len > 0) change.name = event->name;  // the kernel pads the name with NULs
    change.isFolder = (event->mask & IN_ISDIR) != 0;
    if (*kind == FolderChangeKind::MovedOut || *kind == FolderChangeKind::MovedIn) change.cookie = event->cookie;
    post(event->wd, std::move(change));
  }
}

void FolderWatcher::post(int watch, FolderChange change) {
  const bool anyFolder = change.kind == FolderChangeKind::Overflowed;
  m_mainLoop.performOnMainThread(
      [delivery = m_delivery, watch, anyFolder, change = std::move(change)] {
        FolderWatcher* watcher = delivery->watcher;
        if (!watcher) return;
        if (!anyFolder) {
          std::lock_guard<std::mutex> lock(watcher->m_watchesMutex);
          if (!watcher->m_watches.contains(watch)) return;
        }
        delivery->delegate->folderDidChange(*watcher, change);
      },
      false);
}

void FolderWatcher::forgetRemovedWatch(int watch) {
  // On the main thread, behind the notices of the same watch (its folder-deleted notice among them).
  m_mainLoop.performOnMainThread(
      [delivery = m_delivery, watch] {
        FolderWatcher* watcher = delivery->watcher;
        if (!watcher) return;
        std::lock_guard<std::mutex> lock(watcher->m_watchesMutex);
        watcher->m_watches.erase(watch);
      },
      false);
}

}  // namespace platform
