// The folder photo library's changes: details worked out from an old and a new fetch, and a change
// reaching its observers off the main thread once the folder notices have been gathered.
#include "platform/PhotoLibraryChanges.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

namespace fs = std::filesystem;
using platform::PhotoLibraryAsset;
using platform::PhotoLibraryCollection;

// Builds a temporary pictures folder with the Mendora folder inside it and writes photo files into
// it with chosen modification times; library() pairs the two folders into the fetch that the tests
// list albums and photos through.
class PhotoLibraryChangesFolders {
 public:
  // The Mendora folder is made at once, so the library's own folder exists before the first photo
  // is written into it.
  PhotoLibraryChangesFolders() { fs::create_directories(libraryFolder()); }
  std::string picturesFolder() const { return m_pictures.path().string(); }
  std::string libraryFolder() const { return m_pictures.file("Mendora"); }
  platform::PhotoLibraryFetch library() const { return {libraryFolder(), picturesFolder()}; }
  // Parent folders are made as needed, so a path such as "Trip/a.jpg" creates a new album folder.
  // Every file holds the same few bytes, so only its path and time tell it apart. Its time is
  // m_moment less age seconds: a.jpg at age 2 is one second older than b.jpg at age 1.
  std::string write(const std::string& relativePath, int age = 0) const {
    const fs::path path = m_pictures.path() / relativePath;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "picture";
    fs::last_write_time(path, m_moment - std::chrono::seconds(age));
    return path.string();
  }
  std::string path(const std::string& relativePath) const { return (m_pictures.path() / relativePath).string(); }
  // The regular album with that title as the library lists it now.
  PhotoLibraryCollection album(const std::string& title) const {
    // Fetched afresh on each call, so a folder created after the test began is found. A missing
    // title records a failure and returns an empty collection, so the test can go on to its own
    // checks.
    const platform::CollectionFetchResult albums =
        library().fetchAssetCollections(platform::PhotoCollectionKind::KAlbum, platform::PhotoCollectionKind::KAlbumRegular);
    for (const PhotoLibraryCollection& collection : albums.objects())
      if (collection.title == title) return collection;
    ADD_FAILURE() << "no album " << title;
    return {};
  }

 private:
  testsupport::TemporaryFolder m_pictures;
  // One fixed moment, an hour before construction. Every file time is taken from it, so ages
  // compare exactly however long the writes themselves take.
  const fs::file_time_type m_moment = fs::file_time_type::clock::now() - std::chrono::hours(1);
};

TEST(PhotoLibraryChangeDetailsTest, OldAndNewListsGiveRemovalsInsertionsChangesAndMoves) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> before, after;  // identifier, date
    std::vector<size_t> removed, inserted, changed;
    std::vector<std::pair<size_t, size_t>> moves;
  };
  // Indexes: removals in the old list, insertions and changes in the new one. Only a later date
  // marks a change: a at 1 then 2 changes, b at 5 then 4 does not. Each move pairs an index in the
  // old order, with removals and insertions already applied, with the index in the new list.
  // Inserting n before a and b gives n, a, b; reaching n, b, a moves a from 1 to 2 and b from 2 to
  // 1.
  const Case cases[] = {
      {"nothing", {{"a", 1}, {"b", 1}}, {{"a", 1}, {"b", 1}}, {}, {}, {}, {}},
      {"removal and insertion", {{"a", 1}, {"b", 1}, {"c", 1}}, {{"a", 1}, {"d", 1}, {"c", 1}}, {1}, {1}, {}, {}},
      {"newer date changes, older does not", {{"a", 1}, {"b", 5}}, {{"a", 2}, {"b", 4}}, {}, {}, {0}, {}},
      {"last moved first", {{"a", 1}, {"b", 1}, {"c", 1}}, {{"c", 1}, {"a", 1}, {"b", 1}}, {}, {}, {}, {{0, 1}, {1, 2}, {2, 0}}},
      {"insertion before a swap", {{"a", 1}, {"b", 1}}, {{"n", 1}, {"b", 1}, {"a", 1}}, {}, {0}, {}, {{1, 2}, {2, 1}}},
  };
  // Dates are whole seconds from the file clock's epoch; only their order matters to the cases.
  const auto fetch = [](const std::vector<std::pair<std::string, int>>& assets) {
    std::vector<PhotoLibraryAsset> list;
    for (const auto& [identifier, date] : assets)
      list.push_back({identifier, fs::file_time_type(std::chrono::seconds(date)), platform::PhotoMediaType::Image});
    return platform::AssetFetchResult({}, platform::PhotoMediaType::Image, list);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::AssetFetchChangeDetails details = platform::changeDetailsFromFetchResult(fetch(c.before), fetch(c.after));
    EXPECT_EQ(details.removedIndexes, c.removed);
    EXPECT_EQ(details.insertedIndexes, c.inserted);
    EXPECT_EQ(details.changedIndexes, c.changed);
    EXPECT_EQ(details.moves, c.moves);
  }
}

