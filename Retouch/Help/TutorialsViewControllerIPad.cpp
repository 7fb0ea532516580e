// The tablet screen of an older step-by-step tutorial.
#include "Retouch/Help/TutorialsViewControllerIPad.h"

#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/OlderTutorialLayout.h"

#include <algorithm>
#include <cmath>

namespace {

using Layout = OlderTutorialLayout;

// Horizontal position of the back button, which sits under the top bar.
constexpr double kTabletBackX = 15;
// Row height for any index path that maps to TabletTutorialRow::Other.
constexpr double kTabletRowFallbackHeight = 44;
// In landscape the steps section always reports this many rows, whatever the data holds; record()
// supplies an empty record for any row past the end.
constexpr int kTabletLandscapeStepRows = 3;
constexpr double kTabletBannerSmallSize = 14;
constexpr double kTabletBannerNameSize = 22;
constexpr double kTabletCaptionSize = 14;
constexpr double kTabletCaptionPad = 10;
constexpr double kTabletSampleGap = 10;

ui::Font tabletStepTitleFont() { return ui::Font::boldSystemFont(18); }
// Step text is 16 in portrait and 15 in landscape; the titles stay bold 18 in both.
ui::Font tabletStepTextFont(bool portrait) { return ui::Font::systemFont(portrait ? 16 : 15); }
// Landscape rows are measured for the portrait text size, so they keep room for it.
ui::Font tabletStepMeasureFont() { return ui::Font::systemFont(16); }

enum class TabletTutorialRow { TitleBanner, Step, BeforeAfter, NextBanner, Other };

// Maps a table position to the kind of row it shows. Landscape has only two sections: {0, any row}
// is a step and {1, 0} is the next-tutorial banner. Portrait follows the layout's section
// constants, so {kBeforeAfterSection, 0} is the before/after row. Anything else falls to Other.
TabletTutorialRow tabletTutorialRow(bool portrait, const ui::IndexPath& indexPath) {
  if (!portrait) {
    if (indexPath.section == 0) return TabletTutorialRow::Step;
    return indexPath.section == 1 ? TabletTutorialRow::NextBanner : TabletTutorialRow::Other;
  }
  switch (indexPath.section) {
    case Layout::kTitleSection:
      return TabletTutorialRow::TitleBanner;
    case Layout::kStepsSection:
      return TabletTutorialRow::Step;
    case Layout::kBeforeAfterSection:
      return TabletTutorialRow::BeforeAfter;
    case Layout::kNextSection:
      return TabletTutorialRow::NextBanner;
    default:
      return TabletTutorialRow::Other;
  }
}

// The sample-usage title and text stacked over the before/after picture in an area height high:
// three equal gaps around the texts and the picture; x is the picture's left edge truncated.
struct TabletSampleStack {
  std::unique_ptr<CustomLabel> title;
  std::unique_ptr<CustomLabel> text;
  double pictureY;
};

// Both labels are first made at y 0, because the gap can only be worked out once their measured
// heights are known. Example: height 400, title 20, text 40, picture 250 gives trunc((400 - 320) /
// 3) = 26. The title goes at 26, the text at 26 + 10 + 20 = 56, and the picture at 52 + 10 + 20 +
// 40 = 122, which leaves 28 below a picture ending at 372.
TabletSampleStack stackTabletSample(const TutorialRecord& sample, double x, double wrapWidth, double height,
                                    double pictureHeight) {
  TabletSampleStack stack;
  stack.title = Layout::makeLabel(Layout::text(sample, Layout::kFirstTitle), tabletStepTitleFont(), {x, 0}, wrapWidth);
  stack.text = Layout::makeLabel(Layout::text(sample, Layout::kDescription), tabletStepTextFont(true), {x, 0}, wrapWidth);
  const double titleHeight = stack.title->frame().size.height, textHeight = stack.text->frame().size.height;
  const double gap = std::trunc((height - (titleHeight + textHeight + kTabletSampleGap + pictureHeight)) / 3);
  stack.title->setFrame({{x, gap}, stack.title->frame().size});
  stack.text->setFrame({{x, gap + kTabletSampleGap + titleHeight}, stack.text->frame().size});
  stack.pictureY = 2 * gap + kTabletSampleGap + titleHeight + textHeight;
  return stack;
}

}  // namespace

