// The tablet's history panel: its backdrop, title, list, current-state dot, and choosing a state.
#include "Retouch/Sources/Controls/HistoryViewIPad.h"

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/CustomHistoryTableView.h"
#include "Retouch/Sources/Controls/DarkBlurBackdrop.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// This is every row's height, and it also places the filled dot at a row's middle.
constexpr double KHistoryIPadCellHeight = 100;
constexpr double KHistoryIPadTitleFontSize = 19;
constexpr double KHistoryIPadApplyFontSize = 16;

// When the named font cannot be loaded, the system font of the same size is used.
ui::Font historyIPadFont(const char* name, double size) {
  return ui::Font::fontWithName(name, size).value_or(ui::Font::systemFont(size));
}

}  // namespace

HistoryViewIPad::HistoryViewIPad(const ui::Rect& frame, const ui::Rect& backgroundFrame, std::vector<HistoryItemRecord> items)
    : SideMenuView(backgroundFrame, KNotificationName), m_tableData(std::move(items)) {
  // createTable reads bounds after this, so the title, list and Apply strip take backgroundFrame's
  // size.
  setFrame(backgroundFrame);
  // Laid out for the taller frame, the backdrop reaches below the panel, behind the bottom menu.
  std::unique_ptr<ui::View> backdrop = makeDarkBlurBackdropView({0, 0, frame.size.width, frame.size.height});
  backdrop->setAutoresizingMask(ui::kAutoresizingFlexibleHeight);
  addSubview(std::move(backdrop));
  // createTable runs after the backdrop is added, so the title, list and button sit above it.
  createTable();
}

HistoryViewIPad::HistoryViewIPad(const ui::Rect& frame) : SideMenuView(frame, KNotificationName) {
  setFrame(frame);
  setBackgroundColor(ui::Color::rgb(0, 0, 255));
  createTable();
}

// The table goes first: it would otherwise ask this panel, half destroyed, about its rows.
HistoryViewIPad::~HistoryViewIPad() {
  // Both constructors run createTable, so the table pointer is set when this runs.
  m_historyTable->setTableDelegate(nullptr);
  m_historyTable->setDataSource(nullptr);
}

double HistoryViewIPad::getCellHeight() { return KHistoryIPadCellHeight; }

// The four images load first, because the dot's frame here and every row's time line read their
// sizes. From top to bottom come the title strip, then the list, then the Apply strip.
void HistoryViewIPad::createTable() {
  m_imgEmptyDot = ui::Image::imageNamed("img_timeline_empty_dot");
  m_imgDot = ui::Image::imageNamed("img_timeline_dot");
  m_imgTimlineEnd = ui::Image::imageNamed("img_timeline_ending");
  m_imgApply = ui::Image::imageNamed("img_history_apply");
  const double width = bounds().size.width, height = bounds().size.height;

  auto title = std::make_unique<ui::Label>(ui::Rect{15, 0, width - 30, KTitleHeight});
  title->setText(KTitle);
  title->setTextColor(ui::Color::white());
  title->setFont(historyIPadFont("Roboto-Light", KHistoryIPadTitleFontSize));
  title->setTextAlignment(ui::TextAlignment::Left);
  title->setBackgroundColor(ui::Color::clear());
  addSubview(std::move(title));

  // In a panel 600 points tall, the list starts at y 75 and is 600 - 75 - 50 = 475 points high.
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, KTitleHeight, width, height - KTitleHeight - KApplyHeight});
  table->setBackgroundColor(ui::Color::clear());
  table->setSeparatorColor(ui::Color::clear());
  table->setShowsVerticalScrollIndicator(false);
  m_historyTable = static_cast<ui::TableView*>(addSubview(std::move(table)));

  // If the dot image is missing, the size stays zero and nothing is read through a null pointer.
  const ui::Size dot = m_imgDot ? m_imgDot->size() : ui::Size{};
  auto viewDot = std::make_unique<ui::ImageView>(m_imgDot);
  // x centres the dot on the time line, KTimeLineInset in from the table's right edge. y centres
  // it in row 0: a 15-point dot gets top 50 - 7.5 = 42.5.
  viewDot->setFrame({m_historyTable->bounds().size.width - KTimeLineInset - dot.width / 2,
                     getCellHeight() / 2 - dot.height / 2, dot.width, dot.height});
  // The dot is added to the table, not to the panel, so it scrolls with the rows; willDisplayCell
  // raises it above each new cell.
  m_viewDot = static_cast<ui::ImageView*>(m_historyTable->addSubview(std::move(viewDot)));
  // Delegate and data source are set only once m_viewDot exists, since willDisplayCell reads it.
  m_historyTable->setTableDelegate(this);
  m_historyTable->setDataSource(this);

  auto apply = std::make_unique<ui::Button>(ui::Rect{0, height - KApplyHeight, width, KApplyHeight});
  apply->setTitle("Apply", ui::kControlStateNormal);
  apply->titleLabel().setFont(historyIPadFont("Arial", KHistoryIPadApplyFontSize));
  apply->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  apply->setImage(m_imgApply, ui::kControlStateNormal);
  apply->setImage(m_imgApply, ui::kControlStateHighlighted);
  apply->setImageEdgeInsets({0, 100, 0, 0});
  apply->setTitleEdgeInsets({0, 0, 0, 50});
  apply->setBackgroundColor(ui::Color::clear());
  apply->setAutoresizingMask(ui::kAutoresizingFlexibleTopMargin);
  // onActionBack acts only when the sender is m_applyButton.
  apply->addTarget(this, [this](ui::Control& sender) { onActionBack(sender); }, ui::kControlEventTouchUpInside);
  apply->setHidden(true);
  m_applyButton = static_cast<ui::Button*>(addSubview(std::move(apply)));
}

