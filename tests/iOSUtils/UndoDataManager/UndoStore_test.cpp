// The undo and session file store on temporary folders: numbering, cache, deletions, folders and
// their modes, document commits with crashes between their steps, failed writes and the launch
// clean-up.
#include "iOSUtils/UndoDataManager/UndoStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/iOSUtils/UndoDataManager/SwitchableFileWriter.h"
#include "tests/iOSUtils/UndoDataManager/SmoothTile.h"
#include "tests/iOSUtils/UndoDataManager/UndoStoreTestApi.h"
#include "tests/support/BlockedThread.h"
#include "tests/support/FileModes.h"
#include "tests/support/LoadScaledDeadline.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using mendora_test::smoothTile;
using testsupport::readFileText;

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Byte i is (7 i + 13 seed) mod 251; seed 1 gives 13, 20, 27, ..., so different seeds give
// different contents of the same length.
Bytes pattern(int length, int seed) {
  Bytes bytes(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) bytes[i] = static_cast<unsigned char>((i * 7 + seed * 13) % 251);
  return bytes;
}

// A writer whose writes, while the disk is full, fail only once the test opens a gate, so a test
// can hold a failing write in the middle of a writer pass.
class GatedFailingWriter : public UndoFileWriter {
 public:
  // diskFull sends writes to the gate, writeWaiting tells the test a write is held there, and open
  // lets held and later full-disk writes fail.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool diskFull = false;
    bool writeWaiting = false;
    bool open = false;
  };
  explicit GatedFailingWriter(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
  bool writeFile(const std::string& path, const void* data, size_t size) override {
    {
      std::unique_lock lock(m_gate->mutex);
      // A write that finds the disk full returns false without touching the file, and only after
      // the test has opened the gate.
      if (m_gate->diskFull) {
        m_gate->writeWaiting = true;
        m_gate->changed.notify_all();
        // Waiting releases the mutex, so the test can change diskFull and set open while this
        // write is held.
        m_gate->changed.wait(lock, [&] { return m_gate->open; });
        return false;
      }
    }
    // A write with the disk not full goes to the POSIX writer outside the lock.
    return m_posix.writeFile(path, data, size);
  }

 private:
  std::shared_ptr<Gate> m_gate;
  PosixUndoFileWriter m_posix;
};

// A writer that holds every blob write until the test releases it, so a test can act while a blob
// is being written. Documents are written at once.
class HeldBlobWriter : public UndoFileWriter {
 public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    // writing is set by the first blob write; released stays set, so every blob write after the
    // release passes without waiting.
    bool writing = false;
    bool released = false;

    void waitUntilWriting() {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return writing; });
    }
    void release() {
      {
        std::lock_guard lock(mutex);
        released = true;
      }
      changed.notify_all();
    }
  };
  explicit HeldBlobWriter(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
  bool writeFile(const std::string& path, const void* data, size_t size) override {
    // Only paths containing "unodata", the blob files, are held; documents pass straight to the
    // POSIX writer.
    if (path.find("unodata") != std::string::npos) {
      std::unique_lock lock(m_gate->mutex);
      m_gate->writing = true;
      m_gate->changed.notify_all();
      m_gate->changed.wait(lock, [&] { return m_gate->released; });
    }
    return m_posix.writeFile(path, data, size);
  }

 private:
  std::shared_ptr<Gate> m_gate;
  PosixUndoFileWriter m_posix;
};

class UndoStoreTest : public ::testing::Test {
 protected:
  // Every test gets its own store over its own temporary folder, with a writer that reads
  // m_diskFull on each write.
  UndoStoreTest() { makeStore(); }

  void makeStore() {
    // The old store is destroyed before the new one is made, so two stores never work over the
    // same folder at once.
    m_store.reset();
    m_store = std::make_unique<UndoStore>(m_folder.path().string(), std::make_unique<SwitchableFileWriter>(m_diskFull));
  }
  UndoStore& store() { return *m_store; }
  fs::path session(int id) const { return m_folder.path() / "sessions" / ("session" + std::to_string(id)); }

