// The retouching article in a window: its sections and headers, its rows' pictures sized from the
// shorter screen side, its heights and the text-size notification.
#include "AboutPagesFixture.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ContentSizeCategory.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the retouching article as the help stack shows it: each test picks a device with usePhone
// or useDevice before pushing the page through the fixture, then calls advance so the window lays
// out the table. The shownCell helper brings one section's row on screen and returns its cell. A
// parameterised suite checks the picture geometry on four screens. Other tests cover the section
// table data, localised headers, the bundled pictures, the smallest row height, the text-size
// notification and dismissal.
constexpr double kAboutRetouchingTolerance = 1e-3;

class AboutRetouchingTest : public AboutPagesTest {
 protected:
  // Scrolls the section's first row to the top and advances, so the cell is on screen and laid out
  // before it is looked up and cast.
  CustomTextWithImagesCell& shownCell(AboutRetouching& article, int section) {
    article.tableView().scrollToRow({section, 0}, ui::TableViewScrollPosition::Top, false);
    advance(0.1);
    auto* cell = dynamic_cast<CustomTextWithImagesCell*>(article.tableView().cellForRow({section, 0}));
    EXPECT_TRUE(cell) << "section " << section << " shows no article cell";
    return *cell;
  }
};

TEST_F(AboutRetouchingTest, ThreeSectionsOfOneRowWithHeadersUnderTheOverview) {
  usePhone(667);
  AboutRetouching& article = pushAboutRetouching();
  ui::TableView& table = article.tableView();
  ASSERT_EQ(article.numberOfSections(table), 3);
  EXPECT_EQ(article.sectionsTitleArray(),
            (std::vector<std::string>{"Overview", "Automatic Retouching", "Manual Retouching"}));
  for (int section = 0; section < 3; ++section) EXPECT_EQ(table.numberOfRows(section), 1);
  // The overview section has no header; its height is the smallest positive double rather than
  // zero, and the same value stands for section 1's footer.
  EXPECT_EQ(article.heightForHeader(table, 0), std::numeric_limits<double>::min());
  EXPECT_EQ(article.viewForHeader(table, 0), nullptr);
  EXPECT_EQ(article.heightForFooter(table, 1), std::numeric_limits<double>::min());
  const char* headers[] = {"automatic retouching", "manual retouching"};
  for (int section = 1; section < 3; ++section) {
    SCOPED_TRACE(section);
    EXPECT_EQ(article.heightForHeader(table, section), 58);
    const std::unique_ptr<ui::View> header = article.viewForHeader(table, section);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->subviews().size(), 1u);
    const auto& label = static_cast<const ui::Label&>(*header->subviews().front());
    EXPECT_EQ(label.text(), headers[section - 1]);
    // The label sits 20 in and 23 down, reaches 20 short of the header's right edge, and is 29
    // high, so it ends at 52 within the 58-point header.
    EXPECT_EQ(label.frame(), (ui::Rect{20, 23, header->frame().size.width - 20, 29}));
    EXPECT_EQ(label.font().pointSize(), 15);
  }
  const auto& sections = article.sectionsArray();
  EXPECT_EQ(sections[0].count("beforeImageName"), 0u);
  EXPECT_EQ(sections[1].at("beforeImageName"), "before_automatic.jpg");
  EXPECT_EQ(sections[2].at("afterImageName"), "after_manual.jpg");
}

TEST_F(AboutRetouchingTest, HeadersAreUpperCaseInTheCyrillicLanguages) {
  // The language is set before the page is pushed, so the article reads it when it builds its
  // headers; the scoped value is restored when the test ends.
  const testsupport::ScopedEnvironment language("LANGUAGE", "uk");
  usePhone(667);
  AboutRetouching& article = pushAboutRetouching();
  const std::unique_ptr<ui::View> header = article.viewForHeader(article.tableView(), 2);
  const auto& label = static_cast<const ui::Label&>(*header->subviews().front());
  EXPECT_EQ(label.text(), "РУЧНА РЕТУШ");
  EXPECT_EQ(label.font().fontName(), "Roboto-Regular");
}