// Data of any other shape is dropped, so m_data stays empty and numberOfSections reports 0. The
// orientation comes from the screen rectangle, and a square screen counts as portrait. The title
// strip and the before/after panel are built here for landscape but start hidden in portrait.
TutorialsViewControllerIPad::TutorialsViewControllerIPad(const TutorialContent& data) {
  if (Layout::hasExpectedShape(data)) m_data = data;
  m_imgBefore = ui::Image::imageNamed(kBeforePicture);
  ui::View& root = view();
  const ui::Rect screen = Layout::getScreenSize();
  const double W = root.bounds().size.width, H = root.bounds().size.height;
  m_isPortrait = screen.size.width <= screen.size.height;
  root.setBackgroundColor(ui::Color::white());

  auto table = std::make_unique<ui::TableView>(ui::Rect{0, kTopBar, W, H - kTopBar});
  table->setBackgroundColor(Layout::tableColor());
  table->setSeparatorColor(std::nullopt);
  // The root takes the unique_ptr, so the member keeps only the pointer that addSubview returns.
  m_tutorialsTableView = static_cast<ui::TableView*>(root.addSubview(std::move(table)));
  m_tutorialsTableView->setTableDelegate(this);
  m_tutorialsTableView->setDataSource(this);

  m_btnBack = static_cast<ui::Button*>(
      root.addSubview(Layout::makeBackButton(kTabletBackX, kTopBar, [this] { onBackButtonPressed(); })));
  createTitleStrip(screen);
  // The panel is given the root's shorter and longer sides, so it is laid out for landscape even
  // when the screen is built in portrait.
  createBeforeAfterPanel(std::min(W, H), std::max(W, H));
}

void TutorialsViewControllerIPad::loadView() { setView(std::make_unique<ui::View>(Layout::getScreenSize())); }

// Every content lookup goes through here. A section or row out of range yields one static empty
// record instead of indexing past the end, which covers both empty m_data and the fixed landscape
// row count.
const TutorialRecord& TutorialsViewControllerIPad::record(size_t section, size_t row) const {
  static const TutorialRecord kNoRecord;
  return section < m_data.size() && row < m_data[section].size() ? m_data[section][row] : kNoRecord;
}

void TutorialsViewControllerIPad::createTitleStrip(const ui::Rect& screen) {
  const TutorialRecord& title = record(Layout::kTitleSection, 0);
  // The strip is as high as the title record's picture. Its width here is the screen width at
  // construction; willRotateToInterfaceOrientation later stretches it to the longer side.
  const double stripHeight = Layout::pictureSize(Layout::text(title, Layout::kPicture)).height;
  auto strip = Layout::makeTitleStrip(
      title, {0, kTopBar, screen.size.width, stripHeight}, view().bounds().size.width,
      {kTabletBannerSmallSize, kTabletBannerNameSize, [](double height) { return std::pair{0.25 * height, 0.5 * height}; }});
  strip->setHidden(m_isPortrait);
  m_titleLandscapeView = static_cast<ui::ImageView*>(view().addSubview(std::move(strip)));
}

