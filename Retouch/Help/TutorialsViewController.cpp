// The phone screen of an older step-by-step tutorial.
#include "Retouch/Help/TutorialsViewController.h"

#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/OlderTutorialLayout.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace {

using Layout = OlderTutorialLayout;

// A screen scale above this counts as the large phone, which gets the landscape bar height in
// portrait too.
constexpr double kPhoneLargeScale = 2.9;
constexpr double kPhoneRowFallbackHeight = 44;
// In landscape the steps section always shows three rows, whatever the data holds, so rows 0 to 2
// of the steps records are read.
constexpr int kPhoneLandscapeStepRows = 3;
// The portrait before/after row's caption and the panel's step texts.
constexpr double kPhoneCaptionX = 33;
constexpr double kPhoneCaptionY = 10;
constexpr double kPhoneCaptionPad = 20;
constexpr double kPhoneCaptionSize = 12;
constexpr double kPhonePanelCaptionPad = 10;
constexpr double kPhonePanelPictureX = 99;
constexpr double kPhonePanelPictureY = 33;
constexpr double kPhonePanelPictureInset = 115.5;
constexpr double kPhonePanelButtonInset = 132;
constexpr double kPhonePanelTextX = 16;
constexpr double kPhonePanelTextWidth = 66;
constexpr double kPhonePanelTextGap = 10;

// Out-of-range sections or rows yield one shared empty record. The constructor and the panel can
// then read titles and pictures even when m_data was left empty.
const TutorialRecord& phoneTutorialRecord(const TutorialContent& content, size_t section, size_t row) {
  static const TutorialRecord kNoRecord;
  return section < content.size() && row < content[section].size() ? content[section][row] : kNoRecord;
}

// What a row of the table shows, by mode.
enum class PhoneTutorialRow { TitleBanner, Step, BeforeAfter, NextBanner, Other };

// Landscape has only two sections: 0 for the steps and 1 for the next banner. Portrait maps
// sections by the layout's section constants.
PhoneTutorialRow phoneTutorialRow(bool portrait, const ui::IndexPath& indexPath) {
  if (!portrait) {
    if (indexPath.section == 0) return PhoneTutorialRow::Step;
    return indexPath.section == 1 ? PhoneTutorialRow::NextBanner : PhoneTutorialRow::Other;
  }
  switch (indexPath.section) {
    case Layout::kTitleSection:
      return PhoneTutorialRow::TitleBanner;
    case Layout::kStepsSection:
      return PhoneTutorialRow::Step;
    case Layout::kBeforeAfterSection:
      return PhoneTutorialRow::BeforeAfter;
    case Layout::kNextSection:
      return PhoneTutorialRow::NextBanner;
    default:
      return PhoneTutorialRow::Other;
  }
}

// heightForRow and cellForRow use the same fonts, so the measured heights match the filled cells.
// Both shrink by 2 points in landscape.
ui::Font phoneStepTitleFont(bool portrait) { return ui::Font::boldSystemFont(portrait ? 15 : 13); }
ui::Font phoneStepTextFont(bool portrait) { return ui::Font::systemFont(portrait ? 13 : 11); }

}  // namespace

// m_data is copied only when it has the expected shape. Otherwise it stays empty, and
// numberOfSections returns 0, so no row callback indexes it. A square screen counts as portrait.
TutorialsViewController::TutorialsViewController(const TutorialContent& data) {
  if (Layout::hasExpectedShape(data)) m_data = data;
  ui::View& root = view();
  const ui::Rect screen = Layout::getScreenSize();
  const double W = root.bounds().size.width, H = root.bounds().size.height;
  m_isPortrait = screen.size.width <= screen.size.height;
  root.setBackgroundColor(ui::Color::white());

  // In portrait the table starts below the top bar and fills the rest of the view.
  const double T = topBarHeight();
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, T, W, H - T});
  table->setBackgroundColor(Layout::tableColor());
  table->setSeparatorColor(std::nullopt);
  m_tutorialsTableView = static_cast<ui::TableView*>(root.addSubview(std::move(table)));
  m_tutorialsTableView->setTableDelegate(this);
  m_tutorialsTableView->setDataSource(this);

  // The back button is as tall as the top bar in portrait and as tall as the landscape bar in
  // landscape. Rotation resets its height.
  m_btnBack = static_cast<ui::Button*>(root.addSubview(
      Layout::makeBackButton(20, m_isPortrait ? T : kPhoneLandscapeBar, [this] { onBackButtonPressed(); })));
  // The title strip and the before/after panel are built in both orientations but hidden in
  // portrait. Rotation only toggles them.
  createTitleStrip(screen);
  // The panel is sized from the shorter and longer sides, so it fits landscape even when it is
  // built in portrait.
  const double shorter = std::min(W, H), longer = std::max(W, H);
  createBeforeAfterPanel(shorter, longer);
}

