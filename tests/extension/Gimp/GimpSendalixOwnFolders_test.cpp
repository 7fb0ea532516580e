// The plug-in in GIMP, as on a person's desktop without a device profile, opened and cancelled three times after an edit in the program: the program's settings and session stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "tests/extension/Gimp/GimpSendalixConsole.h"
#include "tests/support/FileModes.h"
#include "tests/support/ProgramsOwnFiles.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestJpeg.h"

namespace gimp_sendalix_own_folders_test {
namespace {

using gimp_sendalix_test::GimpSendalixConsole;

constexpr int KOwnFoldersRuns = 3;

std::string gimpOwnFoldersScript(const std::string& photo) {
  return R"SCHEME(
(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE ")SCHEME" + photo + R"SCHEME(" "photo.jpg")))
       (layer (car (gimp-image-get-active-drawable image))))
  (gimp-image-clean-all image)
  (sendalix-note "first" (sendalix-edit image layer))
  (sendalix-note "second" (sendalix-edit image layer))
  (sendalix-note "third" (sendalix-edit image layer))
  (sendalix-note "dirty" (car (gimp-image-is-dirty image))))
)SCHEME";
}

TEST(GimpSendalixOwnFolders, ThreeRunsCancelledLeaveTheProgramsSettingsAndSessionAsTheyWere) {
  testsupport::TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");
  ASSERT_TRUE(testsupport::writeSmoothJpeg(photo, 640, 480));
  const testsupport::ScopedUmask usual(022);
  // An edit in the program came first.
  const testsupport::ProgramsOwnFiles programs(folder.path());
  GimpSendalixConsole gimp(folder.path(), gimpOwnFoldersScript(photo), GimpSendalixConsole::DeviceProfile::None);
  for (int run = 1; run <= KOwnFoldersRuns; ++run) ASSERT_TRUE(gimp.press("Cancel", "edit cancelled")) << "run " << run;
  ASSERT_EQ(gimp.process().waitForExit(), 0) << gimp.process().transcript();
  EXPECT_EQ(gimp.result("dirty"), "0") << "cancelled runs leave the image alone";

  EXPECT_TRUE(programs.unchanged());
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "XDG_CONFIG_HOME/sendalix")) << "the plug-in's settings are its own";
}

}  // namespace
}  // namespace gimp_sendalix_own_folders_test