void TutorialsViewControllerIPad::createBeforeAfterPanel(double shorter, double longer) {
  // The panel starts below the strip, whose height is the first record's picture height plus the
  // top bar.
  const double stripBottom = Layout::pictureSize(Layout::text(record(0, 0), Layout::kPicture)).height + kTopBar;
  auto panel = std::make_unique<ui::View>(
      ui::Rect{kLandscapeTableFactor * longer, stripBottom, (1 - kLandscapeTableFactor) * longer, shorter - stripBottom});
  panel->setBackgroundColor(Layout::panelColor());
  panel->setHidden(m_isPortrait);
  const ui::Size size = panel->bounds().size;
  const ui::Size picture = m_imgBefore ? m_imgBefore->size() : ui::Size{};
  // x centres the picture and is then truncated. Example: a panel 634.88 wide with a 500-wide
  // picture gives trunc(317.44 - 250) = 67, so the texts wrap at 634.88 - 134 = 500.88.
  const double x = std::trunc(size.width * 0.5 - picture.width * 0.5);
  TabletSampleStack stack = stackTabletSample(record(Layout::kStepsSection, Layout::kSampleUsageRow), x,
                                              size.width - 2 * x, size.height, picture.height);
  panel->addSubview(std::move(stack.title));
  panel->addSubview(std::move(stack.text));

  auto image = std::make_unique<ui::ImageView>(m_imgBefore);
  image->setFrame({x, stack.pictureY, picture.width, picture.height});
  // The caption is attached to the image view, and its pointer is kept so that panel flips can
  // rewrite it.
  m_titleLabelBeforeAfter = Layout::addCaption(*image, Layout::text(record(Layout::kBeforeAfterSection, 0), Layout::kFirstTitle),
                                               kTabletCaptionSize, kTabletCaptionPad);
  m_imgViewBeforeAfter = static_cast<ui::ImageView*>(panel->addSubview(std::move(image)));
  // A clear button over exactly the picture's frame catches the taps that flip the panel.
  auto flip = std::make_unique<ui::Button>(ui::Rect{x, stack.pictureY, picture.width, picture.height});
  flip->setBackgroundColor(ui::Color::clear());
  flip->addTarget(this, [this](ui::Control&) { onBeforeAfterPhabletButtonPressed(); }, ui::kControlEventTouchUpInside);
  panel->addSubview(std::move(flip));
  m_beforeAfterLandscapeView = view().addSubview(std::move(panel));
}

// Only the portrait branch uses the size computed for the orientation. Landscape takes its sizes
// from the physical screen's longer and shorter sides.
void TutorialsViewControllerIPad::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
  const ui::Size size = Layout::sizeForOrientation(view().frame(), orientation);
  const ui::Rect back = m_btnBack->frame();
  // The back button keeps its x and width but is stretched to fill the top bar from y 0.
  m_btnBack->setFrame({back.origin.x, 0, back.size.width, kTopBar});
  m_isPortrait = !ui::isLandscape(orientation);
  if (!m_isPortrait) {
    const ui::Rect screen = Layout::getScreenSize();
    const double longer = std::max(screen.size.width, screen.size.height);
    // The strip keeps the height it was built with; only its width and position change.
    const double stripHeight = m_titleLandscapeView->frame().size.height;
    m_titleLandscapeView->setFrame({0, kTopBar, longer, stripHeight});
    const double tableTop = stripHeight + kTopBar;
    // In landscape the table sits below the strip, is 0.38 of the long side wide and reaches the
    // bottom of the short side. Example: a long side of 1024, short side 768 and strip 100 give
    // {0, 156, 389.12, 612}.
    m_tutorialsTableView->setFrame({0, tableTop, kLandscapeTableFactor * longer,
                                    std::min(screen.size.width, screen.size.height) - tableTop});
  } else {
    m_tutorialsTableView->setFrame({0, kTopBar, size.width, size.height - kTopBar});
  }
  m_tutorialsTableView->setContentSize(m_tutorialsTableView->bounds().size);
  m_titleLandscapeView->setHidden(m_isPortrait);
  m_beforeAfterLandscapeView->setHidden(m_isPortrait);
  // Reloading is needed because the section count, row counts and row kinds all depend on
  // m_isPortrait, which has just changed.
  m_tutorialsTableView->reloadData();
}

void TutorialsViewControllerIPad::onBackButtonPressed() { backToPreviousViewController(*this); }

