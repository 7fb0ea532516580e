// The tool-icon help pushed on a help stack: its six sections, rows measured for the width (80
// points at least, the texts wrapping at the content width less 90), headers cased by the language
// style, rows that do nothing when tapped, full-height bar buttons under a low bar, and its picture.
#include "Retouch/Help/WhatIconsMean.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HelpScreenFixture.h"
#include "Retouch/Help/HelpLanguageStyle.h"
#include "platform/PlatformImage.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"
#include "platform/ui/TextLayout.h"

namespace {

class WhatIconsMeanTest : public HelpScreenTest {
 protected:
  // The settings-and-help table's place taken by a plain page titled "Info", with the help pushed
  // on it; barHeight, when given, is the navigation bar's height before the push.
  WhatIconsMean& pushToolIconHelp(double barHeight = 0) {
    auto root = std::make_unique<ui::ViewController>();
    root->setTitle(helpLocalized("Info"));
    auto navigation = std::make_unique<ui::NavigationController>(std::move(root));
    nav = navigation.get();
    presenter().presentViewController(std::move(navigation), false);
    if (barHeight > 0) nav->navigationBar().setFrame({0, 0, window->rootView().bounds().size.width, barHeight});
    return pushAnotherToolIconHelp();
  }
  WhatIconsMean& pushAnotherToolIconHelp() {
    auto page = std::make_unique<WhatIconsMean>();
    help = page.get();
    nav->pushViewController(std::move(page), false);
    advance(0.5);
    return *help;
  }

  // The last item: the back button stands behind a fixed space, Done alone.
  static ui::Button& barButton(const std::vector<std::shared_ptr<ui::BarButtonItem>>& items) {
    return dynamic_cast<ui::Button&>(*items.back()->customView()->view());
  }
  // The labels of a section's header view.
  ui::Label& headerLabel(int section) {
    headerViews.push_back(help->viewForHeader(help->tableView(), section));
    return dynamic_cast<ui::Label&>(*headerViews.back()->subviews().at(0));
  }