void TutorialsViewController::loadView() { setView(std::make_unique<ui::View>(Layout::getScreenSize())); }

double TutorialsViewController::topBarHeight() { return iPhone6PlusDevice() ? kPhoneLandscapeBar : kPhoneSmallScaleBar; }

bool TutorialsViewController::iPhone6PlusDevice() { return Layout::screenScale() > kPhoneLargeScale; }

void TutorialsViewController::createTitleStrip(const ui::Rect& screen) {
  const TutorialRecord& title = phoneTutorialRecord(m_data, Layout::kTitleSection, 0);
  // The strip is the title picture's height scaled by kStripHeightFactor. createBeforeAfterPanel
  // and rotation derive the table's and panel's tops from the same height.
  const double stripHeight = kStripHeightFactor * Layout::pictureSize(Layout::text(title, Layout::kPicture)).height;
  auto strip = Layout::makeTitleStrip(title, {0, kStripTop, screen.size.width, stripHeight},
                                      view().bounds().size.width,
                                      {12, 20, [](double height) { return std::pair{10.0, height - 20}; }});
  strip->setHidden(m_isPortrait);
  m_titleLandscapeView = static_cast<ui::ImageView*>(view().addSubview(std::move(strip)));
}

void TutorialsViewController::createBeforeAfterPanel(double shorter, double longer) {
  const double stripBottom =
      kStripHeightFactor * Layout::pictureSize(Layout::text(phoneTutorialRecord(m_data, 0, 0), Layout::kPicture)).height +
      kStripTop;
  // The panel starts where the landscape table ends, at kLandscapeTableFactor times the shorter
  // side. It fills the rest of the longer side from the strip's bottom down.
  auto panel = std::make_unique<ui::View>(
      ui::Rect{kLandscapeTableFactor * shorter, stripBottom, longer - kLandscapeTableFactor * shorter, shorter - stripBottom});
  panel->setBackgroundColor(Layout::panelColor());
  panel->setHidden(m_isPortrait);
  const ui::Size size = panel->bounds().size;

  auto picture = std::make_unique<ui::ImageView>(ui::Image::imageNamed(kPanelBeforePicture));
  // The picture starts 99 points in and 33 down, keeps 33 from the bottom, and is 115.5 narrower
  // than the panel.
  picture->setFrame({kPhonePanelPictureX, kPhonePanelPictureY, size.width - kPhonePanelPictureInset,
                     size.height - 2 * kPhonePanelPictureY});
  m_titleLabelBeforeAfter = Layout::addCaption(*picture, Layout::text(beforeAfterRecord(), Layout::kFirstTitle),
                                               kPhoneCaptionSize, kPhonePanelCaptionPad);
  m_imgViewBeforeAfter = static_cast<ui::ImageView*>(panel->addSubview(std::move(picture)));

  // A clear button lies over the picture with the same origin but 132 narrower, so taps on it flip
  // the panel picture while the picture stays visible.
  auto flip = std::make_unique<ui::Button>(ui::Rect{kPhonePanelPictureX, kPhonePanelPictureY,
                                                    size.width - kPhonePanelButtonInset, size.height - 2 * kPhonePanelPictureY});
  flip->setBackgroundColor(ui::Color::clear());
  flip->addTarget(this, [this](ui::Control&) { onBeforeAfterPhabletButtonPressed(); }, ui::kControlEventTouchUpInside);
  panel->addSubview(std::move(flip));

  // The panel's left column shows the sample usage step's title and description, 16 points in and
  // 66 wide.
  const TutorialRecord& sample = phoneTutorialRecord(m_data, Layout::kStepsSection, Layout::kSampleUsageRow);
  auto title = Layout::makeLabel(Layout::text(sample, Layout::kFirstTitle), ui::Font::boldSystemFont(13),
                                 {kPhonePanelTextX, kPhonePanelPictureY}, kPhonePanelTextWidth);
  // The description sits 10 below the title's measured height: a title 32 tall puts it at 33 + 32
  // + 10 = 75.
  const double textY = kPhonePanelPictureY + title->frame().size.height + kPhonePanelTextGap;
  panel->addSubview(std::move(title));
  panel->addSubview(Layout::makeLabel(Layout::text(sample, Layout::kDescription), ui::Font::systemFont(11),
                                      {kPhonePanelTextX, textY}, kPhonePanelTextWidth));
  m_beforeAfterLandscapeView = view().addSubview(std::move(panel));
}

