// The older Save/Share panels' size and format choices, made on their own lists, reach the library
// save their Gallery button starts on the real editing screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "EditingRootMenuTest.h"
#include "Retouch/Sources/Export/ExportViewController.h"
#include "Retouch/Sources/Export/ExportViewiPad.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "platform/PhotoLibrary.h"
#include "platform/ui/TableView.h"
#include "tests/Retouch/Sources/Export/ExportViewControllerTestApi.h"
#include "tests/Retouch/Sources/Export/ExportViewiPadTestApi.h"
#include "tests/support/JpegQuantisation.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace editing_root_menu_test {
namespace {

namespace fs = std::filesystem;

// Saves go through the real editing screen into a library folder made for each test.
class EditingRootMenuOlderPanelSaves : public EditingRootMenuTest {
 protected:
  // An 80x60 photo opened and shown.
  void openPhoto() {
    // An 80x60 source, so halving and quartering give whole sizes.
    const std::string path = temporaryFile("older-panel.jpg");
    writeJpeg(path, 80, 60);
    ASSERT_TRUE(screen->openImageFromURL(path));
    // Opening finishes asynchronously: first the image provider appears, then pending work drains.
    ASSERT_TRUE(pumpUntil([this] { return screen->imageProvider() != nullptr; }));
    ASSERT_TRUE(pumpUntilIdle());
  }

  static void press(ui::Control& control) { control.sendActionsForControlEvents(ui::kControlEventTouchUpInside); }

  // Opens the bar's list by its header, then picks the row as a tap on it does.
  void choose(ui::Button& header, ExportChooserView& list, int row) {
    // The header slides its list open; waiting one slide duration plus 0.05 lets it settle before
    // the row is picked and again while the list closes.
    press(header);
    mainLoop.advanceByFrames(ExportViewController::KListSlideDuration + 0.05);
    list.didSelectRow(list.tableView(), {0, row});
    mainLoop.advanceByFrames(ExportViewController::KListSlideDuration + 0.05);
  }

  // Presses Gallery and waits for the new library file.
  std::string saveThrough(ui::Button& gallery) {
    // The previous path is kept so the wait below can tell a new write from an old one.
    const std::string before = platform::PhotoLibrary::sharedLibrary().lastWrittenPath();
    press(gallery);
    EXPECT_TRUE(pumpUntil([&] {
      // It also waits for no running jobs, so the file is complete when read.
      return platform::PhotoLibrary::sharedLibrary().lastWrittenPath() != before && screen->runningJobs() == 0;
    }));
    EXPECT_TRUE(pumpUntilIdle());
    return platform::PhotoLibrary::sharedLibrary().lastWrittenPath();
  }

  testsupport::TemporaryFolder pictures;
  // Declared after the folder, so the folder exists when the variable is set, and the variable is
  // restored before the folder goes.
  testsupport::ScopedEnvironment picturesFolder{"XDG_PICTURES_DIR", pictures.path().c_str()};
};

// Half the size as a PNG; then a JPEG, which the panels offer no quality for, at the best.
TEST_F(EditingRootMenuOlderPanelSaves, ThePhonesPanelSavesWhatItsListsShow) {
  SysInfoTestApi::ScopedProfile phone(SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 1));
  openPhoto();
  const ui::Size root = screen->view().bounds().size;
  for (const bool png : {true, false}) {
    SCOPED_TRACE(png ? "PNG at half size" : "JPEG at full size");
    rootMenu.setExportViewController(std::make_unique<ExportViewController>(
        ui::Rect{0, 0, root.width, root.height - EditingRootMenu::topBarHeight()}, "ExportView", rootMenu, rootMenu));
    ExportViewController& panel = *rootMenu.getExportViewController();
    rootMenu.showExportView();
    mainLoop.advanceByFrames(0.35);
    ExportViewControllerTestApi api(panel);
    if (png) {
      // Row 2 on the size list gives half size, 80x60 to 40x30; row 1 on the format list gives
      // PNG.
      choose(api.sizeHeader(), api.sizeBar(), 2);
      choose(api.formatHeader(), api.formatBar(), 1);
    }
    // In the JPEG round nothing is chosen, so the lists' defaults apply.
    const std::string written = saveThrough(*api.destination(ExportViewController::KGalleryTag));
    if (png) {
      EXPECT_EQ(fs::path(written).extension(), ".png");
      EXPECT_EQ(ImageProvider::getImageSize(written), (ImageSize{40, 30}));
    } else {
      EXPECT_EQ(fs::path(written).extension(), ".jpg");
      EXPECT_EQ(ImageProvider::getImageSize(written), (ImageSize{80, 60}));
      const auto tables = testsupport::readJpegQuantisationTables(written);
      ASSERT_TRUE(tables.has_value());
      // All quantisation steps equal to one is the best JPEG quality.
      EXPECT_TRUE(testsupport::allQuantisationStepsAreOne(*tables));
    }
    // Lets Gallery's closing of the panel finish before the next round puts in a new one.
    mainLoop.advanceByFrames(0.4);
  }
}

TEST_F(EditingRootMenuOlderPanelSaves, TheTabletsPanelSavesWhatItsListsShow) {
  openPhoto();
  // The tablet panel is not put in the root menu's slot; it is added straight to the screen's view
  // with the root menu as its handler.
  auto made = std::make_unique<ExportViewiPad>(ui::Rect{0, 0, 320, 240}, &rootMenu);
  ExportViewiPad& panel = *made;
  screen->view().addSubview(std::move(made));
  ExportViewiPadTestApi api(panel);
  // Row 1 on the size list quarters the photo, 80x60 to 20x15; row 2 on the format list gives
  // TIFF.
  choose(api.sizeHeader(), api.sizeBar(), 1);
  choose(api.formatHeader(), api.formatBar(), 2);
  // The first destination here is the one that writes to the library, since saveThrough waits for
  // a new library file.
  const std::string written = saveThrough(api.destinationAt(0));
  EXPECT_EQ(fs::path(written).extension(), ".tiff");
  EXPECT_EQ(ImageProvider::getImageSize(written), (ImageSize{20, 15}));
}

}  // namespace
}  // namespace editing_root_menu_test
