// Edits of library photos: the original kept once, the record beside it, the edit in the photo's place, and failures that change nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PhotoLibrary.h"
#include "platform/PropertyListXml.h"
#include "tests/support/FileModes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// A library rooted at a fresh temporary folder. Relative paths in these helpers are relative to
// that root, so "Album/a.jpg" is an album's photo and "./IMG_0001.JPG" a photo at the root.
class PhotoLibraryEditsTest : public testing::Test {
 public:
  // What the completion reported: the error text, if any, and the asset path it passed, which is
  // recorded on failure too.
  struct Outcome {
    std::optional<std::string> error;
    std::string assetPath;
  };

  std::string libraryFile(const std::string& relative) const { return (m_folder.path() / relative).string(); }

  // Parent folders are made first, so a path into a new album or into its .originals folder can be
  // written.
  void writeText(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(libraryFile(relative)).parent_path());
    testsupport::writeFileBytes(libraryFile(relative), {text.begin(), text.end()});
  }
  std::string readText(const std::string& relative) const { return testsupport::readFileText(libraryFile(relative)); }
  bool exists(const std::string& relative) const { return fs::exists(libraryFile(relative)); }

  // Edits the photo at the path with the bytes of text as its JPEG (none: rendering fails) and
  // the counter value as its data.
  Outcome edit(const std::string& path, std::optional<std::string> text, uint64_t counter) {
    platform::AdjustmentData adjustment;
    // The counter's eight bytes, least significant first: counter 1 gives 01 followed by seven 00
    // bytes. counterBytes builds the same bytes to compare with the record's data.
    for (int byte = 0; byte < 8; ++byte) adjustment.data.push_back(static_cast<uint8_t>(counter >> (8 * byte)));
    Outcome outcome;
    int completions = 0;
    // The renderer returns the edit's bytes, or nullopt to make rendering fail. The completion
    // counts its calls and copies what it is given.
    library.performEditOfAsset(
        path, adjustment,
        [&text]() -> std::optional<std::vector<uint8_t>> {
          if (!text) return std::nullopt;
          return std::vector<uint8_t>(text->begin(), text->end());
        },
        [&](const std::string* error, const std::string& assetPath) {
          ++completions;
          if (error) outcome.error = *error;
          outcome.assetPath = assetPath;
        });
    // The count is checked right after performEditOfAsset returns. The completion must therefore
    // have run exactly once by then, on success and on failure alike.
    EXPECT_EQ(completions, 1);
    return outcome;
  }

  // The record of the edit file's name in the album's originals.
  platform::PropertyList record(const std::string& album, const std::string& editName) const {
    // The record is named after the edit's file with ".adjustment" appended. A record that cannot
    // be read yields an empty PropertyList.
    const std::string path = libraryFile(album + "/.originals/" + editName + ".adjustment");
    return platform::readPropertyListFile(path).value_or(platform::PropertyList());
  }

  // Every file and folder below the album, with the files' contents.
  std::map<std::string, std::string> albumFiles() const {
    std::map<std::string, std::string> files;
    // Walks every entry below Album, keyed by its path relative to the library root. Folders get
    // "(folder)" so an added empty folder also changes the map. The iterator throws if Album does
    // not exist.
    for (const auto& entry : fs::recursive_directory_iterator(m_folder.path() / "Album")) {
      const std::string relative = fs::relative(entry.path(), m_folder.path()).string();
      files[relative] = entry.is_regular_file() ? testsupport::readFileText(entry.path()) : "(folder)";
    }
    return files;
  }

  mode_t modeOf(const std::string& relative) const { return testsupport::fileMode(libraryFile(relative)); }

  // Produces the same byte order as edit, so a record's data can be compared with the counter that
  // wrote it.
  static std::vector<uint8_t> counterBytes(uint64_t counter) {
    std::vector<uint8_t> bytes;
    for (int byte = 0; byte < 8; ++byte) bytes.push_back(static_cast<uint8_t>(counter >> (8 * byte)));
    return bytes;
  }

  testsupport::TemporaryFolder m_folder;
  // Declared after m_folder because members are initialized in declaration order, so the folder
  // exists before the library is built on its path.
  platform::PhotoLibrary library{m_folder.path().string()};
};

