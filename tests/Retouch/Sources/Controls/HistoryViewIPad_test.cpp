// The tablet's history panel: its rows and time line for 0, 1 and 3 states, the filled dot on the
// current state and its move on a tap, the end row that takes no tap, the hidden Apply button's
// slide; and the program's maker of both history panels.
#include "Retouch/Sources/Controls/ExifViewIPad.h"
#include "Retouch/Sources/Controls/HistoryViewIPad.h"

#include "Retouch/Sources/Controls/MendoraHistoryPanelsMaker.h"
#include "iOSUtils/OpenGLiOS/OpenGLRetouchView.h"
#include "platform/ui/TouchDispatcher.h"
#include "tests/Retouch/Sources/Controls/HistoryViewTestApi.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/VirtualMainRunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using historyviewtest::imageViewsNamed;

// A tablet in landscape with the panel slid in beside the screen's right edge, between the top
// toolbar (44) and the bottom menu (47).
class HistoryViewIPadTest : public ::testing::Test {
 protected:
  // The panel spans 768 − 44 = 724 below the toolbar. The background frame stops 47 higher, at 724
  // − 47 = 677, and becomes the panel's own frame.
  const ui::Rect KFrame{774, 44, 250, 724};
  const ui::Rect KBackgroundFrame{774, 44, 250, 677};

  // Keeps a raw pointer while the host owns the panel. The looping test removes it with
  // host.subviews().back() before opening the next one.
  HistoryViewIPad& open(std::vector<HistoryItemRecord> items) {
    panel = static_cast<HistoryViewIPad*>(
        host.addSubview(std::make_unique<HistoryViewIPad>(KFrame, KBackgroundFrame, std::move(items))));
    host.layoutIfNeeded();
    return *panel;
  }
  ui::TableView& table() { return HistoryViewIPadTestApi(*panel).table(); }
  // Whether the filled dot lies above every row the table shows.
  bool dotAboveRows() {
    // Walks the table's subviews back to front. A cell after the dot would be drawn over it, so
    // that case returns false, as does a dot that is not in the table at all.
    bool dotSeen = false;
    for (const auto& view : table().subviews()) {
      dotSeen = dotSeen || view.get() == &dot();
      if (dotSeen && dynamic_cast<ui::TableViewCell*>(view.get())) return false;
    }
    return dotSeen;
  }
  ui::ImageView& dot() { return HistoryViewIPadTestApi(*panel).dot(); }
  double dotHeight() const { return ui::Image::imageNamed("img_timeline_dot")->size().height; }
  // The table's rows start 75 points below the panel's top edge.
  ui::Point onRow(int row, double x = 60) const { return {KFrame.minX() + x, KFrame.minY() + 75 + row * 100 + 50}; }
  // Unlike the other fixtures, nothing advances after release, so the animation counter is read as
  // soon as the touch ends.
  void tap(ui::Point at) {
    dispatcher.touchBegan(0, at, runLoop.clock.now());
    runLoop.advance(0.02);
    dispatcher.touchEnded(0, at, runLoop.clock.now());
  }

  SysInfoTestApi::ScopedProfile tablet{SysInfoTestApi::profile(platform::UserInterfaceIdiom::Pad, 1024, 768, 2)};
  testsupport::VirtualMainRunLoop runLoop{1.0};
  ui::View host{ui::Rect{0, 0, 1024, 768}};
  ui::TouchDispatcher dispatcher{host};
  historyviewtest::RecordingRootMenu rootMenu{host, 44};
  HistoryViewIPad* panel = nullptr;
};

// The time line's pieces in a row: 1-point lines (top and bottom), hollow dots and end marks.
struct HistoryViewIPadRowLine {
  std::vector<std::pair<double, double>> lines;
  std::vector<ui::Point> dots, ends;
};

// Any subview exactly 1 point wide counts as a line and is kept as its top and bottom. Dots and
// end marks are found by image name and kept as their centres.
HistoryViewIPadRowLine historyViewIPadLineOf(ui::TableViewCell& cell) {
  HistoryViewIPadRowLine line;
  for (const auto& view : cell.contentView().subviews()) {
    if (view->frame().size.width == 1) line.lines.push_back({view->frame().minY(), view->frame().maxY()});
  }
  for (ui::ImageView* dot : imageViewsNamed(cell.contentView(), "img_timeline_empty_dot")) {
    line.dots.push_back({dot->frame().midX(), dot->frame().midY()});
  }
  for (ui::ImageView* end : imageViewsNamed(cell.contentView(), "img_timeline_ending")) {
    line.ends.push_back({end->frame().midX(), end->frame().midY()});
  }
  return line;
}

