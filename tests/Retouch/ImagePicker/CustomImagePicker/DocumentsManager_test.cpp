// The Documents folder scan over temporary folders: which files count, and when a cached thumbnail
// still fits its file.
#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"

#include <gtest/gtest.h>

#include "platform/AppFolders.h"
#include "platform/PropertyListXml.h"
#include "tests/support/TemporaryFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::PropertyList;

// Each test gets its own temporary root with Documents and Caches folders; the Thumbnails folder
// under Caches is not made here, so tests that need it create it themselves.
class DocumentsManagerTest : public ::testing::Test {
 protected:
  DocumentsManagerTest() {
    fs::create_directories(documents);
    fs::create_directories(caches);
  }

  std::string document(const std::string& name) const { return documents + "/" + name; }
  // Thumbnail paths come from the manager's own static helper, so the tests follow its naming; the
  // c.Png case below shows it as the file's full name plus "~thumbnail.jpg".
  std::string thumbnailOf(const std::string& name) const { return DocumentsManager::thumbnailPath(thumbnails, name); }
  void writeDocument(const std::string& name) const { std::ofstream(document(name)) << "picture"; }
  void writeThumbnailOf(const std::string& name) const { std::ofstream(thumbnailOf(name)) << "thumbnail"; }
  std::string indexPath() const { return thumbnails + "/" + DocumentsManager::KThumbnailsIndexName; }
  // A missing or unreadable index reads as an empty property list, so contains() on it simply
  // answers false.
  PropertyList readIndex() const { return platform::readPropertyListFile(indexPath()).value_or(PropertyList()); }

  static std::vector<std::string> fileNamesOf(const DocumentsManager& manager) {
    std::vector<std::string> names;
    // Entries keep full paths in fileName; comparing last path components keeps the expected lists
    // short.
    for (const auto& entry : manager.items()) names.push_back(FileInfo::lastPathComponent(entry->fileName));
    return names;
  }
  static const FileInfo& entryNamed(const DocumentsManager& manager, const std::string& name) {
    for (const auto& entry : manager.items()) {
      if (FileInfo::lastPathComponent(entry->fileName) == name) return *entry;
    }
    // Throwing fails the test at the lookup instead of letting it go on without an entry.
    throw std::runtime_error("no entry " + name);
  }

  testsupport::TemporaryFolder root;
  const std::string documents = root.file("Documents");
  const std::string caches = root.file("Caches");
  const std::string thumbnails = caches + "/Thumbnails";
};

TEST_F(DocumentsManagerTest, ListsSupportedFilesWithExtensionsInAnyCase) {
  // Case does not matter for the extension; a bare ".jpg", a name without an extension, a double
  // extension ending in .txt and the subfolder made below all stay out of the list.
  for (const char* name : {"a.JPG", "b.jpeg", "c.Png", "d.nef", "e.Tif", "notes.txt", "README", ".jpg", "f.jpg.txt"})
    writeDocument(name);
  fs::create_directory(document("album"));

  DocumentsManager manager(documents, thumbnails);

  // The test requires exactly these five, in this order.
  EXPECT_EQ(fileNamesOf(manager), (std::vector<std::string>{"a.JPG", "b.jpeg", "c.Png", "d.nef", "e.Tif"}));
  const FileInfo& entry = entryNamed(manager, "c.Png");
  EXPECT_EQ(entry.fileName, document("c.Png"));
  // fileExtension is stored upper-cased, so "Png" becomes "PNG", while fileName keeps the name as
  // written.
  EXPECT_EQ(entry.fileExtension, "PNG");
  EXPECT_EQ(entry.thumbnailName, thumbnails + "/c.Png~thumbnail.jpg");
  EXPECT_FALSE(entry.thumbnailExists);
  ASSERT_TRUE(entry.attributes.has_value());
  // writeDocument writes "picture", seven bytes, which is the size the attributes record.
  EXPECT_EQ((*entry.attributes)[FileInfo::KFileSizeKey].integerValue(), 7);
  EXPECT_TRUE(entry.modificationDate.has_value());
  // update() answers true while at least one supported file is listed.
  EXPECT_TRUE(manager.update());
  EXPECT_EQ(DocumentsManager::supportedExtensions().size(), 30u);
}