  // Returns the blob's number; the full-disk test below expects 0 when the store refuses a blob.
  int save(const Bytes& bytes) { return store().saveData(bytes.data(), static_cast<int>(bytes.size())); }
  Bytes load(int number) {
    // Starts at -1 so a miss shows that the store set the length to 0 itself.
    int length = -1;
    void* data = store().mallocAndLoadDataWidthIndex(number, &length);
    if (!data) {
      EXPECT_EQ(length, 0);
      return {};
    }
    Bytes bytes(static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + length);
    std::free(data);
    return bytes;
  }
  void writeDocuments(const std::string& mainText, const std::string& activeText) {
    // Both documents go to the store in one call, committed as a pair.
    store().writeSessionDocuments({{"main.xml", mainText.data(), static_cast<int>(mainText.size())},
                                   {"active.xml", activeText.data(), static_cast<int>(activeText.size())}});
  }

  testsupport::TemporaryFolder m_folder;
  std::shared_ptr<std::atomic<bool>> m_diskFull = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<UndoStore> m_store;
};

// With the cache on, a blob loads from memory before any file exists, then from its file after the
// flush. A 1000-byte blob is written to its file as it is.
TEST_F(UndoStoreTest, ABlobLoadsTheSameBytesFromTheCacheAndThenFromItsFile) {
  ASSERT_TRUE(store().setActiveSession(1, true));
  const Bytes tile = smoothTile();
  const Bytes small = pattern(1000, 1);
  const int tileNumber = save(tile);
  const int smallNumber = save(small);
  EXPECT_EQ(load(tileNumber), tile) << "before the writer ran";
  EXPECT_FALSE(fs::exists(session(1) / ("unodata" + std::to_string(tileNumber))));
  ASSERT_TRUE(store().flushCache(true));
  EXPECT_EQ(store().totalBytesInBuffer(), 0u);
  EXPECT_EQ(load(tileNumber), tile) << "from the file";
  EXPECT_EQ(load(smallNumber), small);
  EXPECT_EQ(readFileText(session(1) / ("unodata" + std::to_string(smallNumber))),
            std::string(small.begin(), small.end()))
      << "small blobs are stored raw";
  // A number never handed out gives null and length 0, checked in load.
  EXPECT_TRUE(load(999).empty()) << "a number never saved";
}

// With the cache off the blob is written during saveData; the 1 MiB tile is stored under the magic
// header in less than half its size and loads back whole.
TEST_F(UndoStoreTest, ALargeBlobWrittenWithTheCacheOffIsStoredCompressed) {
  store().setActiveSession(1, true);
  store().setCacheEnabled(false);
  const Bytes tile = smoothTile();
  const int number = save(tile);
  ASSERT_GT(number, 0);
  const std::string stored = readFileText(session(1) / ("unodata" + std::to_string(number)));
  EXPECT_EQ(stored.substr(0, 12), "CoMpSigIqTX1");
  EXPECT_LT(stored.size(), tile.size() / 2);
  EXPECT_EQ(load(number), tile);
}

// Blobs and queued session documents share one counter: blobs get 1 and 2, the document takes 3,
// the next blob 4. setLastFileNumber(40) makes the next one 41. The flush checks that the queue
// empties in both cache modes.
TEST_F(UndoStoreTest, NumbersGrowByOneAndAQueuedSessionWriteTakesOne) {
  for (const bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cache on" : "cache off");
    makeStore();
    store().setActiveSession(1, true);
    store().setCacheEnabled(cached);
    EXPECT_EQ(save(pattern(10, 0)), 1);
    EXPECT_EQ(save(pattern(10, 1)), 2);
    store().writeSessionData("<x/>", 4, "main.xml");
    EXPECT_EQ(save(pattern(10, 2)), 4) << "the session write used number 3";
    EXPECT_EQ(store().getLastFileNumber(), 4);
    store().setLastFileNumber(40);
    EXPECT_EQ(save(pattern(10, 3)), 41);
    EXPECT_TRUE(store().flushCache(true));
  }
}

// A deletion is carried out only by a document save of the session it was asked in; saving session
// 2 leaves session 1's file.
TEST_F(UndoStoreTest, ADeletionWaitsForTheNextSaveOfItsOwnFolder) {
  store().setActiveSession(1, true);
  store().setCacheEnabled(false);
  const int number = save(pattern(100, 0));
  const fs::path file = session(1) / ("unodata" + std::to_string(number));
  store().deleteDataFileWithIndex(number);
  EXPECT_TRUE(fs::exists(file)) << "nothing is deleted before a session save";

  store().setActiveSession(2, true);
  writeDocuments("<main/>", "<active/>");
  EXPECT_TRUE(fs::exists(file)) << "a save of another session does not carry it out";

  store().setActiveSession(1, true);
  writeDocuments("<main/>", "<active/>");
  EXPECT_FALSE(fs::exists(file));
}

