// The providers' own `save`: the base writes its tiled image, the system-image provider the
// editor's picture, both as JPEG into the photo library, and a save that cannot be written ends
// with one failed completion.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ProviderTest.h"
#include "iOSUtils/ImageProvider/PNGImageProvider.h"
#include "iOSUtils/ImageProvider/UIImageProvider.h"

namespace image_provider_test {
namespace {

class ImageProviderSave : public LibraryProviderTest {
 protected:
  void SetUp() override {
    LibraryProviderTest::SetUp();
    if (HasFatalFailure()) return;
    // The editor holds a 300 x 1000 picture (two bands of rows).
    m_editorPicture = smoothPicture(300, 1000);
    writePicturePng(file("editor.png"), m_editorPicture);
    PNGImageProvider source(FileInfo::forFile(file("editor.png")));
    ASSERT_EQ(source.splitImage(), 0);
    ASSERT_EQ(openInEditor(*source.imageSplit()).rgba, m_editorPicture.rgba);
    // A provider with tiles of its own, across a tile seam, that the editor does not hold.
    m_ownPicture = turned(smoothPicture(200, 600), 1);
    writePicturePng(file("own.png"), m_ownPicture);
    m_ownTiles.emplace(FileInfo::forFile(file("own.png")));
    ASSERT_EQ(m_ownTiles->splitImage(), 0);
  }
  void TearDown() override {
    m_ownTiles.reset();
    LibraryProviderTest::TearDown();
  }

  Picture m_editorPicture;
  Picture m_ownPicture;
  // The PNG provider has no `save` of its own: it is the base's.
  std::optional<PNGImageProvider> m_ownTiles;
};

TEST_F(ImageProviderSave, EachWritesItsPictureAsJpegAndReports) {
  struct Case {
    const char* name;
    std::function<ImageProvider&()> saver;
    const Picture* expected;
    std::vector<int> progress;
  };
  UIImageProvider systemImage;
  const std::vector<Case> cases = {
      {"system image: the editor's picture", [&]() -> ImageProvider& { return systemImage; }, &m_editorPicture,
       {12, 50, 62, 100}},
      {"base: its own tiles", [&]() -> ImageProvider& { return *m_ownTiles; }, &m_ownPicture, {25, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(file("Pictures"));
    RecordingSavingDelegate delegate;
    ImageProvider& saver = c.saver();
    saver.setSavingDelegate(&delegate);
    saver.save();
    EXPECT_EQ(delegate.progressValues, c.progress);
    EXPECT_EQ(delegate.completions, std::vector<std::string>{""});
    const auto files = libraryFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "IMG_0001.jpg");
    EXPECT_LE(largestDifference(decodeWithPlatformImage(files[0].string()), *c.expected), 8);
  }
}

TEST_F(ImageProviderSave, OutputThatCannotBeWrittenEndsWithOneFailedCompletion) {
  // A regular file where a folder would have to be made.
  std::ofstream(file("blocker")) << "not a folder";
  struct Case {
    const char* name;
    const char* variable;
    double memoryMiB;
  };
  // The library's folder, and the temporary save file a save goes through when memory is short.
  const Case outputs[] = {{"library folder", "XDG_PICTURES_DIR", 4096}, {"save file", "XDG_STATE_HOME", 0}};
  for (const Case& output : outputs) {
    setenv(output.variable, file("blocker").c_str(), 1);
    m_environment.memoryMiB = output.memoryMiB;
    UIImageProvider systemImage;
    for (ImageProvider* saver : std::initializer_list<ImageProvider*>{&systemImage, &*m_ownTiles}) {
      SCOPED_TRACE(std::string(output.name) + (saver == &systemImage ? ", system image" : ", base"));
      RecordingSavingDelegate delegate;
      saver->setSavingDelegate(&delegate);
      saver->save();
      ASSERT_EQ(delegate.completions.size(), 1u);
      EXPECT_FALSE(delegate.completions[0].empty());
    }
    setenv("XDG_PICTURES_DIR", file("Pictures").c_str(), 1);
    setenv("XDG_STATE_HOME", file("state").c_str(), 1);
  }
  EXPECT_TRUE(libraryFiles().empty());
}

}  // namespace
}  // namespace image_provider_test
