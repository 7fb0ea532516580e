// The desktop's URL handlers as the save-and-share screens ask for them: a scheme whose default
// program the user's mime-apps list names, and schemes nothing handles.
#include "platform/AppHandlers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/TemporaryFolder.h"

namespace {

void writeAppHandlersFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The user's folders hold one viewer, the default for "mendoraphoto" in the mime-apps list; the system folders hold nothing, so that what the
// machine has installed cannot answer.
class AppHandlers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static testsupport::TemporaryFolder folder;
    const std::filesystem::path data = folder.file("data"), config = folder.file("config");
    writeAppHandlersFile(data / "applications" / "photo-viewer.desktop",
                         "[Desktop Entry]\nType=Application\nName=Photo viewer\nExec=true %u\n");
    writeAppHandlersFile(config / "mimeapps.list",
                         "[Default Applications]\nx-scheme-handler/mendoraphoto=photo-viewer.desktop\n");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_DIRS", folder.file("no-system-data").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", folder.file("no-system-config").c_str(), 1);
  }
};

TEST_F(AppHandlers, ASchemeIsOpenedWhenTheDesktopNamesAProgramForIt) {
  EXPECT_TRUE(platform::canOpenURL("mendoraphoto://app"));
  EXPECT_TRUE(platform::canOpenURL("mendoraphoto:some/picture"));
}

TEST_F(AppHandlers, SchemesNothingHandlesAndTextsWithoutASchemeAreNotOpened) {
  for (const char* url : {"instagram://app", "mendoraviewer://app", "", "no scheme at all", "://app"})
    EXPECT_FALSE(platform::canOpenURL(url)) << url;
}

}  // namespace
