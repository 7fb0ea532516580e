// The full-panel EXIF table: its rows' measurements, titles with and without a description,
// values with and without a unit, short or later-changed columns, taps, and reused cells.
#include "Retouch/Sources/Controls/ExifView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ExifViewTestApi {
 public:
  explicit ExifViewTestApi(ExifView& view) : m_view(view) {}
  // Reaches the view's private table directly.
  ui::TableView& table() { return *m_view.m_tableView; }

 private:
  ExifView& m_view;
};

namespace {

// One camera icon per row and the four text columns as given.
ExifSampleColumns exifViewTableColumns(std::vector<std::string> titles, std::vector<std::string> descriptions,
                                       std::vector<std::string> values, std::vector<std::string> units) {
  ExifSampleColumns columns;
  // Rows are counted by icons, so one icon per title makes the row count follow the titles.
  columns.images.assign(titles.size(), "icon_Camera_Exif");
  columns.titles = std::move(titles);
  columns.firstValues = std::move(descriptions);
  columns.secondValues = std::move(values);
  columns.thirdValues = std::move(units);
  return columns;
}

// Returns the first direct subview that is a label with exactly this text, or nullptr. Labels
// nested deeper are not searched.
const ui::Label* exifViewTableLabel(const ui::View& rowView, const std::string& text) {
  for (const auto& part : rowView.subviews()) {
    auto* label = dynamic_cast<const ui::Label*>(part.get());
    if (label && label->text() == text) return label;
  }
  return nullptr;
}

double exifViewTableCentreY(const ui::Rect& rect) { return rect.origin.y + rect.size.height / 2; }

class ExifViewTest : public ::testing::Test {
 protected:
  static constexpr double KWidth = 320;

  // Laying out the screen right after adding the view makes the table create its cells before the
  // test reads them.
  ExifView& addTable(ExifSampleColumns columns, double height = 568) {
    auto* view = static_cast<ExifView*>(
        screen.addSubview(std::make_unique<ExifView>(ui::Rect{0, 0, KWidth, height}, std::move(columns))));
    screen.layoutIfNeeded();
    return *view;
  }
  static ui::View& rowView(ExifView& view, int row) {
    ui::TableViewCell* cell = ExifViewTestApi(view).table().cellForRow({0, row});
    EXPECT_TRUE(cell) << "row " << row;
    ui::View* rowView = cell ? cell->contentView().viewWithTag(ExifList::KRowViewTag) : nullptr;
    EXPECT_TRUE(rowView) << "row " << row;
    return *rowView;
  }
  // Advances the loop 0.05 s after each phase, so the touch is handled before the next step.
  void tap(ui::Point at) {
    dispatcher.touchBegan(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
    dispatcher.touchEnded(0, at, runLoop.clock.now());
    runLoop.advance(0.05);
  }

  testsupport::VirtualMainRunLoop runLoop{1.0};
  SysInfoTestApi::ScopedProfile phone{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Phone, 320, 568, 2)};
  ui::View screen{{0, 0, 320, 568}};
  ui::TouchDispatcher dispatcher{screen};
};

TEST_F(ExifViewTest, FiveIconsGiveFiveRowsWithAOnePointGapInAScrollingListOverTheVeiledBackdrop) {
  ExifView& view = addTable(exifViewTableColumns({"Camera 40D", "Rsolution", "Aperture", "Exposure", "Focal lenght"},
                                                 {"Lens:\nCanon 85mm 1.8f", "2000/5200 px", "", "", ""},
                                                 {"", "", "8.0", "+1", "85"}, {"", "", "", "1/3", "mm"}));
  ui::TableView& table = ExifViewTestApi(view).table();
  // The header takes the top 55.875. The list below it is 568 - 50 = 518 high.
  EXPECT_EQ(table.frame(), ui::Rect(0, 55.875, KWidth, 568 - 50));
  EXPECT_TRUE(table.isScrollEnabled());
  ASSERT_EQ(table.numberOfRows(0), 5);
  for (int row = 0; row < 5; ++row) {
    // Rows are 74.5 apart, and each row view is 73.5 high, leaving a one-point gap.
    EXPECT_EQ(table.rectForRow({0, row}), ui::Rect(0, row * 74.5, KWidth, 74.5)) << row;
    ui::View& part = rowView(view, row);
    EXPECT_EQ(part.frame(), ui::Rect(0, 0, KWidth, 73.5)) << row;
    EXPECT_EQ(part.backgroundColor(), ui::Color::rgb(20, 20, 20, 0.7)) << row;
  }

  // The backdrop image, then the black veil, under the header and the list.
  ASSERT_GE(view.subviews().size(), 2u);
  auto* backdrop = dynamic_cast<const ui::ImageView*>(view.subviews()[0].get());
  ASSERT_TRUE(backdrop && backdrop->image());
  EXPECT_EQ(backdrop->frame(), ui::Rect(0, 0, KWidth, 568));
  // The veil sits above the backdrop and is black at alpha 0.69.
  EXPECT_EQ(view.subviews()[1]->backgroundColor(), ui::Color::black().withAlpha(0.69));
  const ui::Label* title = exifViewTableLabel(view, "Exif");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->frame().origin.x, 20);
  // 27.9375 is half of 55.875, so the title is centred in the header.
  EXPECT_NEAR(exifViewTableCentreY(title->frame()), 27.9375, 1e-9);
}

