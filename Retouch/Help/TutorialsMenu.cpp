// The older tutorials menu.
#include "Retouch/Help/TutorialsMenu.h"

#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/OlderTutorialLayout.h"
#include "Retouch/Help/TutorialsData.h"
#include "Retouch/Help/TutorialsViewController.h"
#include "Retouch/Help/TutorialsViewControllerIPad.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/AppAddresses.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

#include <cmath>

namespace {

using Layout = OlderTutorialLayout;

// Screens scaled above this value count as large-scale phones in barHeight.
constexpr double kMenuPhoneLargeScale = 2.9;
constexpr double kMenuBackX = 20;
constexpr double kMenuButtonsMargin = 54;
constexpr double kMenuLabelX = 30;
constexpr double kMenuLabelMargins = 108;
constexpr double kMenuTitleGap = 60;
constexpr double kMenuPortraitInset = 20;
constexpr double kMenuLandscapeInset = 10;
constexpr double kMenuSmallSize = 14;
constexpr double kMenuTitleSize = 18;
constexpr const char* kMenuFont = "Arial";
// Rows built. Only the rows whose tags fall within kActingRows respond in onAction.
constexpr int kMenuRowCount = 8;

struct TutorialsMenuRow {
  const char* picture;
  const char* selectedPicture;
  const char* top;
  const char* bottom;
};

// The three tutorials, repeated through the eight rows.
constexpr TutorialsMenuRow kTutorialsMenuRows[] = {
    {"element1", "element1_pressed", "Tutorial1", "Retouching Basics"},
    {"element2", "element2_pressed", "Tutorial2", "Removing unwantend content"},
    {"element3", "element3_pressed", "Tutorial3", "Working with local adjustments"},
};

// A missing image measures as zero, so its views lay out with no size instead of failing.
ui::Size tutorialsMenuSize(const ui::ImagePtr& image) { return image ? image->size() : ui::Size{}; }

std::unique_ptr<CustomLabel> tutorialsMenuLabel(const std::string& text, double size, double limit) {
  auto label = std::make_unique<CustomLabel>(text, kMenuFont, int(size), ui::Rect{0, 0, limit, 0}, float(limit));
  label->setTextColor(ui::Color::white());
  label->setTextAlignment(ui::TextAlignment::Left);
  return label;
}

// The red background shows wherever the picture is transparent or missing.
std::unique_ptr<ui::ImageView> tutorialsMenuPicture(const ui::ImagePtr& image) {
  auto view = std::make_unique<ui::ImageView>(image);
  view->setFrame({{0, 0}, tutorialsMenuSize(image)});
  view->setBackgroundColor(ui::Color::rgb(255, 0, 0));
  return view;
}

}  // namespace

// The rectangle is ignored.
TutorialsMenu::TutorialsMenu(const ui::Rect&) {}

void TutorialsMenu::viewDidLoad() {
  view().setBackgroundColor(ui::Color::white());
  const ui::Rect screen = Layout::getScreenSize();
  // Width equal to height counts as portrait.
  m_isPortrait = screen.size.width <= screen.size.height;
  createTable();
}

// iPads and ordinary phones both get kTabletBar; only phones scaled above 2.9 get
// kPhoneLargeScaleBar.
double TutorialsMenu::barHeight() {
  if (SysInfo::sharedInfo().getIsiPadDevice()) return kTabletBar;
  return Layout::screenScale() > kMenuPhoneLargeScale ? kPhoneLargeScaleBar : kTabletBar;
}

void TutorialsMenu::createTable() {
  m_imgElement1 = ui::Image::imageNamed(kRowPicture);
  m_imgBook = ui::Image::imageNamed(kReadPicture);
  m_imgPlay = ui::Image::imageNamed(kPlayPicture);
  m_imgSeparator = ui::Image::imageNamed(kSeparatorPicture);
  // Fills four parallel arrays with eight entries by cycling the three tutorials: row 3 uses entry
  // 0 and row 7 uses entry 1.
  for (int row = 0; row < kMenuRowCount; ++row) {
    const TutorialsMenuRow& tutorial = kTutorialsMenuRows[row % std::size(kTutorialsMenuRows)];
    m_tutorialsTable.push_back(ui::Image::imageNamed(tutorial.picture));
    m_tutorialsTableHigh.push_back(ui::Image::imageNamed(tutorial.selectedPicture));
    m_tutorialsTopText.emplace_back(tutorial.top);
    m_tutorialsBotText.emplace_back(tutorial.bottom);
  }

  const double B = barHeight();
  m_btnBack = static_cast<ui::Button*>(view().addSubview(Layout::makeBackButton(kMenuBackX, B, [this] { onActionBack(); })));
  m_tutorialTable = static_cast<ui::TableView*>(view().addSubview(Layout::makeTableBelowBar(view().bounds().size, B)));
  m_tutorialTable->setTableDelegate(this);
  m_tutorialTable->setDataSource(this);
}

