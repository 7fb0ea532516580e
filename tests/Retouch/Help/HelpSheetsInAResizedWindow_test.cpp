// The tablet's help screens in their form sheet while the window changes size: each lays itself out
// for the sheet's new size (never the window's), as one made at that size would be.
#include "Retouch/Help/AboutTheAppVC.h"
#include "Retouch/Help/TutorialArticleVC.h"
#include "Retouch/Help/TutorialsData.h"
#include "Retouch/Help/WhatsNewWelcomeLayout.h"
#include "WhatsNewWelcomeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kHelpSheetTolerance = 1e-3;

// The window sizes a person drags a 1024x768 window to: smaller, larger, and tall.
const ui::Size kHelpSheetWindowSizes[] = {{800, 600}, {1280, 900}, {600, 860}};

std::string helpSheetSizeName(const ui::Size& size) {
  return std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
}

class HelpSheetsInAResizedWindow : public WhatsNewWelcomeTest {
 protected:
  // A tablet window of 1024x768 without the bundle's videos and pictures, so that no player waits
  // on a real file.
  void SetUp() override {
    WhatsNewWelcomeTest::SetUp();
    useBundleWithVideos({}, true);
    useDevice(platform::UserInterfaceIdiom::Pad, {1024, 768});
  }

  // The page pushed above a plain one on a help stack presented as a form sheet, as the start
  // screen presents the Settings & Help table and the tutorial list on a tablet.
  template <typename Page>
  Page& pushInSheet(std::unique_ptr<Page> page) {
    Page* shown = page.get();
    auto stack = std::make_unique<ui::NavigationController>(std::make_unique<ui::ViewController>());
    stack->pushViewController(std::move(page), false);
    stack->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    presenter().presentViewController(std::move(stack), false);
    advance(0.5);
    return *shown;
  }

  // The window takes the size, the transition runs, and the page's size in its sheet is returned.
  ui::Size resize(ui::ViewController& page, const ui::Size& size) {
    window->setSize(size);
    advance(1.0);
    const ui::Size sheet = ui::ViewController::formSheetSize(size);
    const ui::Size shown = page.view().bounds().size;
    EXPECT_EQ(shown.width, sheet.width) << "the page is as wide as its sheet";
    EXPECT_LE(shown.height, sheet.height);
    return shown;
  }
};

TEST_F(HelpSheetsInAResizedWindow, TheAboutPageCentresItsColumnInTheSheet) {
  AboutTheAppVC& page = pushInSheet(std::make_unique<AboutTheAppVC>());
  for (const ui::Size& windowSize : kHelpSheetWindowSizes) {
    SCOPED_TRACE(helpSheetSizeName(windowSize));
    const ui::Size size = resize(page, windowSize);
    EXPECT_EQ(page.scrollView()->frame(), (ui::Rect{0, 0, size.width, size.height}));
    EXPECT_EQ(page.scrollView()->contentSize().width, size.width);
    const ui::Rect description = page.appDescriptionLbl()->frame();
    EXPECT_NEAR(description.midX(), size.width / 2, kHelpSheetTolerance);
    EXPECT_NEAR(description.size.width, size.width - size.width / 3, kHelpSheetTolerance);
    EXPECT_NEAR(page.appIconImgView()->frame().midX(), size.width / 2, kHelpSheetTolerance);
    EXPECT_NEAR(page.bruncorBtn()->frame().midX(), size.width / 2, kHelpSheetTolerance);
    const ui::Rect row = page.socialBtnsContainerView()->frame();
    EXPECT_NEAR(row.midX(), size.width / 2, kHelpSheetTolerance);
    EXPECT_LE(row.size.width, size.width) << "the social row fits the sheet";
  }
}

TEST_F(HelpSheetsInAResizedWindow, TheArticleSpansTheSheetWithItsStepsAndReadMore) {
  TutorialArticleVC& article = pushInSheet(std::make_unique<TutorialArticleVC>(TutorialsData(4).getArray()));
  for (const ui::Size& windowSize : kHelpSheetWindowSizes) {
    SCOPED_TRACE(helpSheetSizeName(windowSize));
    const ui::Size size = resize(article, windowSize);
    EXPECT_EQ(article.scrollView()->frame(), (ui::Rect{0, 0, size.width, size.height}));
    EXPECT_EQ(article.testTable()->frame().size.width, size.width);
    const ui::Rect steps = article.shortStepsContainerView()->frame();
    EXPECT_EQ(steps.minX(), 0);
    EXPECT_EQ(steps.size.width, size.width);
    const ui::Rect readMore = article.readMoreButton()->frame();
    EXPECT_EQ(readMore.minX(), 0);
    EXPECT_EQ(readMore.size.width, size.width);
    EXPECT_LE(readMore.maxY(), size.height + kHelpSheetTolerance) << "read more stays in the sheet";
  }
}

// Each page's video band ends where a pager made at the size ends it, above the page's title: a
// tablet's video is taller than its band and is cut at the band's foot, where the marker stands.
TEST_F(HelpSheetsInAResizedWindow, TheWelcomeCutsEachVideoAboveItsPageTitle) {
  WhatsNewWelcomeVC& pager = presentPager(EWelcomeViewTypeWelcome);
  for (const ui::Size& windowSize : kHelpSheetWindowSizes) {
    SCOPED_TRACE(helpSheetSizeName(windowSize));
    const ui::Size size = resize(pager, windowSize);
    const auto layout = WhatsNewWelcomeLayout::forSize(size, EWelcomeViewTypeWelcome, true);
    EXPECT_NEAR(pager.getStartedButton()->frame().maxY(), size.height, kHelpSheetTolerance);
    for (int page = 0; page < WhatsNewWelcomeLayout::kPageCount; ++page) {
      SCOPED_TRACE(page);
      ui::View& container = *pager.scrollView()->viewWithTag(WhatsNewWelcomeVC::kPageContainerTag + page);
      const ui::Rect band = container.subviews().front()->frame();
      EXPECT_NEAR(band.size.height, layout.videoHeight - 1, kHelpSheetTolerance);
      EXPECT_EQ(band.size.width, size.width);
      const ui::View* marker = container.viewWithTag(WhatsNewWelcomeVC::kMarkerTag);
      ASSERT_TRUE(marker);
      EXPECT_NEAR(marker->frame().maxY(), band.maxY(), kHelpSheetTolerance);
      for (const auto& subview : container.subviews()) {
        if (dynamic_cast<const ui::Label*>(subview.get())) {
          EXPECT_GE(subview->frame().minY(), band.maxY());
        }
      }
    }
  }
}

}  // namespace