  ui::NavigationController* nav = nullptr;
  WhatIconsMean* help = nullptr;
  std::vector<std::unique_ptr<ui::View>> headerViews;
};

TEST_F(WhatIconsMeanTest, SixSectionsOfFourFiveFourThreeThreeAndFourRowsWithTheirIconsAndTexts) {
  usePhone();
  ui::TableView& table = pushToolIconHelp().tableView();
  std::vector<int> rows;
  for (int section = 0; section < 6; ++section) rows.push_back(table.numberOfRows(section));
  EXPECT_EQ(rows, (std::vector<int>{4, 5, 4, 3, 3, 4}));
  EXPECT_EQ(help->sectionTitles().size(), 6u);

  auto* cell = dynamic_cast<CustomToolDescIconCell*>(table.cellForRow({0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->nameLabel().text(), "Albums");
  EXPECT_EQ(cell->descriptionLabel().text(), "Select a photo from your photo collection.");
  ASSERT_NE(cell->iconImageView().image(), nullptr) << "the icon's artwork is in the bundle";
  EXPECT_EQ(cell->iconImageView().contentMode(), ui::ContentMode::Center);
  EXPECT_EQ(cell->iconBgView().frame(), ui::Rect(20, 15, 50, 50));
  // Every row's icon is in the bundle.
  for (const auto& section : help->sections())
    for (const WhatIconsMean::Row& row : section) EXPECT_NE(ui::Image::imageNamed(row.imageName), nullptr) << row.imageName;
}

// The height of a text wrapped at width in the face.
double whatIconsMeanWrappedHeight(const std::string& text, const char* face, double size, double width) {
  ui::TextStyle style;
  style.font = helpFont(face, size);
  style.numberOfLines = 0;
  style.lineBreakMode = ui::LineBreakMode::WordWrap;
  return ui::TextLayout({text, {}, 0}, style, width).size().height;
}

TEST_F(WhatIconsMeanTest, RowsAreAtLeastEightyHighAndALongSentenceWrapsAtTheWidthLessNinety) {
  usePhone();
  ui::TableView& table = pushToolIconHelp().tableView();
  const double width = table.bounds().size.width;
  // "Undo": a name and a sentence of one line each.
  EXPECT_EQ(table.rectForRow({1, 1}).size.height, CustomToolDescIconCell::KMinimumHeight);

  // "Info": its sentence takes several lines on a phone.
  const WhatIconsMean::Row& info = help->sections()[0][3];
  const double textWidth = width - 90;
  const double name = whatIconsMeanWrappedHeight(info.title, "Roboto-Medium", 14, textWidth);
  const double sentence = whatIconsMeanWrappedHeight(info.description, "Roboto-Regular", 12, textWidth);
  ASSERT_GT(sentence, 3 * name / 2) << "more than one line";
  EXPECT_NEAR(table.rectForRow({0, 3}).size.height, name + sentence + 35, 0.01);
  EXPECT_GT(table.rectForRow({0, 3}).size.height, CustomToolDescIconCell::KMinimumHeight);

  auto* cell = dynamic_cast<CustomToolDescIconCell*>(table.cellForRow({0, 3}));
  ASSERT_NE(cell, nullptr);
  cell->layoutIfNeeded();
  const ui::Rect description = cell->descriptionLabel().frame();
  EXPECT_EQ(description.origin.x, 80);
  EXPECT_LE(description.size.width, textWidth);
  EXPECT_EQ(description.origin.y, cell->nameLabel().frame().maxY() + 10);
}

TEST_F(WhatIconsMeanTest, SectionTitlesAreUpperCaseRobotoInTheCyrillicLanguagesAndLowerCaseBaronNeueElsewhere) {
  struct Case {
    const char* language;
    bool upper;
    const char* font;
  };
  usePhone();
  for (const Case& c : {Case{"en", false, "BaronNeue"}, Case{"uk", true, "Roboto-Regular"}, Case{"ru", true, "Roboto-Regular"}}) {
    SCOPED_TRACE(c.language);
    const testsupport::ScopedEnvironment language("LANGUAGE", c.language);
    pushToolIconHelp();
    EXPECT_EQ(help->heightForHeader(help->tableView(), 2), 58);
    ui::Label& header = headerLabel(2);
    EXPECT_EQ(header.text(), utf8ChangeCase(helpLocalized("Object Removal_short"), c.upper));
    EXPECT_EQ(header.font().fontName(), c.font);
    EXPECT_EQ(header.frame(), ui::Rect(20, 23, 300, 29));
    // Row texts keep the case of their strings.
    auto* cell = dynamic_cast<CustomToolDescIconCell*>(help->tableView().cellForRow({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->nameLabel().text(), helpLocalized("Albums"));
    presenter().dismissViewController(false);
    advance(0.5);
  }
}

TEST_F(WhatIconsMeanTest, TappingARowChangesNothingAndShowsNoHighlight) {
  usePhone();
  ui::TableView& table = pushToolIconHelp().tableView();
  ui::TableViewCell* cell = table.cellForRow({1, 0});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  const ui::Point at = cell->convertPoint({cell->bounds().midX(), cell->bounds().midY()}, nullptr);
  window->touchDispatcher().touchBegan(0, at, clock.now());
  window->touchDispatcher().touchEnded(0, at, clock.now() + 0.05);
  advance(1.0);
  EXPECT_EQ(nav->topViewController(), help) << "nothing pushed";
  EXPECT_EQ(presenter().presentedViewController(), nav) << "nothing dismissed";
}

TEST_F(WhatIconsMeanTest, UnderABarLowerThan36BothButtonsAre44HighAndInfoGoesBackDoneCloses) {
  usePhone();
  pushToolIconHelp(30);
  ui::Button& back = barButton(help->navigationItem().leftBarButtonItems);
  ui::Button& done = barButton(help->navigationItem().rightBarButtonItems);
  EXPECT_EQ(back.frame().size.height, 44);
  EXPECT_EQ(done.frame().size.height, 44);
  EXPECT_EQ(back.titleLabel().text(), "info");

  back.sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  advance(1.0);
  EXPECT_NE(nav->topViewController(), help) << "popped back to the table";
  pushAnotherToolIconHelp();
  barButton(help->navigationItem().rightBarButtonItems).sendActionsForControlEvents(ui::kControlEventTouchUpInside);
  advance(1.0);
  EXPECT_EQ(presenter().presentedViewController(), nullptr) << "the whole stack dismissed";
}

TEST_F(WhatIconsMeanTest, LooksAsReviewed) {
  usePhone();
  pushToolIconHelp();
  window->render();
  const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
  ASSERT_TRUE(frame);
  frame->writePNG(outputPath("tool_icon_help.png"));
  EXPECT_TRUE(uitest::matchesGoldenImage(*frame, "tool_icon_help"));
}

}  // namespace
