// sendalix-host as `cmake --install` leaves it: beside the bundle in the programs' folder, reached through a link, editing a photo from there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/PlatformImage.h"
#include "tests/support/DrivenScreen.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace sendalix_host_installed_test {
namespace {

namespace fs = std::filesystem;

// Installs the build into a fresh prefix and then drives the installed program, so it can only
// pass if the installed layout works on its own.
TEST(SendalixHostInstalled, TheInstalledHostFindsItsBundleAndHandsBackTheEdit) {
  testsupport::TemporaryFolder folder;
  const fs::path prefix = folder.path() / "prefix";
  // Each path is wrapped in single quotes so that paths with spaces reach cmake whole, and all
  // output goes to install.log in the temporary folder.
  const std::string install = std::string("'") + MENDORA_CMAKE_COMMAND + "' --install '" + MENDORA_BUILD_DIR +
                              "' --prefix '" + prefix.string() + "' > '" + folder.file("install.log") + "' 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << install;

  const fs::path link = prefix / "bin" / "sendalix-host";
  // The program must be reached through a symbolic link in bin; fs::canonical resolves it, so the
  // next checks look beside the real program rather than in bin.
  ASSERT_TRUE(fs::is_symlink(link)) << link;
  const fs::path program = fs::canonical(link);
  EXPECT_TRUE(fs::exists(program.parent_path() / "mendora")) << "beside the program";
  EXPECT_TRUE(fs::is_directory(program.parent_path() / "bundle"));

  const std::string photo = folder.file("photo.jpg"), output = folder.file("edited.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 320, 240));
  auto environment = testsupport::offscreenProgramEnvironment(folder.path());
  // The bundle is the one next to the installed program, not the build's.
  environment.emplace_back("MENDORA_BUNDLE_DIR", "");
  // The program is started by the link's path, not the resolved one, so it has to find its bundle
  // from where the link leads.
  testsupport::DrivenProcess child(link.string(), {photo, output, folder.file("edited.plist")}, environment);
  ASSERT_TRUE(child.started());
  // Waiting for the "loaded" marker and then for idle keeps Done from being pressed before the
  // photo is shown.
  ASSERT_TRUE(child.waitForMarker("loaded") && child.perform("wait-idle")) << child.transcript();
  ASSERT_TRUE(child.perform("click-text Done")) << child.transcript();
  EXPECT_EQ(child.waitForExit(), 0) << child.transcript();
  // The file written to OUTPUT must open as an image and keep the photo's 320 by 240 size.
  const auto edited = platform::PlatformImage::fromFile(output);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->pixelWidth(), 320);
  EXPECT_EQ(edited->pixelHeight(), 240);
}

}  // namespace
}  // namespace sendalix_host_installed_test
