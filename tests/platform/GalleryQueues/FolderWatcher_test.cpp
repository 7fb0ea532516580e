// The folder watcher on real folders: each change once, on the main run loop, none after it stops.
#include "platform/FolderWatcher.h"

#include <gtest/gtest.h>

#include "tests/support/CountedWakes.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::FolderChange;
using platform::FolderChangeKind;
using platform::FolderWatcher;

// Each change and the thread that delivered it are stored at the same index, so tests can check
// where each notice was delivered.
class FolderWatcherRecorder final : public platform::FolderWatcherDelegate {
 public:
  void folderDidChange(FolderWatcher&, const FolderChange& change) override {
    changes.push_back(change);
    threads.push_back(std::this_thread::get_id());
  }

  std::vector<FolderChange> changes;
  std::vector<std::thread::id> threads;
};

class FolderWatcherTest : public ::testing::Test {
 protected:
  // Runs the main loop until a notice of that kind names the entry; the kernel reports one folder's
  // changes in order, so every notice of what the test did before has arrived by then.
  bool runUntilNoticeOf(const std::string& name, FolderChangeKind kind) {
    // Polls the main loop every 2 ms and scans every recorded change. It returns false once the
    // deadline passes, so the caller's assertion fails instead of the test hanging.
    testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
    while (!deadline.passed()) {
      main.loop.runPending();
      for (const FolderChange& change : recorder.changes) {
        if (change.name == name && change.kind == kind) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Makes an empty file whose notices close a sequence of changes: its creation and, last, its
  // closing after writing, which the watcher's thread may read apart from the creation.
  void makeEndMark(const std::string& folder) { std::ofstream(folder + "/end-mark"); }
  // The Written notice is the end mark's last, so every notice of earlier changes in that folder
  // has arrived when it shows up.
  bool runUntilEndMarkWritten() { return runUntilNoticeOf("end-mark", FolderChangeKind::Written); }

  // The default mode truncates the file; passing std::ios::app appends instead, giving a write
  // without a creation.
  static void writeText(const std::string& path, const char* text, std::ios::openmode mode = std::ios::out) {
    std::ofstream stream(path, mode);
    stream << text;
  }

  // Counts the notices the reading thread queues on the main loop.
  testsupport::CountedWakes* queued = nullptr;
  // Members are initialised in declaration order. Because queued is declared before main, its null
  // default is applied first and this lambda then sets it; declared after main, it would be reset
  // to null. The counter itself is handed to the loop as a unique_ptr.
  testsupport::VirtualMainRunLoop main{0, [this] {
                                         auto wakes = std::make_unique<testsupport::CountedWakes>();
                                         queued = wakes.get();
                                         return wakes;
                                       }()};
  testsupport::TemporaryFolder folder;
  FolderWatcherRecorder recorder;
};

FolderChange folderWatcherChange(const std::string& folder, const std::string& name, FolderChangeKind kind,
                                 bool isFolder = false) {
  // Cookie 0 for notices that are not part of a rename; the rename expectations spell out their
  // cookies.
  return FolderChange{folder, name, kind, isFolder, 0};
}

TEST_F(FolderWatcherTest, AWriteToAWatchedFileReachesTheMainRunLoopOnce) {
  const std::string path = folder.path().string();
  writeText(folder.file("photo.jpg"), "before");
  // The file existed before watching began, so the append yields a Written notice and no Created.
  auto watcher = FolderWatcher::start(path, &recorder);
  ASSERT_NE(watcher, nullptr);

  writeText(folder.file("photo.jpg"), " after", std::ios::app);
  makeEndMark(path);
  ASSERT_TRUE(runUntilEndMarkWritten());

  EXPECT_EQ(recorder.changes, (std::vector<FolderChange>{
                                  folderWatcherChange(path, "photo.jpg", FolderChangeKind::Written),
                                  folderWatcherChange(path, "end-mark", FolderChangeKind::Created),
                                  folderWatcherChange(path, "end-mark", FolderChangeKind::Written),
                              }));
  // Every notice was delivered on the test's own thread, the one running the main loop.
  for (const auto& thread : recorder.threads) EXPECT_EQ(thread, std::this_thread::get_id());
}

TEST_F(FolderWatcherTest, EntriesCreatedDeletedAndRenamedAreEachReported) {
  const std::string path = folder.path().string();
  auto watcher = FolderWatcher::start(path, &recorder);
  ASSERT_NE(watcher, nullptr);

  std::filesystem::create_directory(folder.file("album"));
  writeText(folder.file("a.png"), "png");
  std::filesystem::rename(folder.file("a.png"), folder.file("b.png"));
  std::filesystem::remove(folder.file("b.png"));
  std::filesystem::rename(folder.file("album"), folder.file("holiday"));
  makeEndMark(path);
  ASSERT_TRUE(runUntilEndMarkWritten());

  // Ten notices in all: the folder's creation, the file's creation and write, two per rename, the
  // deletion, and two for the end mark.
  ASSERT_EQ(recorder.changes.size(), 10u);
  // Each rename's MovedOut and MovedIn share a cookie. The two renames' cookies are nonzero and
  // differ, and the whole list is compared below.
  const uint32_t fileRename = recorder.changes[3].cookie;
  const uint32_t folderRename = recorder.changes[6].cookie;
  EXPECT_NE(fileRename, 0u);
  EXPECT_NE(folderRename, 0u);
  EXPECT_NE(fileRename, folderRename);
  EXPECT_EQ(recorder.changes, (std::vector<FolderChange>{
                                  folderWatcherChange(path, "album", FolderChangeKind::Created, true),
                                  folderWatcherChange(path, "a.png", FolderChangeKind::Created),
                                  folderWatcherChange(path, "a.png", FolderChangeKind::Written),
                                  {path, "a.png", FolderChangeKind::MovedOut, false, fileRename},
                                  {path, "b.png", FolderChangeKind::MovedIn, false, fileRename},
                                  folderWatcherChange(path, "b.png", FolderChangeKind::Deleted),
                                  {path, "album", FolderChangeKind::MovedOut, true, folderRename},
                                  {path, "holiday", FolderChangeKind::MovedIn, true, folderRename},
                                  folderWatcherChange(path, "end-mark", FolderChangeKind::Created),
                                  folderWatcherChange(path, "end-mark", FolderChangeKind::Written),
                              }));
}

TEST_F(FolderWatcherTest, OneWatcherServesSeveralFoldersUntilEachIsUnwatchedOrGone) {
  const std::string first = folder.file("first");
  const std::string second = folder.file("second");
  std::filesystem::create_directory(first);
  std::filesystem::create_directory(second);
  auto watcher = FolderWatcher::create(&recorder);
  ASSERT_NE(watcher, nullptr);
  ASSERT_TRUE(watcher->watchFolder(first));
  ASSERT_TRUE(watcher->watchFolder(second));
  // Watching a folder already watched again still returns true.
  EXPECT_TRUE(watcher->watchFolder(second));

  std::filesystem::create_directory(second + "/in-second");
  ASSERT_TRUE(runUntilNoticeOf("in-second", FolderChangeKind::Created));
  // After unwatching, the new subfolder in second yields nothing. Removing first reports its
  // subfolder's deletion, then FolderDeleted for the folder itself.
  watcher->unwatchFolder(second);
  std::filesystem::create_directory(second + "/after-unwatching");
  std::filesystem::create_directory(first + "/in-first");
  std::filesystem::remove_all(first);
  // The folder's own deletion carries an empty entry name, so the wait matches on that.
  ASSERT_TRUE(runUntilNoticeOf("", FolderChangeKind::FolderDeleted));

  EXPECT_EQ(recorder.changes, (std::vector<FolderChange>{
                                  folderWatcherChange(second, "in-second", FolderChangeKind::Created, true),
                                  folderWatcherChange(first, "in-first", FolderChangeKind::Created, true),
                                  folderWatcherChange(first, "in-first", FolderChangeKind::Deleted, true),
                                  folderWatcherChange(first, "", FolderChangeKind::FolderDeleted),
                              }));
}

TEST_F(FolderWatcherTest, NoWatcherWhereThereIsNothingToWatchOrNoOneToTell) {
  writeText(folder.file("file.jpg"), "jpeg");
  struct Case {
    const char* what;
    std::string path;
    platform::FolderWatcherDelegate* delegate;
  };
  // start returns null for an empty path, a missing folder, a regular file and a null delegate.
  const std::vector<Case> cases = {
      {"no path", "", &recorder},
      {"a missing folder", folder.file("missing"), &recorder},
      {"a file", folder.file("file.jpg"), &recorder},
      {"no delegate", folder.path().string(), nullptr},
  };
  for (const Case& unwatchable : cases) {
    EXPECT_EQ(FolderWatcher::start(unwatchable.path, unwatchable.delegate), nullptr) << unwatchable.what;
  }
  auto watcher = FolderWatcher::create(&recorder);
  ASSERT_NE(watcher, nullptr);
  // create succeeds with a delegate alone, but adding a missing folder to it returns false.
  EXPECT_FALSE(watcher->watchFolder(folder.file("missing")));
}

TEST_F(FolderWatcherTest, InvalidatingDropsTheNoticesAlreadyQueued) {
  auto watcher = FolderWatcher::start(folder.path().string(), &recorder);
  ASSERT_NE(watcher, nullptr);
  // The count is read before the writes, so reaching one more proves the reading thread queued a
  // notice on the main loop that has not run yet.
  const int queuedBefore = queued->count();
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) writeText(folder.file(name), "jpeg");
  ASSERT_TRUE(queued->waitForCount(queuedBefore + 1)) << "the reading thread queued no notice";

  // Invalidating before the loop runs drops the queued notices undelivered. Afterwards the watcher
  // reports itself invalid and refuses new folders.
  watcher->invalidate();
  main.loop.runPending();
  EXPECT_TRUE(recorder.changes.empty());
  EXPECT_FALSE(watcher->isValid());
  EXPECT_FALSE(watcher->watchFolder(folder.path().string()));
}

}  // namespace