// Which side to show next is read from the flag before it is toggled. From before, the caption
// takes the active title and the picture the after image; from after, it goes back to the first
// title and the before image.
void TutorialsViewControllerIPad::flipBeforeAfter(ui::Label& caption, ui::ImageView& picture) {
  const TutorialRecord& beforeAfter = record(Layout::kBeforeAfterSection, 0);
  if (m_isBefore) {
    Layout::showCaption(caption, Layout::text(beforeAfter, Layout::kActiveTitle), true);
    picture.setImage(ui::Image::imageNamed(kAfterPicture));
  } else {
    Layout::showCaption(caption, Layout::text(beforeAfter, Layout::kFirstTitle), false);
    picture.setImage(ui::Image::imageNamed(kBeforePicture));
  }
  m_isBefore = !m_isBefore;
}

void TutorialsViewControllerIPad::onBeforeAfterPhabletButtonPressed() {
  flipBeforeAfter(*m_titleLabelBeforeAfter, *m_imgViewBeforeAfter);
}

void TutorialsViewControllerIPad::onBeforeAfterCellPhabletButtonPressed(ui::Label& caption, ui::ImageView& picture) {
  flipBeforeAfter(caption, picture);
}

int TutorialsViewControllerIPad::numberOfSections(ui::TableView&) {
  if (m_data.empty()) return 0;
  // Landscape drops two sections, leaving only the steps and the next-tutorial banner that
  // tabletTutorialRow expects.
  return m_isPortrait ? int(Layout::kSectionCount) : int(Layout::kSectionCount) - 2;
}

int TutorialsViewControllerIPad::numberOfRows(ui::TableView&, int section) {
  // In portrait the sample-usage step moves into the before/after row.
  if (m_isPortrait) return section == int(Layout::kStepsSection) ? int(m_data[Layout::kStepsSection].size()) - 1 : 1;
  return section == 0 ? kTabletLandscapeStepRows : 1;
}

double TutorialsViewControllerIPad::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  const double tableWidth = table.bounds().size.width;
  switch (tabletTutorialRow(m_isPortrait, indexPath)) {
    case TabletTutorialRow::TitleBanner:
      return Layout::pictureSize(Layout::text(record(Layout::kTitleSection, 0), Layout::kPicture)).height;
    case TabletTutorialRow::Step:
      return Layout::stepRowHeight(record(Layout::kStepsSection, indexPath.row), tableWidth, tabletStepTitleFont(),
                                   tabletStepMeasureFont());
    // The height is the sample-usage title and text measured at the table width less the margins,
    // then truncated, plus the picture height and 70. Example: texts 61.5 and picture 250 give 61
    // + 250 + 70 = 381.
    case TabletTutorialRow::BeforeAfter: {
      const TutorialRecord& sample = record(Layout::kStepsSection, Layout::kSampleUsageRow);
      const ui::Rect frame{0, 0, tableWidth - Layout::kTextMargins, 0};
      const double texts = Layout::textHeight(Layout::text(sample, Layout::kFirstTitle), tabletStepTitleFont(), frame) +
                           Layout::textHeight(Layout::text(sample, Layout::kDescription), tabletStepMeasureFont(), frame);
      return std::trunc(texts) + (m_imgBefore ? m_imgBefore->size().height : 0) + kBeforeAfterRowExtra;
    }
    case TabletTutorialRow::NextBanner:
      return Layout::pictureSize(Layout::text(record(Layout::kNextSection, 0), Layout::kPicture)).height;
    case TabletTutorialRow::Other:
      break;
  }
  return kTabletRowFallbackHeight;
}

double TutorialsViewControllerIPad::heightForHeader(ui::TableView& table, int section) {
  // Only the last section gets a header, which holds the next-tutorial record's section title.
  // With empty data the last section index is -1, so no section gets one.
  if (section != numberOfSections(table) - 1) return 0;
  return Layout::headerHeight(Layout::text(record(Layout::kNextSection, 0), Layout::kSectionTitle),
                              view().bounds().size.width);
}