// The documents on disk still name the blob while the save that would forget it is not committed.
TEST_F(UndoStoreTest, AFailedCommitKeepsItsFoldersDeletionsWaiting) {
  // The disk fills between the deletion and the commit that should carry it out, so the commit
  // fails and the blob must survive until a later commit succeeds.
  store().setActiveSession(1, true);
  store().setCacheEnabled(false);
  const int number = save(pattern(100, 0));
  writeDocuments("<main id='1'/>", "<active id='1'/>");
  const fs::path file = session(1) / ("unodata" + std::to_string(number));
  store().deleteDataFileWithIndex(number);

  *m_diskFull = true;
  ::testing::internal::CaptureStderr();
  writeDocuments("<main id='2'/>", "<active id='2'/>");
  EXPECT_TRUE(store().hasWriteFailure());
  EXPECT_TRUE(fs::exists(file)) << "deleted while the committed documents still name it";
  *m_diskFull = false;
  EXPECT_TRUE(store().flushCache(true));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main id='2'/>");
  EXPECT_FALSE(fs::exists(file)) << "the commit that succeeded carries the deletion out";
}

// A blob still in the cache when deleted is dropped from the queue, while the blob saved before it
// reaches its file.
TEST_F(UndoStoreTest, ABlobDeletedBeforeTheWriterTookItNeverReachesTheDisk) {
  store().setActiveSession(1, true);
  const int kept = save(pattern(100, 1));
  const int deleted = save(pattern(100, 2));
  store().deleteDataFileWithIndex(deleted);
  writeDocuments("<main/>", "<active/>");
  ASSERT_TRUE(store().flushCache(true));
  EXPECT_TRUE(fs::exists(session(1) / ("unodata" + std::to_string(kept))));
  EXPECT_FALSE(fs::exists(session(1) / ("unodata" + std::to_string(deleted))));
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main/>");
}

// The pending deletion lives only in the store: a new store over the same folder saves documents
// and the file stays.
TEST_F(UndoStoreTest, DeletionsStillWaitingAtExitAreForgotten) {
  store().setActiveSession(1, true);
  store().setCacheEnabled(false);
  const int number = save(pattern(100, 0));
  store().deleteDataFileWithIndex(number);
  makeStore();
  store().setActiveSession(1, true);
  writeDocuments("<main/>", "<active/>");
  EXPECT_TRUE(fs::exists(session(1) / ("unodata" + std::to_string(number))));
}

// Waiting documents are replaced by name: the queue holds only the second main, 13 bytes, and the
// third active, 15 bytes, so 28 bytes in all.
TEST_F(UndoStoreTest, ANewerDocumentReplacesAWaitingOlderOne) {
  store().setActiveSession(1, true);
  writeDocuments("<main v='1'/>", "<active v='1'/>");
  writeDocuments("<main v='2'/>", "<active v='2'/>");
  store().writeSessionData("<active v='3'/>", 15, "active.xml");
  EXPECT_EQ(store().totalBytesInBuffer(), std::string("<main v='2'/><active v='3'/>").size())
      << "the replaced documents left the cache";
  ASSERT_TRUE(store().flushCache(true));
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main v='2'/>");
  EXPECT_EQ(readFileText(session(1) / "active.xml"), "<active v='3'/>");
}

// A document reads back one byte longer than written, the extra byte being a terminating zero: 31
// characters give size 32. Each cache mode uses its own session folder.
TEST_F(UndoStoreTest, ADocumentReadsBackWithATerminatingZero) {
  for (const bool cached : {true, false}) {
    SCOPED_TRACE(cached ? "cache on" : "cache off");
    store().setCacheEnabled(cached);
    store().setActiveSession(cached ? 1 : 2, true);
    const std::string text = "<Vellicor><Session/></Vellicor>";
    store().writeSessionData(text.data(), static_cast<int>(text.size()), "main.xml");
    store().setActiveSession(cached ? 1 : 2, true);
    int size = -1;
    char* read = store().readAndMallocSessionDataWithName("main.xml", &size);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(size, static_cast<int>(text.size()) + 1);
    EXPECT_STREQ(read, text.c_str());
    std::free(read);
    // A document that does not exist gives null and size 0.
    EXPECT_EQ(store().readAndMallocSessionDataWithName("missing.xml", &size), nullptr);
    EXPECT_EQ(size, 0);
  }
}