// The row's middle line is 74.5 / 2 = 37.25. A description of a single space still counts as
// present and moves the title up.
TEST_F(ExifViewTest, OnlyAnEmptyDescriptionCentresTheTitleAloneOnTheRowsMiddleLine) {
  const std::string longText =
      "A description long enough to wrap onto a second line below the title";
  ExifView& view = addTable(exifViewTableColumns({"Plain", "Spaced", "Long"}, {"", " ", longText}, {"", "", ""},
                                                 {"", "", ""}));
  ui::TableView& table = ExifViewTestApi(view).table();

  const ui::Label* plain = exifViewTableLabel(rowView(view, 0), "Plain");
  ASSERT_TRUE(plain);
  EXPECT_NEAR(exifViewTableCentreY(plain->frame()), 37.25, 1e-9);
  // An empty description adds no label at all, leaving four parts.
  EXPECT_EQ(rowView(view, 0).subviews().size(), 4u) << "title, icon, value and unit: no description label";

  struct DescribedCase {
    int row;
    const char* title;
    std::string description;
  };
  for (const DescribedCase& c : {DescribedCase{1, "Spaced", " "}, DescribedCase{2, "Long", longText}}) {
    SCOPED_TRACE(c.title);
    ui::View& part = rowView(view, c.row);
    const ui::Label* title = exifViewTableLabel(part, c.title);
    const ui::Label* description = exifViewTableLabel(part, c.description);
    ASSERT_TRUE(title && description);
    // The pair stands together around the middle line: the title above it, the text right under.
    EXPECT_LT(exifViewTableCentreY(title->frame()), 37.25);
    EXPECT_NEAR(description->frame().minY(), title->frame().maxY(), 1e-9);
    EXPECT_EQ(description->frame().minX(), title->frame().minX());
    // Within 1.5 points, the title and description block is centred on 37.25, while the row height
    // stays 74.5.
    EXPECT_NEAR((title->frame().minY() + description->frame().maxY()) / 2, 37.25, 1.5);
    EXPECT_EQ(table.rectForRow({0, c.row}).size.height, 74.5);
  }
  const ui::Label* longLabel = exifViewTableLabel(rowView(view, 2), longText);
  ASSERT_TRUE(longLabel);
  // Taller than 1.8 × the font size, which means the long text ran onto a second line.
  EXPECT_GT(longLabel->frame().size.height, 1.8 * longLabel->font().pointSize()) << "wrapped below the title";
}

TEST_F(ExifViewTest, ValuesEndTwentyPointsFromTheRightEdgeWithOrWithoutAUnit) {
  ExifView& view = addTable(exifViewTableColumns({"Aperture", "Exposure"}, {"", ""}, {"8.0", "+1"}, {"", "1/3"}));

  ui::View& bare = rowView(view, 0);
  const ui::Label* aperture = exifViewTableLabel(bare, "8.0");
  ASSERT_TRUE(aperture);
  // A value with no unit ends at 320 - 20 = 300 and is centred on the row's middle.
  EXPECT_NEAR(aperture->frame().maxX(), KWidth - 20, 1e-9);
  EXPECT_NEAR(exifViewTableCentreY(aperture->frame()), 37.25, 1e-9);

  ui::View& withUnit = rowView(view, 1);
  const ui::Label* exposure = exifViewTableLabel(withUnit, "+1");
  const ui::Label* unit = exifViewTableLabel(withUnit, "1/3");
  ASSERT_TRUE(exposure && unit);
  EXPECT_NEAR(unit->frame().maxX(), KWidth - 20, 1e-9);
  // With a unit, the unit ends at 300 and the value ends where the unit begins.
  EXPECT_NEAR(exposure->frame().maxX(), unit->frame().minX(), 1e-9);
  EXPECT_EQ(unit->frame().minY(), exposure->frame().minY()) << "the unit at the top of the value";
  EXPECT_LT(unit->font().pointSize(), exposure->font().pointSize());
}