// The bundle's pictures are JPEG files drawn from their sources, four by three.
TEST_F(AboutRetouchingTest, TheBundleHasThePicturePairs) {
  usePhone(667);
  for (const char* name : {"before_automatic.jpg", "after_automatic.jpg", "before_manual.jpg", "after_manual.jpg"}) {
    SCOPED_TRACE(name);
    const ui::ImagePtr picture = ui::Image::imageNamed(name);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (ui::Size{320, 240}));
  }
}

// Each picture is min(row width, shorter screen side) / 2 - 20 wide, 10 apart, centred in the row;
// the strip starts 40 under the text's top margin and the row ends 20 under it.
struct AboutRetouchingDevice {
  const char* name;
  platform::UserInterfaceIdiom idiom;
  ui::Size screen;
  double pictureWidth;
};

class AboutRetouchingPictures : public AboutRetouchingTest,
                                public ::testing::WithParamInterface<AboutRetouchingDevice> {};

// Worked widths: 320/2 - 20 = 140; 375/2 - 20 = 167.5; on either tablet the shorter side 768 gives
// 768/2 - 20 = 364, even when the landscape row is 1024 wide.
INSTANTIATE_TEST_SUITE_P(
    Devices, AboutRetouchingPictures,
    ::testing::Values(AboutRetouchingDevice{"Phone320", platform::UserInterfaceIdiom::Phone, {320, 568}, 140},
                      AboutRetouchingDevice{"Phone375", platform::UserInterfaceIdiom::Phone, {375, 667}, 167.5},
                      AboutRetouchingDevice{"TabletPortrait", platform::UserInterfaceIdiom::Pad, {768, 1024}, 364},
                      AboutRetouchingDevice{"TabletLandscape", platform::UserInterfaceIdiom::Pad, {1024, 768}, 364}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(AboutRetouchingPictures, SizedFromTheShorterScreenSide) {
  const AboutRetouchingDevice& device = GetParam();
  useDevice(device.idiom, device.screen);
  AboutRetouching& article = pushAboutRetouching();
  // The table must span the screen, so the row width used below equals the screen width.
  ASSERT_EQ(article.tableView().bounds().size.width, device.screen.width);
  for (int section = 1; section < 3; ++section) {
    SCOPED_TRACE(section);
    CustomTextWithImagesCell& cell = shownCell(article, section);
    const double width = cell.contentView().bounds().size.width;
    const ui::Rect before = cell.beforeImageView()->frame();
    const ui::Rect after = cell.afterImageView()->frame();
    EXPECT_NEAR(before.size.width, device.pictureWidth, kAboutRetouchingTolerance);
    // Heights keep the 320 by 240 pictures' proportion; on Phone320, 140 * 240 / 320 = 105.
    EXPECT_NEAR(before.size.height, device.pictureWidth * 240 / 320, kAboutRetouchingTolerance);
    EXPECT_EQ(after.size, before.size);
    EXPECT_NEAR(after.minX() - before.maxX(), 10, kAboutRetouchingTolerance);
    // The pair is centred when the midpoint between the first picture's left edge and the second
    // one's right edge is the row's middle.
    EXPECT_NEAR((before.minX() + after.maxX()) / 2, width / 2, kAboutRetouchingTolerance);
    const ui::Rect strip = cell.imagesBgView()->frame();
    const ui::Rect text = cell.descriptionLabel()->frame();
    EXPECT_FALSE(cell.imagesBgView()->isHidden());
    EXPECT_EQ(text.origin, (ui::Point{20, 20}));
    EXPECT_LE(text.size.width, width - 40);
    // With the text at y = 20, the strip begins 20 below the text's bottom.
    EXPECT_NEAR(strip.minY(), text.size.height + 40, kAboutRetouchingTolerance);
    EXPECT_NEAR(strip.size.height, before.size.height, kAboutRetouchingTolerance);
    // The row's height is the text, a further 45, the strip, and 20 below it.
    EXPECT_NEAR(article.tableView().rectForRow({section, 0}).size.height,
                text.size.height + 45 + strip.size.height + 20, kAboutRetouchingTolerance);
  }
}

TEST_F(AboutRetouchingTest, TheOverviewRowHasNoPictures) {
  usePhone(667);
  AboutRetouching& article = pushAboutRetouching();
  CustomTextWithImagesCell& cell = shownCell(article, 0);
  EXPECT_TRUE(cell.imagesBgView()->isHidden());
  // A hidden strip keeps a height of 1, and the row is only the text plus 45.
  EXPECT_EQ(cell.imagesBgView()->frame().size.height, 1);
  EXPECT_FALSE(cell.beforeImageView()->image());
  const double text = cell.descriptionLabel()->frame().size.height;
  EXPECT_NEAR(article.tableView().rectForRow({0, 0}).size.height, text + 45, kAboutRetouchingTolerance);
}

// A short text without pictures still makes a row of 80; a cell that had pictures loses them.
TEST_F(AboutRetouchingTest, ACellIsNeverLowerThanEighty) {
  usePhone(667);
  // The cell is built on its own, outside any table, and sized by hand, so its layout can be
  // driven directly.
  CustomTextWithImagesCell cell("CellId");
  cell.setBounds({0, 0, 375, 44});
  cell.beforeImageView()->setImage(ui::Image::imageNamed("before_manual.jpg"));
  cell.descriptionLabel()->setText("Short.");
  cell.setNeedsLayout();
  cell.layoutIfNeeded();
  // With a picture set, the content is taller than 80; clearing the picture and laying out again
  // hides the strip.
  EXPECT_GT(cell.getTotalContentHeight(), 80);
  cell.beforeImageView()->setImage(nullptr);
  cell.setNeedsLayout();
  cell.layoutIfNeeded();
  // The text alone plus 45 falls below 80, so the reported height is raised to exactly 80.
  EXPECT_LT(cell.descriptionLabel()->frame().size.height + 45, 80);
  EXPECT_EQ(cell.getTotalContentHeight(), 80);
  EXPECT_TRUE(cell.imagesBgView()->isHidden());
}

// A change of the text size loads the rows again; once the article is gone, the notification
// reaches nothing of it.
TEST_F(AboutRetouchingTest, TheTextSizeNotificationReloadsUntilTheArticleGoes) {
  usePhone(667);
  AboutRetouching& article = pushAboutRetouching();
  auto* shown = dynamic_cast<CustomTextWithImagesCell*>(article.tableView().cellForRow({0, 0}));
  ASSERT_TRUE(shown);
  // Overwriting the shown text marks the cell: after the notification the row shows the article's
  // own description again only if it was loaded anew.
  shown->descriptionLabel()->setText("stale");
  platform::NotificationCenter::defaultCenter().post(ui::kContentSizeCategoryDidChangeNotification);
  advance(0.1);
  shown = dynamic_cast<CustomTextWithImagesCell*>(article.tableView().cellForRow({0, 0}));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->descriptionLabel()->text(), article.sectionsArray()[0].at("description"))
      << "the row was not loaded again";
  // Popping and advancing lets the article go; the reference above is not used after this point.
  stack()->popViewController(false);
  advance(1.0);
  // The second post must reach nothing of the article; the test passes when it runs through.
  platform::NotificationCenter::defaultCenter().post(ui::kContentSizeCategoryDidChangeNotification);
  advance(0.1);
}

TEST_F(AboutRetouchingTest, DoneDismissesTheWholeStack) {
  usePhone(667);
  AboutRetouching& article = pushAboutRetouching();
  // Calling the dismissal directly does what Done does: the whole presented stack goes, leaving
  // the presenter with nothing presented.
  article.DismissController();
  advance(1.0);
  EXPECT_FALSE(presenter().presentedViewController());
}

}  // namespace