// Only folders named session followed by a number, directly under sessions, count: not session7
// inside session3, not sessionX, not the file session5.
TEST_F(UndoStoreTest, SessionFolders) {
  fs::create_directories(session(3));
  fs::create_directories(session(12));
  fs::create_directories(session(3) / "session7");  // inside a session, not a session
  fs::create_directories(m_folder.path() / "sessions" / "sessionX");
  std::ofstream(m_folder.path() / "sessions" / "session5") << "a file";
  std::vector<int> ids = store().getAvailableSessionsIds();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{3, 12}));

  // Removing a session folder that does not exist is reported as success.
  EXPECT_TRUE(store().removeSessionDirectory(44)) << "no such folder";
  EXPECT_TRUE(store().removeSessionDirectory(12));
  EXPECT_FALSE(fs::exists(session(12)));

  EXPECT_EQ(store().getSessionDirectory(), "");
  store().setCacheEnabled(false);
  const int number = save(pattern(10, 0));
  EXPECT_TRUE(fs::exists(session(12245933) / ("unodata" + std::to_string(number))))
      << "a write before any session was made active";

  // Making a session active again keeps the files already in its folder.
  store().setActiveSession(3, true);
  std::ofstream(session(3) / "kept") << "x";
  store().setActiveSession(3, true);
  EXPECT_EQ(store().getSessionDirectory(), session(3).string());
  EXPECT_TRUE(fs::exists(session(3) / "kept")) << "activating again keeps the contents";
}

// Removing a session drops its queued blob and documents, so the writer never brings the folder
// back.
TEST_F(UndoStoreTest, RemovingASessionDropsItsWaitingWrites) {
  store().setActiveSession(5, true);
  save(pattern(100, 1));
  writeDocuments("<main/>", "<active/>");
  EXPECT_TRUE(store().removeSessionDirectory(5));
  ASSERT_TRUE(store().flushCache(true));
  EXPECT_EQ(store().totalBytesInBuffer(), 0u);
  EXPECT_FALSE(fs::exists(session(5))) << "the writer did not bring the folder back";
}

// Blobs, documents and session files hold the photo's pixels: whatever the umask, and also in folders
// an older version left open to others or over a document's temporary a crash left behind.
TEST_F(UndoStoreTest, SessionFoldersAndFilesAreTheUsersAlone) {
  // Under umask 022 new entries would come out 0755 and 0644; the store must give 0700 folders and
  // 0600 files, also to the folders made 0755 here beforehand.
  const testsupport::ScopedUmask umask(022);
  fs::create_directories(session(2));
  fs::permissions(m_folder.path() / "sessions", fs::perms(0755));
  fs::permissions(session(2), fs::perms(0755));
  std::ofstream(session(2) / "main.xml.writing") << "a crash's leftover";
  fs::permissions(session(2) / "main.xml.writing", fs::perms(0644));

  store().setActiveSession(2, true);
  save(smoothTile());
  writeDocuments("<main/>", "<active/>");
  store().createUniqueSessionFile();
  ASSERT_TRUE(store().flushCache(true));
  store().setActiveSession(3, true);

  for (const fs::path& folder : {m_folder.path() / "sessions", session(2), session(3)})
    EXPECT_EQ(testsupport::fileMode(folder.string()), 0700u) << folder;
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(session(2))) {
    EXPECT_EQ(testsupport::fileMode(entry.path().string()), 0600u) << entry.path();
    names.insert(entry.path().filename().string());
  }
  // Four names in all: the blob, both documents and the unique session file. The leftover
  // temporary is no longer there under its own name.
  EXPECT_TRUE(names.contains("main.xml") && names.contains("active.xml")) << names.size() << " files";
  EXPECT_EQ(names.size(), 4u) << "the blob, the two documents and the session file";
}