TEST_F(ExifViewTest, KeepsItsOwnTextsAndShowsMissingOnesEmptyWithOneMessage) {
  // Three icons against 1 title, no descriptions, 2 values and no units.
  ExifSampleColumns columns = exifViewTableColumns({"Camera 40D"}, {}, {"8.0", "+1"}, {});
  columns.images.assign(3, "icon_Camera_Exif");
  // Captured from before the view exists, so a message logged while it is built is caught too.
  testing::internal::CaptureStderr();
  ExifView& view = addTable(columns);
  // The creator's arrays may change or go once the view exists.
  columns = ExifSampleColumns{};
  // Reloading and laying out again tests both that the texts survive and that the message is not
  // repeated.
  ExifViewTestApi(view).table().reloadData();
  screen.layoutIfNeeded();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(ExifViewTestApi(view).table().numberOfRows(0), 3);
  EXPECT_TRUE(exifViewTableLabel(rowView(view, 0), "Camera 40D"));
  EXPECT_TRUE(exifViewTableLabel(rowView(view, 1), "+1"));
  size_t texts = 0;
  for (const auto& part : rowView(view, 2).subviews()) {
    if (auto* label = dynamic_cast<const ui::Label*>(part.get())) {
      EXPECT_EQ(label->text(), "");
      ++texts;
    }
  }
  // Row 2 has nothing from any array, so its title, value and unit labels are empty and it has no
  // description label.
  EXPECT_EQ(texts, 3u) << "title, value and unit";
  const std::string message = "ExifView: 3 rows by the icons but 1 titles, 0 descriptions, 2 values and 0 units";
  const size_t first = log.find(message);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(message, first + 1), std::string::npos) << "logged once: " << log;
}

TEST_F(ExifViewTest, TappingARowOrTheUnwiredBackButtonChangesNothing) {
  ExifView& view = addTable(exifViewTableColumns({"Aperture", "Exposure"}, {"", ""}, {"8.0", "+1"}, {"", "1/3"}));
  // The back button is found by its tag, carries the title "Back" and ends 20 from the right edge.
  auto* back = dynamic_cast<ui::Button*>(view.viewWithTag(ExifList::KBackButtonTag));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->titleForState(ui::kControlStateNormal), "Back");
  EXPECT_NEAR(back->frame().maxX(), KWidth - 20, 1e-9);

  tap(back->convertPoint({back->bounds().size.width / 2, back->bounds().size.height / 2}, nullptr));
  ui::TableViewCell* cell = ExifViewTestApi(view).table().cellForRow({0, 1});
  ASSERT_TRUE(cell);
  // (160, 37) is the middle of row 1 in the cell's coordinates.
  tap(cell->convertPoint({160, 37}, nullptr));

  // Neither tap may move the view, remove it or recolour the row.
  EXPECT_EQ(view.frame(), ui::Rect(0, 0, KWidth, 568));
  EXPECT_EQ(view.superview(), &screen);
  EXPECT_EQ(cell->backgroundColor(), ui::Color::clear());
  EXPECT_EQ(rowView(view, 1).backgroundColor(), ui::Color::rgb(20, 20, 20, 0.7));
}

// Twelve rows in a 300-high view must scroll. At each offset, every visible cell must hold exactly
// one row view, so reused cells do not stack them. Offset 150 is one case, and another is the
// maximum offset.
TEST_F(ExifViewTest, AScrolledListReusesCellsWithOneRowViewEach) {
  std::vector<std::string> titles;
  for (int i = 0; i < 12; ++i) titles.push_back("Row " + std::to_string(i));
  const std::vector<std::string> empty(titles.size());
  ExifView& view = addTable(exifViewTableColumns(titles, empty, empty, empty), 300);
  ui::TableView& table = ExifViewTestApi(view).table();
  for (const double y : {150.0, 400.0, table.maximumOffset().y}) {
    table.setContentOffset({0, y});
    screen.layoutIfNeeded();
    for (ui::TableViewCell* cell : table.visibleCells()) {
      size_t rowViews = 0;
      for (const auto& part : cell->contentView().subviews()) rowViews += part->tag() == ExifList::KRowViewTag;
      EXPECT_EQ(rowViews, 1u) << "at " << y;
    }
  }
  // Row 11 is the last row, and it carries its own title after the scrolling.
  EXPECT_TRUE(exifViewTableLabel(rowView(view, 11), "Row 11"));
}

}  // namespace