TEST_F(PhotoLibraryEditsTest, AJpegsFirstEditKeepsItsOriginalAndLaterEditsKeepThatOriginal) {
  // Runs once for a photo at the library's root (".") and once for one in an album, because each
  // keeps its originals in its own .originals folder.
  for (const std::string& album : std::vector<std::string>{".", "Holiday"}) {
    SCOPED_TRACE(album);
    const std::string asset = album + "/IMG_0001.JPG";
    writeText(asset, "untouched photo");

    Outcome first = edit(libraryFile(asset), "first edit", 0);
    ASSERT_FALSE(first.error) << *first.error;
    // The reported asset path is canonical, with "." and links resolved, so it is compared with
    // the canonical form of the file.
    EXPECT_EQ(fs::path(first.assetPath), fs::canonical(libraryFile(asset)));
    EXPECT_EQ(readText(asset), "first edit");
    EXPECT_EQ(readText(album + "/.originals/IMG_0001.JPG"), "untouched photo");
    platform::PropertyList written = record(album, "IMG_0001.JPG");
    EXPECT_EQ(written["formatIdentifier"].stringValue(), platform::AdjustmentData::KFormatIdentifier);
    EXPECT_EQ(written["formatVersion"].stringValue(), "4");
    EXPECT_EQ(written["data"].dataValue(), counterBytes(0));

    Outcome second = edit(libraryFile(asset), "second edit", 1);
    ASSERT_FALSE(second.error) << *second.error;
    EXPECT_EQ(readText(asset), "second edit");
    // The second edit reads and overwrites only the photo and its record; the first original stays
    // as kept.
    EXPECT_EQ(readText(album + "/.originals/IMG_0001.JPG"), "untouched photo") << "the original is never replaced";
    EXPECT_EQ(record(album, "IMG_0001.JPG")["data"].dataValue(), counterBytes(1));
  }
}

TEST_F(PhotoLibraryEditsTest, APhotoIsFoundByItsResolvedPathHoweverItIsNamed) {
  writeText("Album/a.jpg", "photo");
  testsupport::TemporaryFolder elsewhere;
  fs::create_directory_symlink(m_folder.path() / "Album", elsewhere.path() / "link");
  const std::string throughLink = (elsewhere.path() / "link" / "a.jpg").string();
  // Through the link, and through "Album/../Album", the same canonical path comes back. A photo
  // inside the library is thus recognised however its path is spelled.
  EXPECT_EQ(library.assetPathOfFile(throughLink), fs::canonical(libraryFile("Album/a.jpg")).string());
  EXPECT_EQ(library.assetPathOfFile(libraryFile("Album/../Album/a.jpg")), library.assetPathOfFile(throughLink));

  Outcome outcome = edit(throughLink, "edit", 0);
  ASSERT_FALSE(outcome.error) << *outcome.error;
  EXPECT_EQ(readText("Album/a.jpg"), "edit");
  EXPECT_EQ(readText("Album/.originals/a.jpg"), "photo");
}