// Each case leaves no supported file; the manager then answers false, lists nothing and removes
// the whole thumbnails folder, including the old thumbnail and the index written just before.
TEST_F(DocumentsManagerTest, NoSupportedFileAnswersFalseAndDeletesTheCache) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    bool folderExists;
  };
  const std::vector<Case> cases = {
      {"an empty folder", {}, true},
      {"only other files", {"notes.txt", "movie.mov"}, true},
      {"no folder", {}, false},
  };
  for (const Case& empty : cases) {
    // Clearing Documents at the start of every case keeps one case's files out of the next.
    fs::remove_all(documents);
    if (empty.folderExists) fs::create_directory(documents);
    for (const auto& name : empty.names) writeDocument(name);
    fs::create_directories(thumbnails);
    writeThumbnailOf("old.jpg");
    platform::writePropertyListFile(indexPath(), PropertyList::dictionary());

    DocumentsManager manager(documents, thumbnails);

    EXPECT_FALSE(manager.update()) << empty.what;
    EXPECT_TRUE(manager.items().empty()) << empty.what;
    EXPECT_FALSE(fs::exists(thumbnails)) << empty.what;
  }
}

// The default constructor takes the program's Documents folder and a Thumbnails folder inside its
// caches folder.
TEST_F(DocumentsManagerTest, TheProgramsOwnFoldersByDefault) {
  const DocumentsManager manager;
  EXPECT_EQ(manager.documentsFolder(), platform::documentsFolder());
  EXPECT_EQ(manager.thumbnailsFolder(), platform::cachesFolder() + "/Thumbnails");
}

// With no index yet, a thumbnail already on disk is taken as valid; the scan then writes an index
// keyed by each document's full path.
TEST_F(DocumentsManagerTest, FirstScanTakesThumbnailsAsFoundAndWritesTheIndex) {
  writeDocument("a.jpg");
  writeDocument("b.png");
  fs::create_directory(thumbnails);
  writeThumbnailOf("a.jpg");

  const DocumentsManager manager(documents, thumbnails);

  EXPECT_TRUE(entryNamed(manager, "a.jpg").thumbnailExists);
  EXPECT_FALSE(entryNamed(manager, "b.png").thumbnailExists);
  const PropertyList index = readIndex();
  ASSERT_EQ(index.dictionaryValue().size(), 2u);
  for (const char* name : {"a.jpg", "b.png"}) {
    // The index holds dates floored to whole seconds, so the entry's date is floored the same way
    // before comparing.
    EXPECT_EQ(index[document(name)].dateValue(),
              std::chrono::floor<std::chrono::seconds>(*entryNamed(manager, name).modificationDate))
        << name;
  }
}

// The first scan runs before any thumbnail exists and records each file's date; the thumbnails for
// all three are written afterwards.
TEST_F(DocumentsManagerTest, AChangedDateMakesTheThumbnailStaleAndARemovedFileLosesIt) {
  for (const char* name : {"changed.jpg", "kept.jpg", "removed.jpg"}) writeDocument(name);
  DocumentsManager manager(documents, thumbnails);
  for (const char* name : {"changed.jpg", "kept.jpg", "removed.jpg"}) writeThumbnailOf(name);
  // Ten seconds ahead keeps the date different from the index even after flooring to seconds.
  fs::last_write_time(document("changed.jpg"), fs::last_write_time(document("changed.jpg")) + std::chrono::seconds(10));
  fs::remove(document("removed.jpg"));

  // The second scan compares dates with the index: the changed file's thumbnail counts as stale,
  // the kept one stays valid, and the removed file loses both its thumbnail and its index key.
  EXPECT_TRUE(manager.update());

  EXPECT_EQ(fileNamesOf(manager), (std::vector<std::string>{"changed.jpg", "kept.jpg"}));
  EXPECT_FALSE(entryNamed(manager, "changed.jpg").thumbnailExists);
  EXPECT_TRUE(entryNamed(manager, "kept.jpg").thumbnailExists);
  EXPECT_FALSE(fs::exists(thumbnailOf("removed.jpg")));
  EXPECT_TRUE(fs::exists(thumbnailOf("kept.jpg")));
  EXPECT_FALSE(readIndex().contains(document("removed.jpg")));
}