TEST(PhotoLibraryChangeDetailsTest, ARenamedFolderIsTheSameAlbumRetitledWhosePhotosChangeWholesale) {
  PhotoLibraryChangesFolders folders;
  folders.write("Trip/a.jpg", 2);
  folders.write("Trip/b.jpg", 1);
  const PhotoLibraryCollection trip = folders.album("Trip");
  const platform::AssetFetchResult photos = folders.library().fetchAssetsInCollection(trip, platform::PhotoMediaType::Image);
  // A change taken against the library as it stands has no details for the album or its photos, so
  // the empty optionals show that nothing was reported.
  const platform::PhotoLibraryChange unchanged(folders.library());
  EXPECT_FALSE(unchanged.changeDetailsForObject(trip));
  EXPECT_FALSE(unchanged.changeDetailsForFetchResult(photos));

  fs::rename(folders.path("Trip"), folders.path("Journey"));
  const platform::PhotoLibraryChange change(folders.library());

  // The album is matched by its local identifier, which stays the same across the rename while the
  // title follows the folder's new name.
  const std::optional<platform::CollectionChangeDetails> object = change.changeDetailsForObject(trip);
  ASSERT_TRUE(object && object->objectAfterChanges);
  EXPECT_EQ(object->objectAfterChanges->title, "Journey");
  EXPECT_EQ(object->objectAfterChanges->localIdentifier, trip.localIdentifier);
  const std::optional<platform::AssetFetchChangeDetails> assets = change.changeDetailsForFetchResult(photos);
  ASSERT_TRUE(assets);
  // Every photo's path changed along with its folder, so there are no index lists to apply, only
  // the whole new fetch result. a.jpg, the older photo, comes first in it.
  EXPECT_FALSE(assets->hasIncrementalChanges);
  ASSERT_EQ(assets->fetchResultAfterChanges.count(), 2u);
  EXPECT_EQ(assets->fetchResultAfterChanges.objects()[0].path(), folders.path("Journey/a.jpg"));

  fs::remove_all(folders.path("Journey"));
  // With the folder gone there are still details for the album, which mark it deleted; the
  // dereference needs them to be present.
  EXPECT_TRUE(platform::PhotoLibraryChange(folders.library()).changeDetailsForObject(trip)->objectWasDeleted());
}

// Records the changes it is given and the threads they came on.
class PhotoLibraryChangesRecorder final : public platform::PhotoLibraryChangeObserver {
 public:
  // Called on whatever thread delivers the change, so each delivery is stored under the mutex with
  // that thread's id, which the test compares with its own.
  void photoLibraryDidChange(std::shared_ptr<const platform::PhotoLibraryChange> change) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changes.push_back({std::move(change), std::this_thread::get_id()});
    m_arrived.notify_all();
  }
  struct Delivery {
    std::shared_ptr<const platform::PhotoLibraryChange> change;
    std::thread::id thread;
  };
  // Returns a copy taken under the lock, so the test can read it while further changes are still
  // arriving.
  std::vector<Delivery> deliveries() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_changes;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_arrived;
  std::vector<Delivery> m_changes;
};