// Each of 300 calls creates a new empty file in the active session's folder, 10 to 21 characters
// long, letters a to y at even positions and digits 0 to 8 at odd ones, never a name twice.
TEST_F(UndoStoreTest, UniqueSessionFilesAreNewAndOfTheNameForm) {
  store().setActiveSession(1, true);
  std::set<std::string> names;
  for (int i = 0; i < 300; ++i) {
    const fs::path path = store().createUniqueSessionFile();
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(fs::file_size(path), 0u);
    EXPECT_EQ(path.parent_path(), session(1));
    const std::string name = path.filename().string();
    ASSERT_GE(name.size(), 10u);
    ASSERT_LE(name.size(), 21u);
    for (size_t k = 0; k < name.size(); ++k) {
      if (k % 2 == 0) {
        EXPECT_TRUE(name[k] >= 'a' && name[k] <= 'y') << name;
      } else {
        EXPECT_TRUE(name[k] >= '0' && name[k] <= '8') << name;
      }
    }
    EXPECT_TRUE(names.insert(name).second) << "returned twice: " << name;
  }
}

// The generator draws the names of files that already exist: none of them is handed out (or emptied).
TEST_F(UndoStoreTest, AUniqueSessionFileNeverTakesTheNameOfAnExistingFile) {
  // Reseeding with 7 makes the generator draw the three taken names again: the fresh file must get
  // another name and the taken files keep their contents.
  store().setActiveSession(1, true);
  UndoStoreTestApi::seedNameGenerator(store(), 7);
  std::vector<std::string> taken;
  for (int i = 0; i < 3; ++i) {
    taken.push_back(store().createUniqueSessionFile());
    std::ofstream(taken.back()) << "kept " << i;
  }
  UndoStoreTestApi::seedNameGenerator(store(), 7);
  const std::string fresh = store().createUniqueSessionFile();
  EXPECT_EQ(std::find(taken.begin(), taken.end(), fresh), taken.end()) << fresh << " was handed out again";
  EXPECT_EQ(fs::file_size(fresh), 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(readFileText(taken[i]), "kept " + std::to_string(i));
}

// A crash after the save is decided: the next launch completes it. A crash before: the previous
// documents stay and the temporaries go.
TEST_F(UndoStoreTest, ACrashBetweenCommitStepsLeavesTheOldPairOrTheNewOne) {
  // A commit writes the documents under .writing names, then the commit.pending marker, then
  // renames. Stopped before the renames, the old main stays; a new store completes the save from
  // the marker.
  store().setActiveSession(1, true);
  store().setCacheEnabled(false);
  writeDocuments("<main id='1'/>", "<active id='1'/>");

  UndoStoreTestApi::stopCommitsBeforeFinalStep(store());
  writeDocuments("<main id='2'/>", "<active id='2'/>");
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main id='1'/>") << "not current before the final step";
  makeStore();
  store().completeInterruptedSaves();
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main id='2'/>");
  EXPECT_EQ(readFileText(session(1) / "active.xml"), "<active id='2'/>");

  // Killed while writing the temporaries, before the marker.
  std::ofstream(session(1) / "main.xml.writing") << "<main id='3'/>";
  std::ofstream(session(1) / "active.xml.writing") << "<act";
  std::ofstream(session(1) / "commit.pending.writing") << "main.x";
  makeStore();
  store().completeInterruptedSaves();
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main id='2'/>");
  EXPECT_EQ(readFileText(session(1) / "active.xml"), "<active id='2'/>");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(session(1))) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"active.xml", "main.xml"}));
}

// A folder named main.xml makes the rename fail: the failure is logged and flagged, the documents
// stay queued and the marker stays. Once the folder is gone, a flush completes the save and clears
// marker and flag.
TEST_F(UndoStoreTest, ARenameThatFailsKeepsTheSaveWaitingUntilItCanBeDone) {
  store().setActiveSession(1, true);
  store().setCacheEnabled(false);
  // A folder in the document's place: the temporary cannot take the name.
  fs::create_directories(session(1) / "main.xml" / "inside");
  ::testing::internal::CaptureStderr();
  writeDocuments("<main/>", "<active/>");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Cannot give the saved document"), std::string::npos) << log;
  EXPECT_TRUE(store().hasWriteFailure());
  EXPECT_GT(store().totalBytesInBuffer(), 0u) << "the save was dropped";
  EXPECT_TRUE(fs::exists(session(1) / "commit.pending")) << "the launch could not complete the save";

  fs::remove_all(session(1) / "main.xml");
  ASSERT_TRUE(store().flushCache(true));
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main/>");
  EXPECT_EQ(readFileText(session(1) / "active.xml"), "<active/>");
  EXPECT_FALSE(fs::exists(session(1) / "commit.pending"));
  EXPECT_FALSE(store().hasWriteFailure());
}