std::unique_ptr<ui::View> TutorialsViewControllerIPad::viewForHeader(ui::TableView& table, int section) {
  // Uses the same condition as heightForHeader, so a header view appears only where a non-zero
  // height was reported.
  if (section != numberOfSections(table) - 1) return nullptr;
  return Layout::makeHeader(Layout::text(record(Layout::kNextSection, 0), Layout::kSectionTitle),
                            view().bounds().size.width);
}

// The portrait row is rebuilt each time the table asks for it. The texts and the button use the
// truncated x, but the picture uses the untruncated pictureX. Example: a table 768 wide and a
// picture 500.5 wide give pictureX 133.75 and x 133.
void TutorialsViewControllerIPad::fillBeforeAfterCell(ui::TableViewCell& cell, double rowHeight, double tableWidth) {
  const double h = std::trunc(rowHeight), tw = std::trunc(tableWidth);
  cell.setBackgroundColor(Layout::tableColor());
  const ui::Size picture = m_imgBefore ? m_imgBefore->size() : ui::Size{};
  const double pictureX = std::trunc(tw / 2) - picture.width * 0.5, x = std::trunc(pictureX);
  TabletSampleStack stack =
      stackTabletSample(record(Layout::kStepsSection, Layout::kSampleUsageRow), x, tw - 2 * x, h, picture.height);
  cell.contentView().addSubview(std::move(stack.title));
  cell.contentView().addSubview(std::move(stack.text));

  auto image = std::make_unique<ui::ImageView>(m_imgBefore);
  image->setFrame({pictureX, stack.pictureY, picture.width, picture.height});
  CustomLabel* caption = Layout::addCaption(*image, Layout::text(record(Layout::kBeforeAfterSection, 0), Layout::kFirstTitle),
                                            kTabletCaptionSize, kTabletCaptionPad);
  auto* shown = static_cast<ui::ImageView*>(cell.contentView().addSubview(std::move(image)));
  auto flip = std::make_unique<ui::Button>(ui::Rect{x, stack.pictureY, picture.width, picture.height});
  flip->setBackgroundColor(ui::Color::clear());
  // The lambda captures this cell's own caption and picture, so a tap flips only this row's views
  // while still toggling the shared flag.
  flip->addTarget(this, [this, caption, shown](ui::Control&) { onBeforeAfterCellPhabletButtonPressed(*caption, *shown); },
                  ui::kControlEventTouchUpInside);
  cell.contentView().addSubview(std::move(flip));
  // A line is drawn along the row at its truncated height and width.
  cell.contentView().addSubview(Layout::makeRowLine(h, tw));
}

std::unique_ptr<ui::TableViewCell> TutorialsViewControllerIPad::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = Layout::clearedCell(table, indexPath);
  const double W = view().bounds().size.width, tableWidth = table.bounds().size.width;
  // The height is recomputed here so the cell's contents are laid out to the same height the table
  // was given.
  const double rowHeight = heightForRow(table, indexPath);
  switch (tabletTutorialRow(m_isPortrait, indexPath)) {
    case TabletTutorialRow::TitleBanner:
      Layout::fillBannerCell(*cell, record(Layout::kTitleSection, 0), rowHeight, W, kTabletBannerSmallSize,
                             kTabletBannerNameSize, true);
      break;
    case TabletTutorialRow::NextBanner:
      Layout::fillBannerCell(*cell, record(Layout::kNextSection, 0), rowHeight, W, kTabletBannerSmallSize,
                             kTabletBannerNameSize, m_isPortrait);
      break;
    case TabletTutorialRow::Step:
      Layout::fillStepCell(*cell, record(Layout::kStepsSection, indexPath.row), rowHeight, tableWidth,
                           tabletStepTitleFont(), tabletStepTextFont(m_isPortrait));
      break;
    case TabletTutorialRow::BeforeAfter:
      fillBeforeAfterCell(*cell, rowHeight, tableWidth);
      break;
    case TabletTutorialRow::Other:
      break;
  }
  return cell;
}
