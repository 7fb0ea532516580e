// The tablet's EXIF sample panel: its header, the rows of the sample the root menu passes, columns
// shorter than the icons, the Back slide, a row that is chosen, announcements, reused cells.
#include "Retouch/Sources/Controls/ExifViewIPad.h"

#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/DefaultRootMenu.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Reaches the panel's m_tableView and m_btnBack members for the tests. It keeps only a reference,
// so each instance is made on the spot and never outlives its panel.
class ExifViewIPadTestApi {
 public:
  explicit ExifViewIPadTestApi(ExifViewIPad& panel) : m_panel(panel) {}
  ui::TableView& table() { return *m_panel.m_tableView; }
  ui::Button& backButton() { return *m_panel.m_btnBack; }

 private:
  ExifViewIPad& m_panel;
};

namespace {

// The sample table the root menu passes for its EXIF panel.
ExifSampleColumns exifViewSample() {
  ExifSampleColumns columns;
  // The icon column sets the row count. There are five icons here, and in the shorter-column test
  // three icons against one title still give three rows.
  columns.images.assign(5, "icon_Camera_Exif");
  columns.titles = {"Camera 40D", "Rsolution", "Aperture", "Exposure", "Focal lenght"};
  columns.firstValues = {"Lens:\nCanon 85mm 1.8f", "2000/5200 px", "", "", ""};
  // secondValues hold the large values and thirdValues the small units. An empty string still
  // yields a label, only a blank one, as row 2's unit shows.
  columns.secondValues = {"", "", "8.0", "+1", "85"};
  columns.thirdValues = {"", "", "", "1/3", "mm"};
  return columns;
}

class ExifViewNoRetouching : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// The label among the row view's parts that shows the text.
const ui::Label* exifViewLabel(const ui::View& rowView, const std::string& text) {
  // Searches only the row view's direct subviews and returns the first label whose text matches
  // exactly, or nullptr. An empty text therefore finds the first blank label.
  for (const auto& part : rowView.subviews()) {
    auto* label = dynamic_cast<const ui::Label*>(part.get());
    if (label && label->text() == text) return label;
  }
  return nullptr;
}

double exifViewCentreY(const ui::Rect& rect) { return rect.origin.y + rect.size.height / 2; }

// A tablet in landscape: the panel beside the screen's right edge below the top toolbar.
class ExifViewIPadTest : public ::testing::Test {
 protected:
  ExifViewIPadTest() {
    RootMenu::setRootMenu(&rootMenu);
    rootMenu.initRootMenuWithView(screen, editingScreen);
  }
  // Clearing the global pointer set in the constructor keeps later tests from reaching this
  // fixture's destroyed menu.
  ~ExifViewIPadTest() override { RootMenu::setRootMenu(nullptr); }