// A marker naming one path outside the session's documents is discarded whole: main.xml.writing is
// removed too, not renamed, and the file outside the folder keeps its name.
TEST_F(UndoStoreTest, ACommitMarkerNamingAnythingButTheSessionDocumentsIsDiscarded) {
  fs::create_directories(session(1));
  std::ofstream(session(1) / "main.xml") << "<main id='1'/>";
  std::ofstream(session(1) / "main.xml.writing") << "<main id='2'/>";
  std::ofstream(m_folder.path() / "sessions" / "planted.writing") << "outside";
  std::ofstream(session(1) / "commit.pending") << "main.xml\n../planted\n";
  ::testing::internal::CaptureStderr();
  store().completeInterruptedSaves();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("names \"../planted\", no session document; discarded."), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(m_folder.path() / "sessions" / "planted")) << "a file outside the folder was renamed";
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main id='1'/>");
  EXPECT_FALSE(fs::exists(session(1) / "commit.pending"));
  EXPECT_FALSE(fs::exists(session(1) / "main.xml.writing"));
}

// The folder is removed after the session was made active; the next writes make it again, say so
// once in the log, and count as no write failure, with the cache on or off.
TEST_F(UndoStoreTest, AnActiveSessionFolderRemovedUnderTheProgramIsMadeAgainBeforeAWrite) {
  for (const bool cached : {false, true}) {
    SCOPED_TRACE(cached ? "cache on" : "cache off");
    store().setCacheEnabled(cached);
    store().setActiveSession(1, true);
    fs::remove_all(session(1));
    ::testing::internal::CaptureStderr();
    const int number = save(pattern(100, 1));
    writeDocuments("<main/>", "<active/>");
    EXPECT_TRUE(store().flushCache(true));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_GT(number, 0);
    EXPECT_TRUE(fs::exists(session(1) / ("unodata" + std::to_string(number))));
    EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main/>");
    EXPECT_NE(log.find("disappeared; creating it again"), std::string::npos) << log;
    EXPECT_FALSE(store().hasWriteFailure());
  }
}

// removeOldDataFiles removes unodata files at the top and in subfolders only while no session
// folder exists, and leaves other files. removeEmptySessions removes sessions with no blob, even
// when they hold both documents.
TEST_F(UndoStoreTest, LaunchCleanUp) {
  // The earlier layout: undo files without session folders.
  std::ofstream(m_folder.path() / "unodata3") << "x";
  fs::create_directories(m_folder.path() / "old");
  std::ofstream(m_folder.path() / "old" / "unodata4") << "x";
  std::ofstream(m_folder.path() / "keep.txt") << "x";
  store().removeOldDataFiles();
  EXPECT_FALSE(fs::exists(m_folder.path() / "unodata3"));
  EXPECT_FALSE(fs::exists(m_folder.path() / "old" / "unodata4"));
  EXPECT_TRUE(fs::exists(m_folder.path() / "keep.txt"));

  fs::create_directories(session(1));
  std::ofstream(m_folder.path() / "unodata5") << "x";
  store().removeOldDataFiles();
  EXPECT_TRUE(fs::exists(m_folder.path() / "unodata5")) << "nothing happens once sessions exist";

  std::ofstream(session(1) / "main.xml") << "m";
  std::ofstream(session(1) / "active.xml") << "a";
  fs::create_directories(session(2));
  std::ofstream(session(2) / "main.xml") << "m";
  std::ofstream(session(2) / "active.xml") << "a";
  std::ofstream(session(2) / "unodata1") << "u";
  fs::create_directories(session(3));
  store().removeEmptySessions();
  EXPECT_FALSE(fs::exists(session(1)));
  EXPECT_TRUE(fs::exists(session(2)));
  EXPECT_FALSE(fs::exists(session(3)));
}