// After reloading, visible acting rows show no selection highlight. markRow turns it back on for
// one row.
void TutorialsMenu::viewWillAppear(bool) {
  m_tutorialTable->reloadData();
  for (int row = 0; row < kActingRows; ++row)
    if (ui::TableViewCell* cell = m_tutorialTable->cellForRow({0, row}))
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// Records the new orientation before rotating, and reloads so every row is laid out again for it.
void TutorialsMenu::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
  m_isPortrait = !ui::isLandscape(orientation);
  m_tutorialTable->reloadData();
}

// Row height is the element1 picture's height. Only phones in landscape scale it by
// kPhoneLandscapeRowFactor, truncated to whole points.
int TutorialsMenu::getCellHeight() const {
  const int height = int(tutorialsMenuSize(m_imgElement1).height);
  if (m_isPortrait || SysInfo::sharedInfo().getIsiPadDevice()) return height;
  return int(height * kPhoneLandscapeRowFactor);
}

// Reused cells are cleared with removeAddedContent before this row's buttons, separator and labels
// are added.
std::unique_ptr<ui::TableViewCell> TutorialsMenu::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  const int row = indexPath.row;
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("SimpleTableItem");
  if (!cell) cell = std::make_unique<ui::TableViewCell>("SimpleTableItem");
  cell->setBackgroundColor(ui::Color::clear());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->removeAddedContent();
  cell->setBackgroundView(tutorialsMenuPicture(m_tutorialsTable[row]));
  cell->setSelectedBackgroundView(tutorialsMenuPicture(m_tutorialsTableHigh[row]));

  const double W = Layout::getScreenSize().size.width;
  const ui::Size book = tutorialsMenuSize(m_imgBook);
  // The buttons end at the screen's right edge. For example, W 320 and book 40 give x 226 and
  // width 94. Their heights stay zero until a layout method sets them.
  const double buttonsX = W - kMenuButtonsMargin - book.width, buttonsWidth = book.width + kMenuButtonsMargin;
  auto makeButton = [&](const ui::ImagePtr& image, int tag) {
    auto button = std::make_unique<ui::Button>(ui::Rect{buttonsX, 0, buttonsWidth, 0});
    button->setImage(image, ui::kControlStateNormal);
    button->setBackgroundColor(ui::Color::clear());
    // The tag carries the row plus a base; onAction subtracts the base again.
    button->setTag(tag);
    button->addTarget(this, [this](ui::Control& sender) { onAction(sender.tag()); }, ui::kControlEventTouchUpInside);
    return static_cast<ui::Button*>(cell->contentView().addSubview(std::move(button)));
  };
  ui::Button* read = makeButton(m_imgBook, row + kReadTagBase);
  ui::Button* play = makeButton(m_imgPlay, row + kPlayTagBase);
  auto separator = std::make_unique<ui::ImageView>(m_imgSeparator);
  separator->setFrame({W - tutorialsMenuSize(m_imgPlay).width - kMenuButtonsMargin, 0, 0, 0});
  ui::View* rightSeparator = cell->contentView().addSubview(std::move(separator));
  if (m_isPortrait) {
    layOutPortraitRow(*cell, *play, *read, *rightSeparator, row);
  } else {
    layOutLandscapeRow(*cell, *play, *read, *rightSeparator, row);
  }
  return cell;
}

// Play fills the upper half of the picture height P and read the lower half, with the separator
// centred on the line between them. Both labels are stacked and centred on element1's height: E
// 100, label heights 17 and 22 give top int(50 − 19.5) = 30.
void TutorialsMenu::layOutPortraitRow(ui::TableViewCell& cell, ui::Button& play, ui::Button& read, ui::View& separator,
                                      int row) {
  const double W = Layout::getScreenSize().size.width;
  const double P = tutorialsMenuSize(m_tutorialsTable[row]).height;
  play.setFrame({play.frame().origin.x, 0, play.frame().size.width, P / 2});
  play.setImageEdgeInsets({kMenuPortraitInset, 0, 0, 0});
  read.setFrame({read.frame().origin.x, P / 2, read.frame().size.width, P / 2});
  read.setImageEdgeInsets({0, 0, kMenuPortraitInset, 0});
  const ui::Size separatorSize = tutorialsMenuSize(m_imgSeparator);
  separator.setFrame({separator.frame().origin.x, P / 2 - separatorSize.height / 2, separatorSize.width, separatorSize.height});

  const double limit = W - tutorialsMenuSize(m_imgPlay).width - kMenuLabelMargins;
  auto small = tutorialsMenuLabel(m_tutorialsTopText[row], kMenuSmallSize, limit);
  auto title = tutorialsMenuLabel(m_tutorialsBotText[row], kMenuTitleSize, limit);
  const double E = tutorialsMenuSize(m_imgElement1).height;
  const double smallHeight = small->frame().size.height;
  const double top = int(E / 2 - (smallHeight + title->frame().size.height) / 2);
  small->setFrame({{kMenuLabelX, top}, small->frame().size});
  title->setFrame({{kMenuLabelX, top + smallHeight}, title->frame().size});
  cell.contentView().addSubview(std::move(small));
  cell.contentView().addSubview(std::move(title));
}