TEST_F(HistoryViewIPadTest, TheTimeLineRunsThroughEachStatesDotAndEndsInTheEndMark) {
  // xc = 250 − 22.5 = 227.5 is the time line's column. Within a 100-tall row the hollow dot sits
  // at y 50, and lines stop dotHalf short of it.
  const double xc = 250 - 22.5, dotHalf = ui::Image::imageNamed("img_timeline_empty_dot")->size().height / 2;
  const double endHeight = ui::Image::imageNamed("img_timeline_ending")->size().height;
  using Lines = std::vector<std::pair<double, double>>;
  using Points = std::vector<ui::Point>;
  struct Row {
    Lines lines;
    Points dots, ends;
    bool shaded;
  };
  const Row first{{{50 + dotHalf, 100}}, {{xc, 50}}, {}, true};
  const Row middle{{{0, 50 - dotHalf}, {50 + dotHalf, 100}}, {{xc, 50}}, {}, false};
  const Row end{{{0, 50 - dotHalf}}, {}, {{xc, 50}}, false};
  struct Case {
    int states;
    std::vector<Row> rows;
  };
  // Zero states give one row shaped like a first row. One state puts an end mark at the bottom of
  // row 0 and leaves row 1 as the bare end row. Three states shade rows 0 and 2.
  for (const Case& c : std::vector<Case>{
           {0, {first}},
           {1, {{{{50 + dotHalf, 100 - endHeight}}, {{xc, 50}}, {{xc, 100 - endHeight / 2}}, true}, end}},
           {3, {first, middle, {middle.lines, middle.dots, {}, true}, end}},
       }) {
    SCOPED_TRACE(std::to_string(c.states) + " states");
    open(historyviewtest::records(c.states));
    ASSERT_EQ(table().numberOfRows(0), c.states + 1);
    for (int r = 0; r <= c.states; ++r) {
      SCOPED_TRACE("row " + std::to_string(r));
      ui::TableViewCell* cell = table().cellForRow({0, r});
      ASSERT_TRUE(cell);
      const HistoryViewIPadRowLine line = historyViewIPadLineOf(*cell);
      EXPECT_EQ(line.lines, c.rows[r].lines);
      EXPECT_EQ(line.dots, c.rows[r].dots);
      EXPECT_EQ(line.ends, c.rows[r].ends);
      ui::View* rowView = cell->contentView().viewWithTag(1001);
      ASSERT_TRUE(rowView);
      EXPECT_EQ(rowView->backgroundColor(), c.rows[r].shaded ? ui::Color::black().withAlpha(0.2) : ui::Color::clear());
      const auto labels = historyviewtest::addedViewsOfType<ui::Label>(*cell);
      // Each state row has one label holding the whole title, tab included, while the last row has
      // none.
      ASSERT_EQ(labels.size(), r < c.states ? 1u : 0u);
      if (r < c.states) {
        EXPECT_EQ(labels[0]->text(), "State " + std::to_string(r) + "\tdetail") << "the whole title";
        EXPECT_EQ(labels[0]->numberOfLines(), 1);
      }
    }
    // The panel is the host's last subview and is removed so the next case opens a fresh one.
    host.subviews().back()->removeFromSuperview();
  }
}