TEST_F(DocumentsManagerTest, AnUnreadableIndexCountsAsEmpty) {
  writeDocument("a.jpg");
  fs::create_directory(thumbnails);
  writeThumbnailOf("a.jpg");
  // Unlike a missing index, an unreadable one leaves the existing thumbnail untrusted, and the
  // scan rewrites the index with the file in it.
  std::ofstream(indexPath()) << "not a property list";

  const DocumentsManager manager(documents, thumbnails);

  EXPECT_FALSE(entryNamed(manager, "a.jpg").thumbnailExists);
  EXPECT_TRUE(readIndex().contains(document("a.jpg")));
}

// shot.jpg and shot.CR2 share a stem; since thumbnail names keep the whole file name, removing one
// file leaves the other's thumbnail on disk and valid.
TEST_F(DocumentsManagerTest, FilesOfOneStemKeepThumbnailsOfTheirOwn) {
  writeDocument("shot.jpg");
  writeDocument("shot.CR2");
  fs::create_directory(thumbnails);
  writeThumbnailOf("shot.jpg");

  DocumentsManager manager(documents, thumbnails);
  EXPECT_NE(entryNamed(manager, "shot.jpg").thumbnailName, entryNamed(manager, "shot.CR2").thumbnailName);
  EXPECT_TRUE(entryNamed(manager, "shot.jpg").thumbnailExists);
  EXPECT_FALSE(entryNamed(manager, "shot.CR2").thumbnailExists);

  fs::remove(document("shot.CR2"));
  manager.update();
  EXPECT_TRUE(fs::exists(entryNamed(manager, "shot.jpg").thumbnailName));
  EXPECT_TRUE(entryNamed(manager, "shot.jpg").thumbnailExists);
}

TEST_F(DocumentsManagerTest, AnEntryWithoutAReadableDateIsListedWithAStaleThumbnail) {
  writeDocument("a.jpg");
  // A symlink to a missing file is listed by its name, but its attributes and date cannot be read.
  fs::create_symlink(document("gone.jpg"), document("broken.jpg"));
  fs::create_directory(thumbnails);
  writeThumbnailOf("a.jpg");
  writeThumbnailOf("broken.jpg");

  DocumentsManager manager(documents, thumbnails);
  // Two passes show that a missing date gives a stale thumbnail on every scan: modifiedDates holds
  // a none value for it and the index never gets its key, while a.jpg keeps its valid thumbnail
  // throughout.
  for (int scan = 0; scan < 2; ++scan) {
    const FileInfo& broken = entryNamed(manager, "broken.jpg");
    EXPECT_FALSE(broken.attributes.has_value());
    EXPECT_FALSE(broken.modificationDate.has_value());
    EXPECT_FALSE(broken.thumbnailExists) << "scan " << scan;
    EXPECT_TRUE(entryNamed(manager, "a.jpg").thumbnailExists) << "scan " << scan;
    EXPECT_TRUE(manager.modifiedDates().at(document("broken.jpg")).isNone());
    EXPECT_FALSE(readIndex().contains(document("broken.jpg")));
    EXPECT_TRUE(manager.update());
  }
}

}  // namespace