const TutorialRecord& TutorialsViewController::beforeAfterRecord() const {
  return phoneTutorialRecord(m_data, Layout::kBeforeAfterSection, 0);
}

// In landscape the strip is widened to the longer screen side, truncated to whole points. The
// table shrinks to kLandscapeTableFactor times the view's height below the strip. In portrait the
// table takes the full width below the top bar.
void TutorialsViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
  const ui::Size size = Layout::sizeForOrientation(view().frame(), orientation);
  const ui::Rect back = m_btnBack->frame();
  if (ui::isLandscape(orientation)) {
    m_isPortrait = false;
    m_btnBack->setFrame({back.origin.x, 0, back.size.width, kPhoneLandscapeBar});
    const ui::Rect screen = Layout::getScreenSize();
    const double longer = std::trunc(std::max(screen.size.width, screen.size.height));
    const double stripHeight = m_titleLandscapeView->frame().size.height;
    m_titleLandscapeView->setFrame({0, kStripTop, longer, stripHeight});
    const double tableTop = stripHeight + kStripTop;
    m_tutorialsTableView->setFrame({0, tableTop, kLandscapeTableFactor * size.height, size.height - tableTop});
  } else {
    m_isPortrait = true;
    const double T = topBarHeight();
    m_btnBack->setFrame({back.origin.x, 0, back.size.width, T});
    m_tutorialsTableView->setFrame({0, T, size.width, size.height - T});
  }
  // The content size is reset to the new bounds. reloadData must follow because the section and
  // row counts depend on m_isPortrait.
  m_tutorialsTableView->setContentSize(m_tutorialsTableView->bounds().size);
  m_titleLandscapeView->setHidden(m_isPortrait);
  m_beforeAfterLandscapeView->setHidden(m_isPortrait);
  m_tutorialsTableView->reloadData();
}

void TutorialsViewController::onBackButtonPressed() { backToPreviousViewController(*this); }

// The button's state flips even when the before/after cell is not on screen; the captions change
// only if the cell exists.
void TutorialsViewController::onBeforeAfterButtonPressed(CustomButton& sender) {
  sender.setButtonState(sender.getCurrentState() == CustomButton::kStateNormal ? CustomButton::kStateActive
                                                                               : CustomButton::kStateNormal);
  ui::TableViewCell* cell = m_tutorialsTableView->cellForRow({int(Layout::kBeforeAfterSection), 0});
  if (!cell) return;
  const std::string& before = Layout::text(beforeAfterRecord(), Layout::kFirstTitle);
  const std::string& after = Layout::text(beforeAfterRecord(), Layout::kActiveTitle);
  for (const auto& subview : cell->contentView().subviews()) {
    auto* caption = dynamic_cast<ui::Label*>(subview.get());
    // A caption showing the first title switches to the active title, and any other text switches
    // back. If both titles are the same, nothing changes.
    if (caption && caption->tag() == Layout::kCaptionTag) caption->setText(caption->text() == before ? after : before);
  }
}

// m_isBefore picks the next state: when it is true the active title and the after picture are
// shown, and then it flips.
void TutorialsViewController::onBeforeAfterPhabletButtonPressed() {
  const TutorialRecord& record = beforeAfterRecord();
  if (m_isBefore) {
    Layout::showCaption(*m_titleLabelBeforeAfter, Layout::text(record, Layout::kActiveTitle), true);
    m_imgViewBeforeAfter->setImage(ui::Image::imageNamed(kPanelAfterPicture));
  } else {
    Layout::showCaption(*m_titleLabelBeforeAfter, Layout::text(record, Layout::kFirstTitle), false);
    m_imgViewBeforeAfter->setImage(ui::Image::imageNamed(kPanelBeforePicture));
  }
  m_isBefore = !m_isBefore;
}

int TutorialsViewController::numberOfSections(ui::TableView&) {
  if (m_data.empty()) return 0;
  // Landscape drops two sections, so its last section is the next banner.
  return m_isPortrait ? int(Layout::kSectionCount) : int(Layout::kSectionCount) - 2;
}

int TutorialsViewController::numberOfRows(ui::TableView&, int section) {
  if (m_isPortrait) return section == int(Layout::kStepsSection) ? int(m_data[Layout::kStepsSection].size()) : 1;
  return section == 0 ? kPhoneLandscapeStepRows : 1;
}

