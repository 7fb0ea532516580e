// The photo library's read side: which folders are albums, which files photos, and their order.
#include "platform/PhotoAlbums.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

class PhotoAlbumsTest : public testing::Test {
 protected:
  // A file whose modification time lies the given minutes after a fixed moment.
  void file(const std::string& relative, int minutes) {
    const fs::path path = pictures() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    fs::last_write_time(path, fs::file_time_type(std::chrono::hours(480000)) + std::chrono::minutes(minutes));
  }
  fs::path pictures() const { return folder.path() / "Pictures"; }
  fs::path library() const { return pictures() / "Mendora"; }

  static std::vector<std::string> titles(const std::vector<platform::PhotoAlbum>& albums) {
    std::vector<std::string> result;
    for (const platform::PhotoAlbum& album : albums) result.push_back(album.title);
    return result;
  }
  static std::vector<std::string> names(const platform::PhotoAlbum& album) {
    std::vector<std::string> result;
    for (const platform::PhotoAsset& asset : album.assets) result.push_back(fs::path(asset.path).filename().string());
    return result;
  }

  testsupport::TemporaryFolder folder;
};

TEST_F(PhotoAlbumsTest, TheLibraryComesFirstThenFoldersByTheirNewestPhoto) {
  file("Mendora/IMG_0001.jpg", 10);
  file("Mendora/IMG_0002.JPG", 30);
  file("Mendora/IMG_0003.png", 20);
  file("root.jpeg", 5);
  file("Trip/b.tif", 50);
  file("Trip/a.tiff", 50);
  file("Trip/c.dng", 40);
  file("Trip/notes.txt", 90);
  file("Trip/.hidden.jpg", 95);
  file("Trip/Day 2/deeper.jpg", 99);
  file("Garden/rose.png", 60);
  file(".cache/thumb.jpg", 100);
  fs::create_directories(pictures() / "Empty");

  const std::vector<platform::PhotoAlbum> albums = platform::readPhotoAlbums(library().string(), pictures().string());
  // Garden's newest (60) is newer than Trip's (50), Day 2's (99) newest of all, the root's oldest.
  ASSERT_EQ(titles(albums), (std::vector<std::string>{"Mendora", "Garden", "Trip", "Pictures"}));
  EXPECT_EQ(names(albums[0]), (std::vector<std::string>{"IMG_0002.JPG", "IMG_0003.png", "IMG_0001.jpg"}));
  EXPECT_EQ(names(albums[2]), (std::vector<std::string>{"a.tiff", "b.tif", "c.dng"})) << "equal times by name";
  EXPECT_EQ(albums[0].folder, library().string());
}

TEST_F(PhotoAlbumsTest, MissingFoldersAndALibraryOutsideThePicturesFolderAreHandled) {
  EXPECT_TRUE(platform::readPhotoAlbums(library().string(), pictures().string()).empty());

  const fs::path elsewhere = folder.path() / "Library";
  fs::create_directories(elsewhere);
  std::ofstream(elsewhere / "IMG_0001.jpg") << "x";
  file("only.png", 1);
  EXPECT_EQ(titles(platform::readPhotoAlbums(elsewhere.string(), pictures().string())),
            (std::vector<std::string>{"Library", "Pictures"}));
}

// A link to the pictures folder or to one of its folders gives no second album of the same photos;
// the album keeps the folder's own name.
TEST_F(PhotoAlbumsTest, AFolderReachedAgainThroughALinkIsListedOnce) {
  file("Mendora/IMG_0001.jpg", 10);
  file("root.jpeg", 5);
  file("Trip/a.jpg", 50);
  fs::create_directory_symlink(pictures(), pictures() / "Again");
  fs::create_directory_symlink(pictures() / "Trip", pictures() / "ATrip");
  fs::create_directory_symlink(library(), pictures() / "Library");

  EXPECT_EQ(titles(platform::readPhotoAlbums(library().string(), pictures().string())),
            (std::vector<std::string>{"Mendora", "Trip", "Pictures"}));
}

// The library's subfolders are its albums, listed once however they are reached, beside the
// pictures folder's; the kept originals are no album, and the shared folder's networks are.
TEST_F(PhotoAlbumsTest, TheLibrarysAlbumsAreListedOnceBesideThePicturesFolders) {
  file("Mendora/IMG_0001.jpg", 10);
  file("Mendora/.originals/IMG_0001.jpg", 1);
  file("Mendora/Trip/beach.jpg", 70);
  file("Mendora/Trip/.originals/beach.jpg", 80);
  file("Mendora/Shared/Facebook/IMG_0001.jpg", 60);
  file("Mendora/Shared/Facebook/IMG_0001.txt", 90);
  file("Garden/rose.png", 50);
  file("root.jpeg", 5);
  fs::create_directory_symlink(library() / "Trip", pictures() / "ATrip");
  fs::create_directory_symlink(pictures() / "Garden", library() / "AGarden");

  const std::vector<platform::PhotoAlbum> albums = platform::readPhotoAlbums(library().string(), pictures().string());
  ASSERT_EQ(titles(albums), (std::vector<std::string>{"Mendora", "Trip", "Facebook", "Garden", "Pictures"}));
  EXPECT_EQ(names(albums[0]), (std::vector<std::string>{"IMG_0001.jpg"}));
  EXPECT_EQ(names(albums[1]), (std::vector<std::string>{"beach.jpg"}));
  EXPECT_EQ(albums[1].folder, (library() / "Trip").string());
  EXPECT_EQ(albums[3].folder, (pictures() / "Garden").string());
}

TEST(PhotoFileNames, ByExtensionInAnyCase) {
  EXPECT_TRUE(platform::isPhotoFileName("/a/b/IMG_0001.JPG"));
  EXPECT_TRUE(platform::isPhotoFileName("x.Tiff"));
  EXPECT_FALSE(platform::isPhotoFileName("x.jpg.txt"));
  EXPECT_FALSE(platform::isPhotoFileName("jpg"));
  EXPECT_FALSE(platform::isPhotoFileName("/a/b/.jpg"));
}

}  // namespace