// A full disk: every blob stays loadable, the documents on disk stay the last committed pair, the
// failure is reported once, and the waiting writes complete once there is space again.
TEST_F(UndoStoreTest, AFullDiskKeepsEverythingAndRecoversWithoutARestart) {
  store().setActiveSession(1, true);
  writeDocuments("<main id='1'/>", "<active id='1'/>");
  ASSERT_TRUE(store().flushCache(true));

  *m_diskFull = true;
  ::testing::internal::CaptureStderr();
  std::vector<std::pair<int, Bytes>> blobs;
  // Three 5000-byte blobs and a tile wait in the cache, and the first of them is deleted while no
  // write can succeed.
  for (int i = 0; i < 3; ++i) blobs.emplace_back(save(pattern(5000, i)), pattern(5000, i));
  blobs.emplace_back(save(smoothTile()), smoothTile());
  store().deleteDataFileWithIndex(blobs[0].first);
  writeDocuments("<main id='2'/>", "<active id='2'/>");
  // While a write fails, the flush returns false and saveData refuses new blobs with 0.
  EXPECT_FALSE(store().flushCache(true)) << "the flush gives up";
  EXPECT_TRUE(store().hasWriteFailure());
  EXPECT_EQ(save(pattern(10, 9)), 0) << "refused while writes fail";

  store().setActiveSession(2, true);  // the waiting writes stay bound to session 1
  // With the cache off, session 2's documents also fail, and the flag and logs still report the
  // failure once each.
  store().setCacheEnabled(false);
  writeDocuments("<other/>", "<other/>");
  EXPECT_FALSE(store().flushCache(true));
  const std::string log = ::testing::internal::GetCapturedStderr();
  for (const char* report : {"Free space", "failed to write data"}) {
    size_t reports = 0;
    for (size_t at = log.find(report); at != std::string::npos; at = log.find(report, at + 1)) ++reports;
    EXPECT_EQ(reports, 1u) << report << " in:\n" << log;
  }
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main id='1'/>");
  EXPECT_EQ(readFileText(session(1) / "active.xml"), "<active id='1'/>");
  EXPECT_FALSE(fs::exists(session(2) / "main.xml"));

  store().setActiveSession(1, false);
  // Every blob loads from the cache, the deleted one as well, since its deletion waits for a
  // commit that has not yet succeeded.
  for (const auto& [number, bytes] : blobs) EXPECT_EQ(load(number), bytes) << "blob " << number;

  *m_diskFull = false;
  // The writer retries by itself.
  testsupport::LoadScaledDeadline deadline(std::chrono::seconds(10));
  while (store().totalBytesInBuffer() > 0 && !deadline.passed()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(store().totalBytesInBuffer(), 0u) << "after " << deadline.waitedSeconds() << " s";
  EXPECT_FALSE(store().hasWriteFailure());
  // Once the writes go through, the deleted blob's file is gone, every other blob is on disk, and
  // session 2's documents are written too.
  for (const auto& [number, bytes] : blobs) {
    const bool deleted = number == blobs[0].first;
    EXPECT_EQ(fs::exists(session(1) / ("unodata" + std::to_string(number))), !deleted) << "blob " << number;
    if (!deleted) {
      EXPECT_EQ(load(number), bytes) << "blob " << number;
    }
  }
  EXPECT_EQ(readFileText(session(1) / "main.xml"), "<main id='2'/>");
  EXPECT_EQ(readFileText(session(2) / "main.xml"), "<other/>");
  EXPECT_GT(save(pattern(10, 9)), 0);
}

// A store in session 1 whose blob writes are held until the gate is released.
struct StoreWithHeldWrites {
  // Members are built in declaration order, so the folder and gate exist before the store that
  // uses them, and the store is destroyed first.
  StoreWithHeldWrites() { store.setActiveSession(1, true); }
  // Saves the blob and returns its number once its write has begun.
  int saveAndHoldItsWrite(const Bytes& bytes) {
    const int number = store.saveData(bytes.data(), static_cast<int>(bytes.size()));
    // accelerateSave starts the writer at once; waitUntilWriting returns when the blob's write is
    // held at the gate.
    store.accelerateSave();
    gate->waitUntilWriting();
    return number;
  }
  fs::path session() const { return folder.path() / "sessions" / "session1"; }

  testsupport::TemporaryFolder folder;
  std::shared_ptr<HeldBlobWriter::Gate> gate = std::make_shared<HeldBlobWriter::Gate>();
  UndoStore store{folder.path().string(), std::make_unique<HeldBlobWriter>(gate)};
};

// The deletion and the documents come while the blob is being written; after the release the
// commit must still remove the blob's file.
TEST(UndoStoreDeletionTest, ADeletionAskedForWhileItsBlobIsBeingWrittenIsCarriedOutByTheNextSave) {
  StoreWithHeldWrites held;
  UndoStore& store = held.store;
  const int number = held.saveAndHoldItsWrite(pattern(5000, 3));
  store.deleteDataFileWithIndex(number);
  const std::string main = "<main/>", active = "<active/>";
  store.writeSessionDocuments({{"main.xml", main.data(), static_cast<int>(main.size())},
                               {"active.xml", active.data(), static_cast<int>(active.size())}});
  held.gate->release();
  ASSERT_TRUE(store.flushCache(true));
  EXPECT_EQ(readFileText(held.session() / "main.xml"), main);
  EXPECT_FALSE(fs::exists(held.session() / ("unodata" + std::to_string(number))));
}

// Joining the writer at exit leaves a run under way alone (it needs the store's mutex to finish),
// and a writer joined after its run ended is started again by the next save.
TEST(UndoStoreWriterTest, OnlyAnEndedWriterRunIsJoinedAndTheNextSaveStartsAnother) {
  StoreWithHeldWrites held;
  UndoStore& store = held.store;
  const int firstNumber = held.saveAndHoldItsWrite(pattern(5000, 4));
  // 60 seconds only bounds the test: the gate is released after this wait, so a join that waited
  // for the held run would not return in time.
  auto joining = std::async(std::launch::async, [&] { store.joinEndedWriter(); });
  EXPECT_EQ(joining.wait_for(std::chrono::seconds(60)), std::future_status::ready)
      << "a run still writing is not waited for";
  held.gate->release();
  ASSERT_TRUE(store.flushCache(true));
  // After the flush the run has ended and is joined; the second blob reaching its file shows that
  // saveData started a new run.
  store.joinEndedWriter();
  const Bytes second = pattern(5000, 5);
  const int secondNumber = store.saveData(second.data(), static_cast<int>(second.size()));
  ASSERT_TRUE(store.flushCache(true));
  EXPECT_TRUE(fs::exists(held.session() / ("unodata" + std::to_string(firstNumber))));
  EXPECT_TRUE(fs::exists(held.session() / ("unodata" + std::to_string(secondNumber))))
      << "a new writer run stored the later save";
}

TEST(UndoStoreFlushTest, AWriteThatFailsDuringAPassStartedBeforeTheFlushDoesNotFailIt) {
  testsupport::TemporaryFolder folder;
  auto gate = std::make_shared<GatedFailingWriter::Gate>();
  UndoStore store(folder.path().string(), std::make_unique<GatedFailingWriter>(gate));
  store.setActiveSession(1, true);
  const Bytes bytes = pattern(5000, 1);
  ::testing::internal::CaptureStderr();
  {
    std::unique_lock lock(gate->mutex);
    // The disk is full before the save, so the writer's first pass holds its write at the gate.
    gate->diskFull = true;
  }
  const int number = store.saveData(bytes.data(), static_cast<int>(bytes.size()));
  store.accelerateSave();
  {
    // The space comes back while the write of a pass that started before it is failing.
    std::unique_lock lock(gate->mutex);
    gate->changed.wait(lock, [&] { return gate->writeWaiting; });
    // Space comes back while the pass that began on a full disk is still holding its write.
    gate->diskFull = false;
  }
  std::promise<pid_t> flusher;
  auto flushed = std::async(std::launch::async, [&] {
    // The flushing thread's id is published first so the test can wait until that thread blocks.
    flusher.set_value(testsupport::currentThreadId());
    return store.flushCache(true);
  });
  // The flush waits before the held write fails.
  EXPECT_TRUE(testsupport::waitUntilThreadBlocks(flusher.get_future().get())) << "the flush never waited";
  {
    std::unique_lock lock(gate->mutex);
    // Opening the gate lets the held write fail; the flush that began after the space came back
    // must retry and succeed.
    gate->open = true;
  }
  gate->changed.notify_all();
  EXPECT_TRUE(flushed.get()) << "the retry the flush asked for succeeds";
  ::testing::internal::GetCapturedStderr();
  // Nothing stays queued and no failure stays flagged once the retry has written the blob.
  EXPECT_EQ(store.totalBytesInBuffer(), 0u);
  EXPECT_FALSE(store.hasWriteFailure());
  EXPECT_TRUE(fs::exists(folder.path() / "sessions" / "session1" / ("unodata" + std::to_string(number))));
}

}  // namespace