TEST_F(HistoryViewIPadTest, TappingTheSecondStateMovesTheFilledDotThereAndRevertsTheEndRowDoesNothing) {
  open(historyviewtest::records(3));
  panel->setCurrentCell(-1);
  // -1 puts the filled dot on row 0, centred at y 50; each later row adds 100.
  EXPECT_EQ(dot().frame().minY(), 50 - dotHeight() / 2) << "-1 marks the first state";
  EXPECT_EQ(dot().frame().midX(), 250 - 22.5) << "over the hollow dots";
  EXPECT_TRUE(dotAboveRows());

  const int counterBefore = g_ui_animation_counter;
  // The end row, tapped at x 60 and again near the right edge at 230, starts no animation and
  // sends nothing.
  tap(onRow(3));  // the end row
  tap(onRow(3, 230));
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
  EXPECT_TRUE(rootMenu.calls().empty());

  tap(onRow(1));
  EXPECT_EQ(rootMenu.calls(), std::vector<std::string>{"revertToHistoryItemFromPanel:1"});
  // The revert call names index 1 and one animation starts. The model frame already shows the dot
  // centred at 150.
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1) << "moving";
  EXPECT_EQ(dot().frame().minY(), 150 - dotHeight() / 2);
  runLoop.advanceByFrames(HistoryViewIPad::KDotMoveDuration - 0.05);
  EXPECT_EQ(g_ui_animation_counter, counterBefore + 1) << "still moving";
  // Stopping 0.05 before KDotMoveDuration and then 0.05 after it brackets the end of the move.
  runLoop.advanceByFrames(0.1);
  EXPECT_EQ(g_ui_animation_counter, counterBefore) << "the move ended";
  EXPECT_TRUE(dotAboveRows());
}

TEST_F(HistoryViewIPadTest, ApplyIsHiddenAndSlidesThePanelOutByItsWidthWhenPressed) {
  open(historyviewtest::records(1));
  ui::Button& apply = HistoryViewIPadTestApi(*panel).applyButton();
  EXPECT_TRUE(apply.isHidden());
  // Hidden yet laid out: it spans the full width along the bottom 50 points of the 677-tall panel,
  // from y 627.
  EXPECT_EQ(apply.frame(), (ui::Rect{0, 677 - 50, 250, 50}));
  const int counterBefore = g_ui_animation_counter;
  ui::Button other;
  panel->onActionBack(other);
  EXPECT_EQ(panel->frame(), KBackgroundFrame) << "another sender moves nothing";
  panel->onActionBack(apply);
  runLoop.advanceByFrames(HistoryViewIPad::KApplySlideDuration + 0.05);
  // Slid by its width to x 774 + 250 = 1024, with the top and height unchanged and no animation
  // left running.
  EXPECT_EQ(panel->frame(), (ui::Rect{1024, 44, 250, 677}));
  EXPECT_EQ(g_ui_animation_counter, counterBefore);
}

TEST_F(HistoryViewIPadTest, TheInitialiserWithoutItemsGivesABluePanelWithTheEmptyTimeLine) {
  // Built from the background frame alone, with no records, it still shows the single end row.
  HistoryViewIPad bare(KBackgroundFrame);
  EXPECT_EQ(bare.frame(), KBackgroundFrame);
  EXPECT_EQ(bare.backgroundColor(), ui::Color::rgb(0, 0, 255));
  bare.layoutIfNeeded();
  EXPECT_EQ(HistoryViewIPadTestApi(bare).table().numberOfRows(0), 1);
}

TEST_F(HistoryViewIPadTest, TheProgramsMakerMakesEachPanelWithTheCurrentStateMarked) {
  MendoraHistoryPanelsMaker& maker = MendoraHistoryPanelsMaker::shared();
  std::unique_ptr<SideMenuView> side = maker.makeHistoryViewIPad(KFrame, KBackgroundFrame, historyviewtest::records(3), 2);
  auto* made = dynamic_cast<HistoryViewIPad*>(side.get());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->frame(), KBackgroundFrame);
  // With current index 2 and 100-tall rows, the dot is centred at 2 × 100 + 50 = 250.
  EXPECT_EQ(HistoryViewIPadTestApi(*made).dot().frame().minY(), 250 - dotHeight() / 2);

  // The same maker also builds the phone's strip panel and the EXIF panel, here with empty
  // columns.
  std::unique_ptr<HistoryStripPanel> strip = maker.makeHistoryViewPanel({0, 543, 1024, 225}, historyviewtest::records(2), host);
  EXPECT_TRUE(dynamic_cast<HistoryViewPanel*>(strip.get()));
  EXPECT_TRUE(dynamic_cast<ExifViewIPad*>(maker.makeExifViewIPad({0, 0, 250, 600}, {}).get()));
}

}  // namespace
