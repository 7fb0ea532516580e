// Dumping an image into the Documents folder the platform names.
#include "algotest/algotest/saveImageToDocuments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "algotest/algotest/PlainImage.h"
#include "algotest/algotest/PngImageProvider.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Points the platform's data folder at a temporary folder for one test.
class SaveImageToDocuments : public testing::Test {
 protected:
  // Keeps any earlier XDG_DATA_HOME and points it at the temporary folder for this test.
  SaveImageToDocuments() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) m_old_data_home = old;
    setenv("XDG_DATA_HOME", m_data_home.path().c_str(), 1);
  }
  ~SaveImageToDocuments() override {
    // Restores the earlier value, or removes the variable if there was none.
    m_old_data_home ? setenv("XDG_DATA_HOME", m_old_data_home->c_str(), 1) : unsetenv("XDG_DATA_HOME");
  }

  // Built before the constructor body runs, so its path is ready to export; destroyed after the
  // destructor body has restored the variable.
  testsupport::TemporaryFolder m_data_home;

 private:
  std::optional<std::string> m_old_data_home;
};

TEST_F(SaveImageToDocuments, WritesIntoTheDocumentsFolder) {
  algotest::PlainImage<unsigned char> image(3, 2, 4);
  for (int i = 0; i < image.getDataSize(); ++i) image.getData()[i] = static_cast<unsigned char>(i);
  // Quality 0 is passed for a PNG file name.
  ASSERT_TRUE(algotest::saveImageToDocuments(image.getIndexer(), "out.png", 0));

  // The file is expected under mendora/Documents inside the data folder.
  const std::filesystem::path written = m_data_home.path() / "mendora/Documents/out.png";
  ASSERT_TRUE(std::filesystem::exists(written));
  int width = 0;
  int height = 0;
  void* pixels = algotest::PngImageProvider().readBitmapFromFile(written.string(), 0, &width, &height, nullptr);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  // A 3 x 2 RGBA image has 24 bytes filled with their own index, so the last one, byte 23, must
  // read 23.
  EXPECT_EQ(static_cast<unsigned char*>(pixels)[23], 23);
  std::free(pixels);
}

}  // namespace