// On phones the row height h is scaled. int(h) / 2 is an integer division, so h 75.6 gives half 37
// while separatorHeight is 37.5.
void TutorialsMenu::layOutLandscapeRow(ui::TableViewCell& cell, ui::Button& play, ui::Button& read, ui::View& separator,
                                       int row) {
  const double W = Layout::getScreenSize().size.width;
  const double P = tutorialsMenuSize(m_tutorialsTable[row]).height;
  const double h = SysInfo::sharedInfo().getIsiPadDevice() ? P : kPhoneLandscapeRowFactor * P;
  const double half = int(h) / 2;
  play.setFrame({play.frame().origin.x, 0, play.frame().size.width, half});
  play.setImageEdgeInsets({kMenuLandscapeInset, 0, 0, 0});
  read.setFrame({read.frame().origin.x, half, read.frame().size.width, half});
  read.setImageEdgeInsets({0, 0, kMenuLandscapeInset, 0});
  const double separatorWidth = tutorialsMenuSize(m_imgSeparator).width, separatorHeight = int(h) * 0.5;
  separator.setFrame({separator.frame().origin.x, half - separatorHeight / 2, separatorWidth, separatorHeight});

  const double limit = W - tutorialsMenuSize(m_imgPlay).width - kMenuLabelMargins;
  auto small = tutorialsMenuLabel(m_tutorialsTopText[row], kMenuSmallSize, limit);
  // Row 0 measures the small label for every row, so that the titles line up.
  if (row == 0) m_widthTopLabel = int(small->frame().size.width);
  // The title's width limit shrinks by the small label's width, so both fit on one line.
  auto title = tutorialsMenuLabel(m_tutorialsBotText[row], kMenuTitleSize, limit - small->frame().size.width);
  title->setTextAlignment(ui::TextAlignment::Center);

  auto second = std::make_unique<ui::ImageView>(m_imgSeparator);
  // The inner separator's x comes from row 0's most recent landscape layout, not from this row's
  // label.
  second->setFrame({double(m_widthTopLabel) + kMenuButtonsMargin, half - separatorHeight / 2, separatorWidth, separatorHeight});
  cell.contentView().addSubview(std::move(second));

  const double T = m_widthTopLabel, S = separator.frame().origin.x;
  const ui::Size smallSize = small->frame().size, titleSize = title->frame().size;
  small->setFrame({{kMenuLabelX, double(int(half - smallSize.height / 2))}, smallSize});
  // Centres the title between T + 60 and the right separator's x, S. For example, T 80, S 250 and
  // title width 70 give 140 + (110 − 70) / 2 = 160.
  title->setFrame({{T + kMenuTitleGap + (S - (T + kMenuTitleGap) - titleSize.width) / 2,
                    double(int(half - titleSize.height / 2))},
                   titleSize});
  cell.contentView().addSubview(std::move(small));
  cell.contentView().addSubview(std::move(title));
}

// Clears the selection on all acting rows, enables the highlight on the chosen one, and selects it
// without scrolling.
void TutorialsMenu::markRow(int row) {
  for (int acting = 0; acting < kActingRows; ++acting) m_tutorialTable->deselectRow({0, acting}, false);
  if (ui::TableViewCell* cell = m_tutorialTable->cellForRow({0, row}))
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  m_tutorialTable->selectRow(ui::IndexPath{0, row}, false, ui::TableViewScrollPosition::None);
}

// A read tag yields the row index, which is used as the tutorial id. Tags outside both ranges are
// ignored.
void TutorialsMenu::onAction(int tag) {
  if (tag >= kReadTagBase && tag < kReadTagBase + kActingRows) {
    const int tutorialId = tag - kReadTagBase;
    markRow(tutorialId);
    openTutorial(tutorialId);
  } else if (tag >= kPlayTagBase && tag < kPlayTagBase + kActingRows) {
    // Every play button marks the second row, whichever was touched.
    markRow(1);
    ui::Application::openURL(platform::appAddress(platform::AppAddress::OtherProductStorePage));
  }
}

// Does nothing outside a navigation controller. Missing content is shown as an empty
// TutorialContent, and iPads get their own screen class.
void TutorialsMenu::openTutorial(int tutorialId) {
  ui::NavigationController* navigation = navigationController();
  if (!navigation) return;
  const TutorialsData data(tutorialId);
  const std::shared_ptr<const TutorialContent> content = data.getArray();
  const TutorialContent& array = content ? *content : TutorialContent{};
  std::unique_ptr<ui::ViewController> screen;
  if (SysInfo::sharedInfo().getIsiPadDevice()) {
    screen = std::make_unique<TutorialsViewControllerIPad>(array);
  } else {
    screen = std::make_unique<TutorialsViewController>(array);
  }
  ui::ViewController* pushed = screen.get();
  navigation->pushViewController(std::move(screen), true);
  // The screen has been moved into the navigation controller, so it is reached through the kept
  // pointer and told the current orientation to lay itself out.
  pushed->willRotateToInterfaceOrientation(Layout::currentOrientation(), kPushedRotationDuration);
}

// Back leaves through popAndTellStartScreen rather than a plain pop.
void TutorialsMenu::onActionBack() { popAndTellStartScreen(*this); }