TEST_F(PhotoLibraryEditsTest, APhotoOfAnotherFormatGetsItsEditUnderTheNextFreeJpegName) {
  struct Case {
    std::vector<std::string> taken;
    std::string expected;
  };
  // The edit's name is the stem with ".jpg", then "-1.jpg", "-2.jpg" and so on until a name is
  // free. With p.jpg and p-1.jpg taken, it is p-2.jpg.
  const std::vector<Case> cases = {{{}, "p.jpg"}, {{"p.jpg"}, "p-1.jpg"}, {{"p.jpg", "p-1.jpg"}, "p-2.jpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    fs::remove_all(m_folder.path() / "Album");
    writeText("Album/p.png", "png photo");
    // Files already holding a candidate name belong to other photos and must come through
    // unchanged.
    for (const std::string& name : c.taken) writeText("Album/" + name, "someone else's " + name);

    Outcome first = edit(libraryFile("Album/p.png"), "first edit", 0);
    ASSERT_FALSE(first.error) << *first.error;
    EXPECT_EQ(fs::path(first.assetPath).filename(), c.expected);
    EXPECT_EQ(readText("Album/" + c.expected), "first edit");
    // Because the edit takes a new name, the PNG moves into .originals and no longer stands in the
    // album.
    EXPECT_FALSE(exists("Album/p.png")) << "the photo stays only in the originals";
    EXPECT_EQ(readText("Album/.originals/p.png"), "png photo");
    EXPECT_FALSE(exists("Album/.originals/" + c.expected));
    // The record is named after the edit and carries the original's name, which differs from it
    // here.
    EXPECT_EQ(record("Album", c.expected)["originalFileName"].stringValue(), "p.png");
    for (const std::string& name : c.taken) EXPECT_EQ(readText("Album/" + name), "someone else's " + name);

    // Editing the resulting JPEG again writes in its place: no new name is chosen and the JPEG
    // itself is not kept as an original.
    Outcome second = edit(first.assetPath, "second edit", 1);
    ASSERT_FALSE(second.error) << *second.error;
    EXPECT_EQ(second.assetPath, first.assetPath);
    EXPECT_EQ(readText("Album/" + c.expected), "second edit");
    EXPECT_EQ(readText("Album/.originals/p.png"), "png photo");
    EXPECT_FALSE(exists("Album/.originals/" + c.expected)) << "an edit is never kept as an original";
    EXPECT_EQ(record("Album", c.expected)["data"].dataValue(), counterBytes(1));
  }
}

// Each case prepares an album with one photo, maybe edited once already ("edit 0"), and tries
// another edit that must fail and leave every file of the library as it was.
TEST_F(PhotoLibraryEditsTest, AFailedEditLeavesEveryFileAsItWas) {
  struct Case {
    const char* name;
    std::string photo;
    bool afterFirstEdit;
    std::function<void(PhotoLibraryEditsTest&)> prepare;
    std::string path;  // relative to the library, or absolute
    bool renders = true;
    // The photo's and the edit's bytes; the disk takes no file larger than KFullDiskBytes.
    std::string photoText = "photo";
    std::string editText = "new edit";
  };
  // FileSizeLimit applies this 16 KiB cap only around the failing edit. "large" is four times
  // that, so it can be neither written as the edit nor copied as the photo's kept original.
  constexpr rlim_t KFullDiskBytes = 16 * 1024;
  const std::string large(4 * KFullDiskBytes, 'x');
  testsupport::TemporaryFolder outside;
  testsupport::writeFileBytes(outside.file("o.jpg"), {'o'});
  // Turns the given path into a non-empty folder, so no file can be read from it or renamed onto
  // it.
  const auto folderAt = [](const char* relative) {
    return [relative](PhotoLibraryEditsTest& t) { fs::create_directories(t.libraryFile(relative) + "/x"); };
  };
  // Fields after path keep their defaults where a case omits them: renders true, photo text
  // "photo", edit text "new edit". In the p.png cases the edit's name is p.jpg, so its record is
  // p.jpg.adjustment.
  const std::vector<Case> cases = {
      {"outside the library", "a.jpg", false, nullptr, outside.file("o.jpg")},
      {"in the hidden originals", "a.jpg", true, nullptr, "Album/.originals/a.jpg"},
      {"rendering fails", "a.jpg", false, nullptr, "Album/a.jpg", false},
      {"rendering fails after an edit", "a.jpg", true, nullptr, "Album/a.jpg", false},
      {"the record cannot be read", "a.jpg", false, folderAt("Album/.originals/a.jpg.adjustment"), "Album/a.jpg"},
      {"the record cannot be renamed into place", "p.png", false, folderAt("Album/.originals/p.jpg.adjustment"),
       "Album/p.png"},
      {"the edit cannot be written", "a.jpg", false, nullptr, "Album/a.jpg", true, "photo", large},
      {"the edit cannot be written after an edit", "a.jpg", true, nullptr, "Album/a.jpg", true, "photo", large},
      {"the edit beside a photo cannot be written", "p.png", false, nullptr, "Album/p.png", true, "photo", large},
      {"the original cannot be kept", "a.jpg", false, nullptr, "Album/a.jpg", true, large},
      {"the record is too large to be one", "a.jpg", true,
       [](PhotoLibraryEditsTest& t) {
         const std::string record = "Album/.originals/a.jpg.adjustment";
         // Appends 2 << 20 = 2,097,152 spaces to the record the first edit wrote, before any size
         // limit applies, so the record must be refused for its size.
         t.writeText(record, t.readText(record) + std::string(2 << 20, ' '));
       },
       "Album/a.jpg"},
      {"the originals folder cannot be made", "a.jpg", false,
       [](PhotoLibraryEditsTest& t) { t.writeText("Album/.originals", "a file"); }, "Album/a.jpg"},
      {"another photo's original has the name", "a.jpg", false,
       [](PhotoLibraryEditsTest& t) { t.writeText("Album/.originals/a.jpg", "another photo"); }, "Album/a.jpg"},
      {"another photo took the edit's place", "a.jpg", true,
       [](PhotoLibraryEditsTest& t) { t.writeText("Album/a.jpg", "someone's new photo"); }, "Album/a.jpg"},
      {"the recorded original is gone", "a.jpg", true,
       [](PhotoLibraryEditsTest& t) { fs::remove(t.libraryFile("Album/.originals/a.jpg")); }, "Album/a.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(m_folder.path() / "Album");
    writeText("Album/" + c.photo, c.photoText);
    if (c.afterFirstEdit) {
      // The first edit runs before prepare and before the size limit, so afterFirstEdit cases
      // start from a photo already edited once with its original and record in place.
      ASSERT_FALSE(edit(libraryFile("Album/" + c.photo), "edit 0", 0).error);
    }
    if (c.prepare) c.prepare(*this);
    // The snapshot is taken after preparation, so only what the failing edit itself does is
    // compared.
    const std::map<std::string, std::string> before = albumFiles();

    // An absolute path, like the file outside the library, is used as it stands.
    const std::string path = c.path[0] == '/' ? c.path : libraryFile(c.path);
    Outcome outcome;
    {
      // The limit holds only inside this block; it ends before the files are compared.
      const testsupport::FileSizeLimit fullDisk(KFullDiskBytes);
      outcome = edit(path, c.renders ? std::optional<std::string>(c.editText) : std::nullopt, 1);
    }
    ASSERT_TRUE(outcome.error);
    // The error text must not contain the library's folder path.
    EXPECT_EQ(outcome.error->find(m_folder.path().string()), std::string::npos)
        << "names no path of the library: " << *outcome.error;
    // Comparing the whole map also catches leftover temporary files and half-made folders.
    EXPECT_EQ(albumFiles(), before) << "nothing left behind, no temporary file either";
    EXPECT_EQ(testsupport::readFileText(outside.file("o.jpg")), "o");
  }
}

// A photo's mode reaches its edit, its kept original and the record of what was done to it,
// whatever the umask, and stays through the next edit. Where the process may (as root) an edit in
// the photo's place keeps its owner too.
TEST_F(PhotoLibraryEditsTest, TheEditAndTheKeptOriginalKeepThePhotosMode) {
  // Under umask 002 a newly created file would usually get 0664. Photos at 0600, 0640 and 0644
  // therefore show that each mode comes from the photo, not from creation.
  const testsupport::ScopedUmask umask(002);
  struct Case {
    std::string photo;
    mode_t mode;
    std::string edit;
  };
  for (const Case& c : {Case{"a.jpg", 0600, "a.jpg"}, Case{"b.jpg", 0640, "b.jpg"}, Case{"c.png", 0600, "c.jpg"},
                        Case{"d.JPG", 0664, "d.JPG"}, Case{"e.jpg", 0644, "e.jpg"}}) {
    SCOPED_TRACE(c.photo);
    writeText("Album/" + c.photo, "photo");
    fs::permissions(libraryFile("Album/" + c.photo), static_cast<fs::perms>(c.mode));
    const bool mayChangeOwner = ::geteuid() == 0;
    if (mayChangeOwner) {
      // Only root may give the photo owner 4321. The owner is checked only where the edit stays at
      // the photo's own name.
      ASSERT_EQ(::chown(libraryFile("Album/" + c.photo).c_str(), 4321, 4321), 0);
    }

    // Counter 0 edits the photo; counter 1 edits the file the first edit produced, which for c.png
    // is c.jpg.
    for (uint64_t counter : {0, 1}) {
      const Outcome outcome = edit(libraryFile("Album/" + (counter == 0 ? c.photo : c.edit)), "edit", counter);
      ASSERT_FALSE(outcome.error) << *outcome.error;
      EXPECT_EQ(modeOf("Album/" + c.edit), c.mode);
      EXPECT_EQ(modeOf("Album/.originals/" + c.photo), c.mode);
      // The record, named after the edit, takes the photo's mode as well.
      EXPECT_EQ(modeOf("Album/.originals/" + c.edit + ".adjustment"), c.mode);
      struct stat edited {};
      ASSERT_EQ(::stat(libraryFile("Album/" + c.edit).c_str(), &edited), 0);
      if (mayChangeOwner && c.edit == c.photo) {
        EXPECT_EQ(std::make_pair(edited.st_uid, edited.st_gid), std::make_pair(4321u, 4321u));
      }
    }
  }
}

// The user's own files beside the photo and its original, whose names look like temporaries of
// theirs, stay untouched, and an edit leaves no file of its own but the photo, its original and its
// record.
TEST_F(PhotoLibraryEditsTest, AnEditTouchesNoOtherFileOfTheAlbum) {
  writeText("Album/a.jpg", "photo");
  // These ".writing" names belong to the user. The edit must not take them for temporaries of its
  // own and remove or overwrite them.
  writeText("Album/a.jpg.writing", "the user's own file");
  writeText("Album/.originals/a.jpg.writing", "another of the user's files");
  std::map<std::string, std::string> expected = albumFiles();

  ASSERT_FALSE(edit(libraryFile("Album/a.jpg"), "edit", 0).error);
  expected["Album/a.jpg"] = "edit";
  expected["Album/.originals/a.jpg"] = "photo";
  std::map<std::string, std::string> after = albumFiles();
  // The record is the only file the edit may add. Its presence is checked, then it is dropped from
  // the map because its contents are checked elsewhere.
  ASSERT_EQ(after.count("Album/.originals/a.jpg.adjustment"), 1u);
  after.erase("Album/.originals/a.jpg.adjustment");
  EXPECT_EQ(after, expected);
}

// Names up to the file system's limit of 255 bytes: the record's name, the temporary files' and a
// new edit's are cut to fit (never within a character), and two long names that begin alike keep
// records of their own.
TEST_F(PhotoLibraryEditsTest, PhotosWithNamesAtTheFileSystemsLimitAreEdited) {
  std::string umlauts;
  // Each piece is a two-byte character, so 125 of them make 250 bytes, and "1.jpg" brings a name
  // to 255.
  for (int i = 0; i < 125; ++i) umlauts += "\xc3\xa4";  // 250 bytes
  // Appending ".adjustment" to either name would pass 255 bytes, so the record's name must be
  // shortened. The two names first differ at byte 250, yet each must keep a record of its own.
  const std::string first = umlauts + "1.jpg", second = umlauts + "2.jpg";
  ASSERT_EQ(first.size(), 255u);
  writeText("Album/" + first, "first photo");
  writeText("Album/" + second, "second photo");
  // The first round keeps the originals and writes records. The second edits again and must find
  // each photo's own record, not the other's.
  for (uint64_t counter : {0, 1}) {
    for (const std::string& name : {first, second}) {
      SCOPED_TRACE(name.substr(250) + " edit " + std::to_string(counter));
      const Outcome outcome = edit(libraryFile("Album/" + name), "edit " + std::to_string(counter), counter);
      ASSERT_FALSE(outcome.error) << *outcome.error;
      EXPECT_EQ(readText("Album/" + name), "edit " + std::to_string(counter));
    }
  }
  EXPECT_EQ(readText("Album/.originals/" + first), "first photo");
  EXPECT_EQ(readText("Album/.originals/" + second), "second photo");

  // A photo of another format whose JPEG name is taken gets "<stem>-1.jpg", its stem cut before
  // the character that would cross the limit.
  const std::string stem = umlauts + "x";  // 251 bytes
  writeText("Album/" + stem + ".png", "png photo");
  writeText("Album/" + stem + ".jpg", "someone else's photo");
  const Outcome outcome = edit(libraryFile("Album/" + stem + ".png"), "png edit", 0);
  ASSERT_FALSE(outcome.error) << *outcome.error;
  // 251 bytes plus "-1.jpg" would be 257. A 249-byte stem would end inside a character, so the
  // stem is cut to 248 bytes (124 characters), giving a 254-byte name.
  const std::string cut = umlauts.substr(0, 248) + "-1.jpg";
  EXPECT_EQ(fs::path(outcome.assetPath).filename().string(), cut);
  EXPECT_EQ(readText("Album/" + cut), "png edit");
  EXPECT_EQ(readText("Album/" + stem + ".jpg"), "someone else's photo");
  // Editing the shortened name again must still leave the PNG's kept original as it was.
  ASSERT_FALSE(edit(outcome.assetPath, "png edit 2", 1).error);
  EXPECT_EQ(readText("Album/.originals/" + stem + ".png"), "png photo");
}

}  // namespace
