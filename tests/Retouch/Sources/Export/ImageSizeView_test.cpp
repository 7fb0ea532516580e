// The size list: its rows from the image's size, the coefficients it answers, the chosen row's
// report, and its plain link to the panel that owns it.
#include "Retouch/Sources/Export/ImageSizeView.h"

#include <gtest/gtest.h>

#include "tests/Retouch/Sources/Export/ExportChooserTest.h"
#include "tests/Retouch/Sources/Export/ImageSizeViewTestApi.h"

namespace {

using exportchoosertest::ExportChooserTest;

// Delegate double for the size list: it answers a fixed image size, counts every size question and
// records each hide and string report as text in arrival order, so a test can compare the exact
// sequence of calls.
class ImageSizeViewRecorder : public ImageSizeViewDelegate {
 public:
  ImageSizeViewRecorder(float width, float height) : m_width(width), m_height(height) {}
  // The comma operator counts the question first and then returns the width, so one call adds
  // exactly one to sizeQuestions.
  float getImageBorderWidth() override { return ++sizeQuestions, m_width; }
  float getImageBorderHeight() override { return ++sizeQuestions, m_height; }
  void hideImageSizeView(bool hide) override { calls.push_back(hide ? "hide YES" : "hide NO"); }
  void stringChanged(const std::string& size) override { calls.push_back("size " + size); }
  std::vector<std::string> calls;
  int sizeQuestions = 0;
  float m_width, m_height;
};

class ImageSizeViewTest : public ExportChooserTest {
 protected:
  // Adds a size list with room for five rows of 47 points (235 in all) at y 100, across the
  // window. The window's root view takes the list, so the returned reference stays usable only
  // until removeFromSuperview.
  ImageSizeView& addSizeView(ui::Window& window, ImageSizeViewRecorder& delegate) {
    auto made = std::make_unique<ImageSizeView>(ui::Rect{0, 100, window.size().width, 5 * 47}, delegate);
    return *static_cast<ImageSizeView*>(window.rootView().addSubview(std::move(made)));
  }
  // Keeps only each row's text and drops its chosen flag, for comparisons that do not care which
  // row is drawn chosen.
  static std::vector<std::string> texts(const std::vector<std::pair<std::string, bool>>& rows) {
    std::vector<std::string> result;
    for (const auto& row : rows) result.push_back(row.first);
    return result;
  }
};

struct ImageSizeViewRows {
  float width, height;
  std::vector<std::string> rows;
};

// Rows read height first. Each share is taken from each side on its own and truncated. For
// 1333x1001 at 0.75: 1001*0.75 = 750.75 becomes 750, and 1333*0.75 = 999.75 becomes 999, giving
// "750x999".
TEST_F(ImageSizeViewTest, RowsAreHeightFirstWithEachSideTruncatedOnItsOwn) {
  ui::Window& window = openPhone(exportchoosertest::phone375());
  // In the fractional case, 1333.9*0.75 = 1000.4 would give 1000 if the fraction were kept. The
  // expected 999 shows that the side is cut to 1333 before the share is taken. For a 1x1 image
  // every share truncates to 0.
  const std::vector<ImageSizeViewRows> cases = {
      {4000, 3000, {"3000x4000", "750x1000", "1500x2000", "2250x3000"}},
      {1333, 1001, {"1001x1333", "250x333", "500x666", "750x999"}},
      // Fractions of a pixel are dropped before the shares are taken.
      {1333.9f, 1001.7f, {"1001x1333", "250x333", "500x666", "750x999"}},
      {1, 1, {"1x1", "0x0", "0x0", "0x0"}},
  };
  // Each case builds its own delegate and list and removes the list again before the loop ends.
  // That way the next case's rows are read from a fresh list, and no list stays in the window
  // holding a delegate that has gone.
  for (const ImageSizeViewRows& sizes : cases) {
    SCOPED_TRACE(sizes.rows.front());
    ImageSizeViewRecorder delegate(sizes.width, sizes.height);
    ImageSizeView& view = addSizeView(window, delegate);
    EXPECT_EQ(texts(shownRows(view)), sizes.rows);
    EXPECT_EQ(view.showFirstTextElement(), sizes.rows.front());
    view.removeFromSuperview();
  }
}

TEST_F(ImageSizeViewTest, TheSizeIsAskedOnceAndTheRowsKeepItAfterwards) {
  ImageSizeViewRecorder delegate(4000, 3000);
  ImageSizeView& view = addSizeView(openPhone(exportchoosertest::phone375()), delegate);
  // One width question and one height question, both asked while the list is built.
  EXPECT_EQ(delegate.sizeQuestions, 2);
  // The width changes after construction, then a tap and a reload follow. The question count and
  // the first row must stay the same, because the list keeps the size it read at the start.
  delegate.m_width = 10;
  tapRow(view, 1);
  view.tableView().reloadData();
  EXPECT_EQ(delegate.sizeQuestions, 2);
  EXPECT_EQ(texts(shownRows(view)).front(), "3000x4000");
}

TEST_F(ImageSizeViewTest, EachRowAnswersItsCoefficientAndIsReportedAfterTheListCloses) {
  ImageSizeViewRecorder delegate(4000, 3000);
  ImageSizeView& view = addSizeView(openPhone(exportchoosertest::phone375()), delegate);
  EXPECT_EQ(view.getCoef(), 1.0f);
  // Rows 1 to 3 are the quarter, half and three-quarter shares, and row 0 is the full size. Row 3
  // appears twice to show that choosing the chosen row again still reports it.
  const std::vector<std::pair<int, float>> rows = {{1, 0.25f}, {2, 0.5f}, {3, 0.75f}, {3, 0.75f}, {0, 1.0f}};
  for (const auto& [row, coefficient] : rows) {
    SCOPED_TRACE(row);
    delegate.calls.clear();
    tapRow(view, row);
    EXPECT_EQ(view.getCoef(), coefficient);
    // The hide report comes before the size report, and the size text is the tapped row's own
    // text.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"hide YES", "size " + texts(shownRows(view))[row]}));
    EXPECT_TRUE(shownRows(view)[static_cast<size_t>(row)].second);
  }
  // Any row outside 0 to 3, below or above, answers a coefficient of 0.
  for (int outside : {-1, 4, 100}) EXPECT_EQ(ImageSizeViewTestApi::coefficientOfRow(outside), 0.0f) << outside;
}

// The list's owner is its delegate: the list holds it without owning it, so both can go in any
// order and neither keeps the other alive.
TEST_F(ImageSizeViewTest, TheListDoesNotOwnItsDelegate) {
  ImageSizeViewRecorder delegate(4000, 3000);
  // Tracks the list without keeping it alive, so expired() shows whether destroying the list
  // really ended it while the delegate lives on.
  std::weak_ptr<const void> listLifetime;
  {
    auto list = std::make_unique<ImageSizeView>(ui::Rect{0, 0, 320, 235}, delegate);
    listLifetime = list->lifetime();
    EXPECT_EQ(list->delegate(), &delegate);
  }
  EXPECT_TRUE(listLifetime.expired());
  // The delegate outlived its list and still answers.
  EXPECT_EQ(delegate.getImageBorderWidth(), 4000);
}

}  // namespace