  // x 774 = 1024 − 250 sets the 250-wide panel flush with the screen's right edge, and y 44 sits
  // below the toolbar. The layout pass runs before returning, so the tests inspect a laid-out
  // panel.
  ExifViewIPad& addPanel(ExifSampleColumns columns, double height = 680) {
    auto* panel = static_cast<ExifViewIPad*>(
        screen.addSubview(std::make_unique<ExifViewIPad>(ui::Rect{774, 44, 250, height}, std::move(columns))));
    screen.layoutIfNeeded();
    return *panel;
  }
  // Fails the test, naming the row, when the row has no cell or the cell's content lacks the view
  // tagged KRowViewTag.
  static ui::View& rowView(ExifViewIPad& panel, int row) {
    ui::TableViewCell* cell = ExifViewIPadTestApi(panel).table().cellForRow({0, row});
    EXPECT_TRUE(cell) << "row " << row;
    ui::View* view = cell ? cell->contentView().viewWithTag(ExifViewIPad::KRowViewTag) : nullptr;
    EXPECT_TRUE(view) << "row " << row;
    return *view;
  }
  // The clock also moves 50 ms after release, so whatever the touch schedules on the virtual run
  // loop has run before the test checks.
  void tap(ui::Point at) {
    dispatcher.touchBegan(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
    dispatcher.touchEnded(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
  }

  testsupport::VirtualMainRunLoop runLoop{1.0};
  // Members are built in declaration order, so this tablet profile (1024 × 768, scale 2) is in
  // force before the root menu and screen exist.
  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  ExifViewNoRetouching editingScreen;
  DefaultRootMenu rootMenu{editingScreen};
  ui::View screen{{0, 0, 1024, 768}};
  ui::TouchDispatcher dispatcher{screen};
};

TEST_F(ExifViewIPadTest, HeaderAndListSitWhereTheHeaderLineIsCentred) {
  ExifViewIPad& panel = addPanel(exifViewSample());
  ui::TableView& table = ExifViewIPadTestApi(panel).table();
  // The list begins 55.875 below the panel's top. The band above it is the header, centred at
  // 55.875 / 2 = 27.9375, where the Back button and the title are both expected.
  EXPECT_EQ(table.frame(), ui::Rect(0, 55.875, 250, 630));
  EXPECT_EQ(table.numberOfRows(0), 5);
  ui::Button& back = ExifViewIPadTestApi(panel).backButton();
  EXPECT_EQ(back.tag(), ExifViewIPad::KBackButtonTag);
  EXPECT_EQ(back.titleForState(ui::kControlStateNormal), "Back");
  // Back ends 20 points in from the right edge, at x 250 − 20 = 230, mirroring the title's
  // 20-point left margin.
  EXPECT_NEAR(back.frame().maxX(), 250 - 20, 1e-9);
  EXPECT_NEAR(exifViewCentreY(back.frame()), 27.9375, 1e-9);
  const ui::Label* title = exifViewLabel(panel, "Exif");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->frame().origin.x, 20);
  EXPECT_NEAR(exifViewCentreY(title->frame()), 27.9375, 1e-9);
}

TEST_F(ExifViewIPadTest, RowsAreSeparatedByOnePointAndPlaceTitleDescriptionValueAndUnit) {
  ExifViewIPad& panel = addPanel(exifViewSample());
  ui::TableView& table = ExifViewIPadTestApi(panel).table();
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(table.rectForRow({0, row}).size.height, ExifViewIPad::KRowHeight) << row;
    EXPECT_EQ(rowView(panel, row).frame(), ui::Rect(0, 0, 250, 73.5)) << row;
  }
  const ui::ImagePtr icon = ui::Image::imageNamed("icon_Camera_Exif");
  ASSERT_TRUE(icon);
  const double iconWidth = icon->size().width;

  // The title above the two-line lens text, the pair centred on the row.
  ui::View& camera = rowView(panel, 0);
  const ui::Label* cameraTitle = exifViewLabel(camera, "Camera 40D");
  const ui::Label* lens = exifViewLabel(camera, "Lens:\nCanon 85mm 1.8f");
  ASSERT_TRUE(cameraTitle && lens);
  EXPECT_EQ(cameraTitle->frame().origin.x, iconWidth + 40);
  EXPECT_EQ(lens->frame().origin.x, iconWidth + 40);
  EXPECT_NEAR(lens->frame().origin.y, cameraTitle->frame().maxY(), 1e-9);
  EXPECT_GT(lens->frame().size.height, 1.8 * lens->font().pointSize()) << "two lines";
  // Loose by 1.5 to allow for font metrics. 37.25 is half a point below the row view's own middle,
  // 73.5 / 2 = 36.75, and single labels and values sit on it exactly.
  EXPECT_NEAR((cameraTitle->frame().minY() + lens->frame().maxY()) / 2, 37.25, 1.5);

  // Without a description the title alone is centred.
  const ui::Label* aperture = exifViewLabel(rowView(panel, 2), "Aperture");
  ASSERT_TRUE(aperture);
  EXPECT_NEAR(exifViewCentreY(aperture->frame()), 37.25, 1e-9);