double TutorialsViewController::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  const double tableWidth = table.bounds().size.width;
  switch (phoneTutorialRow(m_isPortrait, indexPath)) {
    case PhoneTutorialRow::TitleBanner:
      return Layout::pictureSize(Layout::text(m_data[Layout::kTitleSection][0], Layout::kPicture)).height;
    case PhoneTutorialRow::Step:
      return Layout::stepRowHeight(m_data[Layout::kStepsSection][indexPath.row], tableWidth,
                                   phoneStepTitleFont(m_isPortrait), phoneStepTextFont(m_isPortrait));
    case PhoneTutorialRow::BeforeAfter:
      return Layout::pictureSize(Layout::text(beforeAfterRecord(), Layout::kPicture)).height;
    case PhoneTutorialRow::NextBanner:
      return Layout::pictureSize(Layout::text(m_data[Layout::kNextSection][0], Layout::kPicture)).height;
    case PhoneTutorialRow::Other:
      break;
  }
  // Rows that map to no content, in sections past the known ones, get 44.
  return kPhoneRowFallbackHeight;
}

// Only the last section has a header, titled from the next section's record; it is measured
// against the view's width.
double TutorialsViewController::heightForHeader(ui::TableView& table, int section) {
  if (section != numberOfSections(table) - 1) return 0;
  return Layout::headerHeight(Layout::text(m_data[Layout::kNextSection][0], Layout::kSectionTitle),
                              view().bounds().size.width);
}

std::unique_ptr<ui::View> TutorialsViewController::viewForHeader(ui::TableView& table, int section) {
  if (section != numberOfSections(table) - 1) return nullptr;
  return Layout::makeHeader(Layout::text(m_data[Layout::kNextSection][0], Layout::kSectionTitle),
                            view().bounds().size.width);
}

std::unique_ptr<ui::TableViewCell> TutorialsViewController::cellForRow(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = Layout::clearedCell(table, indexPath);
  const double W = view().bounds().size.width;
  // The cell's contents are sized from the same height that the table was given for this row.
  const double rowHeight = heightForRow(table, indexPath);
  switch (phoneTutorialRow(m_isPortrait, indexPath)) {
    case PhoneTutorialRow::TitleBanner:
      Layout::fillBannerCell(*cell, m_data[Layout::kTitleSection][0], rowHeight, W, 12, 20, true);
      break;
    case PhoneTutorialRow::NextBanner:
      // In landscape the next banner uses 10 and 18 instead of 12 and 20, and passes false for the
      // last argument.
      Layout::fillBannerCell(*cell, m_data[Layout::kNextSection][0], rowHeight, W, m_isPortrait ? 12 : 10,
                             m_isPortrait ? 20 : 18, m_isPortrait);
      break;
    case PhoneTutorialRow::Step:
      Layout::fillStepCell(*cell, m_data[Layout::kStepsSection][indexPath.row], rowHeight, table.bounds().size.width,
                           phoneStepTitleFont(m_isPortrait), phoneStepTextFont(m_isPortrait));
      break;
    case PhoneTutorialRow::BeforeAfter: {
      const TutorialRecord& record = beforeAfterRecord();
      // A full-cell button shows the normal picture, with the selected one as its other state. The
      // callback keeps a raw pointer to it, which the cell's content view owns.
      auto button = std::make_unique<CustomButton>(
          ui::Rect{0, 0, W, rowHeight},
          CustomButton::BackgroundImages{Layout::text(record, Layout::kPicture),
                                         Layout::text(record, Layout::kSelectedPicture)});
      CustomButton* flip = button.get();
      button->addTarget(this, [this, flip](ui::Control&) { onBeforeAfterButtonPressed(*flip); },
                        ui::kControlEventTouchUpInside);
      cell->contentView().addSubview(std::move(button));
      auto caption = Layout::makeLabel(Layout::text(record, Layout::kFirstTitle), ui::Font::boldSystemFont(kPhoneCaptionSize),
                                       {kPhoneCaptionX, kPhoneCaptionY}, W);
      caption->setTag(Layout::kCaptionTag);
      // A translucent black strip, 20 taller than the caption, sits behind it. Touches are
      // disabled on it so taps reach the button, and the caption is added after it so it draws on
      // top.
      auto strip = std::make_unique<ui::View>(ui::Rect{0, 0, W, caption->frame().size.height + kPhoneCaptionPad});
      strip->setBackgroundColor(ui::Color::black().withAlpha(Layout::kCaptionStripAlpha));
      strip->setUserInteractionEnabled(false);
      cell->contentView().addSubview(std::move(strip));
      cell->contentView().addSubview(std::move(caption));
      break;
    }
    case PhoneTutorialRow::Other:
      break;
  }
  return cell;
}
