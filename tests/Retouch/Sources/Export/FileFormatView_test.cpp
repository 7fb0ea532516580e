// The format list: its rows, the chosen row's look and report, its row height by the screen's shape.
#include "Retouch/Sources/Export/FileFormatView.h"

#include <gtest/gtest.h>

#include "tests/Retouch/Sources/Export/ExportChooserTest.h"

namespace {

using exportchoosertest::ExportChooserTest;

class FileFormatViewRecorder : public FileFormatViewDelegate {
 public:
  void hideImageFormatView(bool hide) override { calls.push_back(hide ? "hide YES" : "hide NO"); }
  void stringChangedFormat(const std::string& format) override { calls.push_back("format " + format); }
  std::vector<std::string> calls;
};

class FileFormatViewTest : public ExportChooserTest {
 protected:
  // A format list shown whole (the header row and the three rows below it) in the window.
  FileFormatView& addFormatView(ui::Window& window) {
    auto made = std::make_unique<FileFormatView>(ui::Rect{0, 100, window.size().width, 4 * 47});
    made->setDelegate(&recorder);
    return *static_cast<FileFormatView*>(window.rootView().addSubview(std::move(made)));
  }

  FileFormatViewRecorder recorder;
};

TEST_F(FileFormatViewTest, AFreshListAnswersJPGAndDrawsItChosen) {
  FileFormatView& formats = addFormatView(openPhone(exportchoosertest::phone375()));
  EXPECT_EQ(formats.getCurrentSaveFormat(), "JPG");
  EXPECT_EQ(formats.showFirstTextElement(), "JPG");
  const std::vector<std::pair<std::string, bool>> expected = {{"JPG", true}, {"PNG", false}, {"TIFF", false}};
  EXPECT_EQ(shownRows(formats), expected);
  // The list is the bar's first subview, right below the header's row, and does not scroll.
  EXPECT_EQ(formats.subviews().front().get(), &formats.tableView());
  EXPECT_EQ(formats.tableView().frame(), ui::Rect(0, 47, 375, 141));
  EXPECT_FALSE(formats.tableView().isScrollEnabled());
}

TEST_F(FileFormatViewTest, ChoosingARowClosesTheListThenReportsItsTextAndDrawsItChosen) {
  FileFormatView& formats = addFormatView(openPhone(exportchoosertest::phone375()));
  tapRow(formats, 2);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"hide YES", "format TIFF"}));
  EXPECT_EQ(formats.getCurrentSaveFormat(), "TIFF");
  const std::vector<std::pair<std::string, bool>> expected = {{"JPG", false}, {"PNG", false}, {"TIFF", true}};
  EXPECT_EQ(shownRows(formats), expected);

  // The chosen row again is reported again.
  recorder.calls.clear();
  tapRow(formats, 2);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"hide YES", "format TIFF"}));
}

// Without a delegate a choice still changes the list; the owner may go before its list.
TEST_F(FileFormatViewTest, AListWithoutADelegateStillChooses) {
  FileFormatView& formats = addFormatView(openPhone(exportchoosertest::phone375()));
  formats.setDelegate(nullptr);
  tapRow(formats, 1);
  EXPECT_EQ(formats.getCurrentSaveFormat(), "PNG");
  EXPECT_TRUE(recorder.calls.empty());
}

struct FileFormatViewShape {
  const char* name;
  platform::DeviceProfile (*profile)();
  bool landscape;
  double rowHeight;
};

class FileFormatViewShapes : public FileFormatViewTest, public testing::WithParamInterface<FileFormatViewShape> {};

TEST_P(FileFormatViewShapes, RowsAndTheListFollowTheScreensShape) {
  FileFormatView& formats = addFormatView(openPhone(GetParam().profile(), GetParam().landscape));
  const double row = GetParam().rowHeight;
  EXPECT_EQ(ExportChooserView::rowHeight(), row);
  EXPECT_EQ(formats.tableView().frame().size.height, 3 * row);
  EXPECT_EQ(formats.tableView().frame().origin.y, row);
  ui::TableViewCell* cell = formats.tableView().cellForRow({0, 1});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->frame().size.height, row);
  EXPECT_EQ(cell->contentView().viewWithTag(ExportChooserView::KRowViewTag)->frame().size.height, row - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FileFormatViewShapes,
    testing::Values(FileFormatViewShape{"Phone5_5InchLandscape", exportchoosertest::phone5_5, true, 34},
                    FileFormatViewShape{"Phone5_5InchPortrait", exportchoosertest::phone5_5, false, 47},
                    FileFormatViewShape{"SmallerPhoneLandscape", exportchoosertest::phone375, true, 47}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