  struct ValueCase {
    int row;
    const char* value;
    const char* unit;
  };
  // Rows 3 and 4 carry a value and a unit. Row 2 has value "8.0" with an empty unit, whose blank
  // label still fixes where the value ends.
  for (const ValueCase& c : {ValueCase{3, "+1", "1/3"}, ValueCase{4, "85", "mm"}, ValueCase{2, "8.0", ""}}) {
    SCOPED_TRACE(c.value);
    ui::View& view = rowView(panel, c.row);
    const ui::Label* value = exifViewLabel(view, c.value);
    const ui::Label* unit = exifViewLabel(view, c.unit);
    ASSERT_TRUE(value && unit);
    EXPECT_EQ(value->font().pointSize(), 22);
    EXPECT_EQ(unit->font().pointSize(), 8);
    EXPECT_NEAR(unit->frame().maxX(), 250 - 20, 1e-9);
    EXPECT_NEAR(value->frame().maxX(), unit->frame().minX(), 1e-9);
    // The small unit at the top of the value, like a superscript.
    EXPECT_EQ(unit->frame().minY(), value->frame().minY());
    EXPECT_NEAR(exifViewCentreY(value->frame()), 37.25, 1e-9);
  }
}

TEST_F(ExifViewIPadTest, RowsBeyondAShorterColumnShowEmptyTextsAndSaySoOnce) {
  ExifSampleColumns columns;
  // Three icons against one title, no descriptions, two values and no units. Missing entries fall
  // back to empty text.
  columns.images.assign(3, "icon_Camera_Exif");
  columns.titles = {"Camera 40D"};
  columns.secondValues = {"8.0", "+1"};
  testing::internal::CaptureStderr();
  ExifViewIPad& panel = addPanel(std::move(columns));
  // Stderr captures both the first load and this forced reload, so a message logged on every load
  // would appear twice.
  ExifViewIPadTestApi(panel).table().reloadData();
  screen.layoutIfNeeded();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(ExifViewIPadTestApi(panel).table().numberOfRows(0), 3);
  ui::View& last = rowView(panel, 2);
  size_t texts = 0;
  for (const auto& part : last.subviews()) {
    if (auto* label = dynamic_cast<const ui::Label*>(part.get())) {
      EXPECT_EQ(label->text(), "");
      ++texts;
    }
  }
  EXPECT_EQ(texts, 3u) << "title, value and unit";
  EXPECT_TRUE(exifViewLabel(rowView(panel, 1), "+1"));
  // The counts follow the columns: 3 icons, 1 title, 0 firstValues, 2 secondValues and 0
  // thirdValues.
  const std::string message = "ExifViewIPad: 3 rows by the icons but 1 titles, 0 descriptions, 2 values and 0 units";
  const size_t first = log.find(message);
  EXPECT_NE(first, std::string::npos) << log;
  // Searching again from just past the first hit finds nothing only if the message was written
  // once.
  EXPECT_EQ(log.find(message, first + 1), std::string::npos) << "logged once: " << log;
}

TEST_F(ExifViewIPadTest, BackSlidesThePanelOutByItsWidthAndLeavesItInItsSuperview) {
  ExifViewIPad& panel = addPanel(exifViewSample());
  const int counter = g_ui_animation_counter;
  ui::Button& back = ExifViewIPadTestApi(panel).backButton();

  // Only the Back button slides the panel.
  ui::Button other;
  // A sender other than the Back button leaves the frame and the animation counter unchanged.
  panel.onActionBack(other);
  EXPECT_EQ(panel.frame().origin.x, 774);
  EXPECT_EQ(g_ui_animation_counter, counter);

  tap(back.convertPoint({back.bounds().size.width / 2, back.bounds().size.height / 2}, nullptr));
  // The model frame shows the end position at once: 774 + 250 = 1024, just off the right edge.
  EXPECT_EQ(panel.frame().origin.x, 774 + 250);
  runLoop.advanceByFrames(ExifViewIPad::KSlideDuration);
  // After the slide's duration the presentation layer's position is the panel's centre, origin
  // 1024 plus half of 250, which is 1149. The counter then matches its start, so no animation is
  // left running.
  EXPECT_EQ(panel.layer().presentation(runLoop.clock.now()).position.x, 774 + 250 + 125);
  EXPECT_EQ(panel.superview(), &screen);
  EXPECT_EQ(g_ui_animation_counter, counter);
}

TEST_F(ExifViewIPadTest, ChoosingARowChangesNothing) {
  ExifViewIPad& panel = addPanel(exifViewSample());
  ui::TableViewCell* cell = ExifViewIPadTestApi(panel).table().cellForRow({0, 1});
  ASSERT_TRUE(cell);
  const size_t callsBefore = rootMenu.calls().size();

  const ui::Point inRow = cell->convertPoint({125, 37}, nullptr);
  dispatcher.touchBegan(0, inRow, runLoop.clock.now());
  // The finger stays down for 0.2 s, long enough for a highlight on press to show before release.
  runLoop.advance(0.2);
  EXPECT_EQ(cell->backgroundColor(), ui::Color::clear()) << "while the finger is down";
  dispatcher.touchEnded(0, inRow, runLoop.clock.now());
  runLoop.advance(0.05);

  EXPECT_EQ(cell->backgroundColor(), ui::Color::clear());
  // The row view keeps its own rgb(20, 20, 20) background at 0.7 alpha, while the cell behind it
  // stays clear.
  EXPECT_EQ(rowView(panel, 1).backgroundColor(), ui::Color::rgb(20, 20, 20, 0.7));
  EXPECT_EQ(panel.frame().origin.x, 774);
  EXPECT_EQ(rootMenu.calls().size(), callsBefore);
}

TEST_F(ExifViewIPadTest, ShowingAndHidingAnnounceNothingWithoutAName) {
  ExifViewIPad& panel = addPanel(exifViewSample());
  int posted = 0;
  // An empty name hears every notification.
  platform::NotificationCenter::defaultCenter().addObserver(this, "", [&posted](const platform::Notification&) { ++posted; });
  panel.showSideMenu();
  EXPECT_TRUE(panel.isVisible());
  panel.hideSideMenu();
  platform::NotificationCenter::defaultCenter().removeObserver(this);

  EXPECT_EQ(posted, 0);
  EXPECT_FALSE(panel.isVisible());
  // rfind from position 0 matches only a prefix, so this rejects any recorded call that starts
  // with onSideMenuNotificationCame.
  for (const std::string& call : rootMenu.calls()) EXPECT_EQ(call.rfind("onSideMenuNotificationCame", 0), std::string::npos);
}

TEST_F(ExifViewIPadTest, AScrolledListShowsOneRowInEachCell) {
  ExifSampleColumns columns = exifViewSample();
  // Three extra rows make eight, more than a 260-tall panel shows at once, so scrolling makes the
  // table reuse cells. The other columns get empty entries to match.
  for (int i = 0; i < 3; ++i) {
    columns.images.push_back("icon_Camera_Exif");
    columns.titles.push_back("Extra " + std::to_string(i));
    for (std::vector<std::string>* texts : {&columns.firstValues, &columns.secondValues, &columns.thirdValues})
      texts->push_back("");
  }
  ExifViewIPad& panel = addPanel(std::move(columns), 260);
  ui::TableView& table = ExifViewIPadTestApi(panel).table();
  for (const double y : {150.0, 300.0, table.maximumOffset().y}) {
    table.setContentOffset({0, y});
    screen.layoutIfNeeded();
    for (ui::TableViewCell* cell : table.visibleCells()) {
      size_t rowViews = 0;
      // Adding the bool counts the subviews tagged KRowViewTag. A reused cell that kept its old
      // row view beside a new one would count two.
      for (const auto& part : cell->contentView().subviews()) rowViews += part->tag() == ExifViewIPad::KRowViewTag;
      EXPECT_EQ(rowViews, 1u) << "at " << y;
    }
  }
  // At the largest offset the last row, index 5 + 2 = 7, is on screen and holds the third extra
  // title.
  EXPECT_TRUE(exifViewLabel(rowView(panel, 7), "Extra 2"));
}

}  // namespace
