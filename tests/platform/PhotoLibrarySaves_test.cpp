// Saving new photos into the folder library: each under a free name of its own, never in another file's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PhotoLibrary.h"
#include "tests/support/FileModes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Saves the bytes as the editing screen does and answers the file's name, empty on failure.
std::string photoLibrarySave(platform::PhotoLibrary& library, const std::string& text, const std::string& extension) {
  bool saved = false;
  library.writeImageDataToSavedPhotosAlbum({text.begin(), text.end()}, std::nullopt, extension,
                                           [&saved](const std::string* error) { saved = error == nullptr; });
  return saved ? std::filesystem::path(library.lastWrittenPath()).filename().string() : std::string();
}

// The user's files with the library's names stay as they are; each new photo takes the first free
// number of its extension, and its mode is what the umask leaves of 0666.
TEST(PhotoLibrarySaves, ANewPhotoTakesTheFirstFreeNameAndNeverAnotherFilesPlace) {
  const testsupport::ScopedUmask umask(002);
  testsupport::TemporaryFolder folder;
  platform::PhotoLibrary library(folder.path().string());
  testsupport::writeFileBytes(folder.file("IMG_0001.jpg"), {'m', 'i', 'n', 'e'});
  testsupport::writeFileBytes(folder.file("IMG_0003.jpg"), {'t', 'o', 'o'});

  EXPECT_EQ(photoLibrarySave(library, "first", "jpg"), "IMG_0002.jpg");
  EXPECT_EQ(photoLibrarySave(library, "second", "jpg"), "IMG_0004.jpg");
  EXPECT_EQ(photoLibrarySave(library, "third", "png"), "IMG_0001.png");

  EXPECT_EQ(testsupport::readFileText(folder.file("IMG_0001.jpg")), "mine");
  EXPECT_EQ(testsupport::readFileText(folder.file("IMG_0003.jpg")), "too");
  EXPECT_EQ(testsupport::readFileText(folder.file("IMG_0002.jpg")), "first");
  EXPECT_EQ(testsupport::readFileText(folder.file("IMG_0004.jpg")), "second");
  EXPECT_EQ(testsupport::readFileText(folder.file("IMG_0001.png")), "third");
  EXPECT_EQ(testsupport::fileMode(folder.file("IMG_0002.jpg")), 0664u);
}

}  // namespace