// Each test's PhotoLibraryChanges is a local, destroyed before these members, so the recorder it
// was given outlives it.
class PhotoLibraryChangesTest : public ::testing::Test {
 protected:
  // Runs the main loop, moving its clock on past the gathering, until the recorder has a change.
  bool runUntilChangeArrives() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      // Three advances cover one gathering period. The short sleep between them gives the watching
      // thread real time to pick up the folder's notice.
      main.advance(platform::PhotoLibraryChanges::KGatheringSeconds / 3);
      if (!recorder.deliveries().empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

  testsupport::VirtualMainRunLoop main;
  PhotoLibraryChangesFolders folders;
  PhotoLibraryChangesRecorder recorder;
};

TEST_F(PhotoLibraryChangesTest, APhotoCopiedIntoANewAlbumReachesTheObserverOffTheMainThread) {
  platform::PhotoLibraryChanges changes(folders.library());
  ASSERT_TRUE(changes.isObserving());
  changes.registerChangeObserver(&recorder);
  const platform::CollectionFetchResult albums =
      folders.library().fetchAssetCollections(platform::PhotoCollectionKind::KAlbum, platform::PhotoCollectionKind::KAlbumRegular);

  folders.write("Trip/a.jpg");  // a folder that did not exist when watching began
  ASSERT_TRUE(runUntilChangeArrives());
  const auto first = recorder.deliveries().front();
  EXPECT_NE(first.thread, std::this_thread::get_id());
  // The album list fetched before Trip existed is compared with the library as it is now; Trip
  // appears at index 1 of the new list.
  std::optional<platform::CollectionFetchChangeDetails> details = first.change->changeDetailsForFetchResult(albums);
  ASSERT_TRUE(details);
  EXPECT_EQ(details->insertedIndexes, std::vector<size_t>{1});

  // The new folder is watched now: a second photo in it is another change.
  const size_t before = recorder.deliveries().size();
  // The photos are fetched before b.jpg is written, so the next change can be read against them;
  // b.jpg is expected after a.jpg, at index 1.
  const PhotoLibraryCollection trip = folders.album("Trip");
  const platform::AssetFetchResult photos = folders.library().fetchAssetsInCollection(trip, platform::PhotoMediaType::Image);
  folders.write("Trip/b.jpg");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Waits for the count to grow past the number seen before, because more than one delivery may
  // already have been recorded.
  while (recorder.deliveries().size() == before && std::chrono::steady_clock::now() < deadline) {
    main.advance(platform::PhotoLibraryChanges::KGatheringSeconds / 3);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GT(recorder.deliveries().size(), before);
  std::optional<platform::AssetFetchChangeDetails> assets = recorder.deliveries().back().change->changeDetailsForFetchResult(photos);
  ASSERT_TRUE(assets);
  EXPECT_EQ(assets->insertedIndexes, std::vector<size_t>{1});
}

TEST_F(PhotoLibraryChangesTest, AnUnregisteredObserverHearsNothing) {
  platform::PhotoLibraryChanges changes(folders.library());
  PhotoLibraryChangesRecorder other;
  changes.registerChangeObserver(&recorder);
  changes.registerChangeObserver(&other);
  // Unregistered before any file is written, so by the time the recorder hears of the change the
  // other observer has had its chance and must have heard nothing.
  changes.unregisterChangeObserver(&other);
  folders.write("Mendora/a.jpg");
  ASSERT_TRUE(runUntilChangeArrives());
  EXPECT_TRUE(other.deliveries().empty());
}

}  // namespace