// There is one row per state plus the end row: 3 states give 4 rows, and no states give the end
// row alone.
int HistoryViewIPad::numberOfRows(ui::TableView&, int) { return int(m_tableData.size()) + 1; }

double HistoryViewIPad::heightForRow(ui::TableView&, const ui::IndexPath&) { return getCellHeight(); }

double HistoryViewIPad::dotTopForRow(int row) const {
  const double dotHeight = m_imgDot ? m_imgDot->size().height : 0;
  // These are content coordinates of the table. Row 3 with a 15-point dot gives 300 + 50 - 7.5 =
  // 342.5.
  return (row == -1 ? 0 : row) * getCellHeight() + getCellHeight() / 2 - dotHeight / 2;
}

void HistoryViewIPad::setCurrentCell(int row) {
  const ui::Size dot = m_imgDot ? m_imgDot->size() : ui::Size{};
  // Only the top changes: x is kept and the size comes from the image, with no animation.
  m_viewDot->setFrame({m_viewDot->frame().minX(), dotTopForRow(row), dot.width, dot.height});
}

void HistoryViewIPad::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // The end row closes the time line; it holds no state.
  if (indexPath.row == int(m_tableData.size())) return;
  // x and size come from the dot's current frame, and only its top moves, over KDotMoveDuration.
  const ui::Rect target{m_viewDot->frame().minX(), dotTopForRow(indexPath.row), m_viewDot->frame().size.width,
                        m_viewDot->frame().size.height};
  ui::View* dot = m_viewDot;
  animateCounted(KDotMoveDuration, 0, 0, [dot, target] { dot->setFrame(target); });
  // The revert is asked for at once, while the dot is still moving. With no installed root menu,
  // only the dot moves.
  if (RootMenu* rootMenu = RootMenu::installedRootMenu()) rootMenu->revertToHistoryItemFromPanel(indexPath.row);
}

void HistoryViewIPad::onActionBack(const ui::Control& sender) {
  // Taps from any other control are ignored.
  if (&sender != m_applyButton) return;
  // The target centre, one panel width to the right, is fixed before the animation starts.
  const ui::Point moved{center().x + bounds().size.width, center().y};
  animateCounted(KApplySlideDuration, 0, 0, [this, moved] { setCenter(moved); });
}

ui::ImagePtr HistoryViewIPad::squareImageFromImage(const ui::Image* image, double edge) {
  // Both panels crop thumbnails with the same cut.
  return CustomHistoryTableView::squareImageFromImage(image, edge);
}
