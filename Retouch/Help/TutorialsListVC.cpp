// The list of the five tutorials that the start screen's help button opens; a row opens its article.
#include "Retouch/Help/TutorialsListVC.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeCategory.h"
#include "platform/ui/Image.h"
#include "platform/ui/LentView.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cstdio>

namespace {

struct TutorialsListRow {
  const char* titleKey;
  const char* backgroundImage;
  const char* descriptionKey;
  // The id passed to TutorialsData when the row is chosen, which is not the row's position. For
  // example, row 2 opens id 7.
  int tutorialId;
};

// The order of this table sets both the row order and the "Tutorial N" number that configureCell
// shows.
constexpr TutorialsListRow kTutorialsListRows[TutorialsListVC::kRowCount] = {
    {"Removing Unwanted Objects", "tut_bg_remove_objects.jpg",
     "Learn how to easily eliminate unwanted objects from photos.", 4},
    {"Removing Lines", "tut_bg_lines.jpg",
     "Read a guide on how to use our innovative Line Removal tool to get rid of linear objects from images at a "
     "glance.",
     5},
    {"Removing Small Objects Quickly", "tut_bg_small_objects.jpg",
     "Find out how to  erase a small object in just two simple steps.", 7},
    {"Removing Blemishes", "tut_bg_blemishes.jpg",
     "Discover a fast way to remove pimples, freckles, and other minor blemishes from photos.", 6},
    {"Using Clone Stamp", "tut_bg_clone.jpg",
     "Get instructions on how to use Clone Stamp to remove unwanted items as well as duplicate objects to create "
     "interesting effects.",
     8},
};

ui::Color tutorialsListBarTint() { return ui::Color::rgb(1, 40, 55); }
ui::Color tutorialsListBackground() { return ui::Color::rgb(204, 244, 232); }

}  // namespace

TutorialsListVC::TutorialsListVC(ArticleMaker articleMaker) : m_articleMaker(std::move(articleMaker)) {}

// Removes the text-size observer and cancels any pending deselect, so neither can call back into a
// destroyed controller. The main run loop is only queried when one exists.
TutorialsListVC::~TutorialsListVC() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

// Rows outside 0 to 4 fall back to row 0's id, so -1 or 5 both give 4.
int TutorialsListVC::tutorialIdForRow(int row) {
  return row >= 0 && row < kRowCount ? kTutorialsListRows[row].tutorialId : kTutorialsListRows[0].tutorialId;
}

// Titles and descriptions are localized once, at load, while background names are stored as they
// are. The table fills the view, resizes with it and draws no separators of its own.
void TutorialsListVC::viewDidLoad() {
  CustomViewController::viewDidLoad();
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  if (ui::NavigationController* navigation = navigationController()) {
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setBarTintColor(tutorialsListBarTint());
    bar.setTranslucent(false);
    bar.setTitleFont(style.font(kTitleFontSize));
    bar.setTitleColor(ui::Color::white());
    navigation->setTitle("");
  }
  installTitleView();
  addBackAndDoneBtn();
  view().setBackgroundColor(tutorialsListBackground());

  for (const TutorialsListRow& row : kTutorialsListRows) {
    tutTitlesArray.push_back(helpLocalized(row.titleKey));
    tutBgImgNameArray.push_back(row.backgroundImage);
    tutDescriptionsaArray.push_back(helpLocalized(row.descriptionKey));
  }

  const ui::Size size = view().bounds().size;
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, 0, size.width, size.height}, ui::TableViewStyle::Plain);
  table->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  table->setSeparatorColor(std::nullopt);
  table->setBounces(false);
  m_tutListTable = static_cast<ui::TableView*>(view().addSubview(std::move(table)));
  m_tutListTable->setTableDelegate(this);
  m_tutListTable->setDataSource(this);

  // A text-size change reloads the table, which re-runs heightForRow so rows grow or shrink with
  // the text.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kContentSizeCategoryDidChangeNotification, [this](const platform::Notification&) {
        m_tutListTable->reloadData();
      });
}

// The title is a button sized to fit its own text after the inset is applied, then lent to the
// navigation item.
void TutorialsListVC::installTitleView() {
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  auto title = std::make_unique<ui::Button>(ui::Rect{0, 0, 20, 10});
  title->setTitle(style.casedTitle("Tutorials"), ui::kControlStateNormal);
  title->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  title->titleLabel().setFont(style.font(kTitleFontSize));
  title->setTitleEdgeInsets({style.titleInset(), 0, 0, 0});
  title->setFrame({0, 0, title->sizeThatFits({}).width, title->sizeThatFits({}).height});
  navigationItem().titleView = ui::LentView::make(std::move(title));
}

// Adds only a Done button, which closes the whole help presentation.
void TutorialsListVC::addBackAndDoneBtn() {
  addDoneBtn(*this, [this] { DismissController(); });
}

void TutorialsListVC::DismissController() { dismissHelpPresentation(*this); }

// Cells of another class and out-of-range rows are left untouched. Row 0 becomes "Tutorial 1". The
// last row, 4, hides its separator line.
void TutorialsListVC::configureCell(ui::TableViewCell& cell, const ui::IndexPath& indexPath) const {
  auto* item = dynamic_cast<CustomListItemCell*>(&cell);
  if (!item || indexPath.row < 0 || indexPath.row >= kRowCount) return;
  const size_t row = static_cast<size_t>(indexPath.row);
  item->bgImageView().setImage(ui::Image::imageNamed(tutBgImgNameArray[row]));
  char number[16];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(row + 1));
  item->tutNumberLabel().setText(helpLocalized("Tutorial") + " " + number);
  item->descriptionLabel().setText(tutDescriptionsaArray[row]);
  item->tutTitleLabel().setText(utf8ChangeCase(tutTitlesArray[row], false));
  item->separatorLine().setHidden(indexPath.row == kRowCount - 1);
  item->setNeedsLayout();
}

// A measuring cell that is never shown. It is taken from the table's reuse queue when a matching
// cell is there, otherwise created, and then kept for the controller's life.
CustomListItemCell& TutorialsListVC::prototypeCell() {
  if (!m_prototypeCell) {
    std::unique_ptr<ui::TableViewCell> reused = m_tutListTable->dequeueReusableCell(CustomListItemCell::kReuseIdentifier);
    if (dynamic_cast<CustomListItemCell*>(reused.get()))
      m_prototypeCell.reset(static_cast<CustomListItemCell*>(reused.release()));
    else
      m_prototypeCell = std::make_unique<CustomListItemCell>();
  }
  return *m_prototypeCell;
}

int TutorialsListVC::numberOfRows(ui::TableView&, int) { return kRowCount; }

std::unique_ptr<ui::TableViewCell> TutorialsListVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(CustomListItemCell::kReuseIdentifier);
  if (!cell) cell = std::make_unique<CustomListItemCell>();
  configureCell(*cell, indexPath);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  return cell;
}

// Configures the measuring cell at the table's width so wrapped labels report their real height.
// The result is at least a third of the view's longer side.
double TutorialsListVC::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  CustomListItemCell& cell = prototypeCell();
  configureCell(cell, indexPath);
  cell.setBounds({0, 0, table.bounds().size.width, cell.bounds().size.height});
  cell.layoutIfNeeded();
  const double fitted = cell.compressedFittingHeight();
  const ui::Size size = view().bounds().size;
  // A third of the longer side, in single precision as the rows always measured it.
  const double minimum = static_cast<float>(std::max(size.width, size.height) / 3);
  // For a 375×667 view the minimum is 222.33. A fitted height of 180 gives 222.33, while a fitted
  // height of 250 gives 251.
  return fitted < minimum ? minimum : fitted + 1;
}

void TutorialsListVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // The deselect is scheduled first, so even ignored sections and builds without a maker lose
  // their selection after kDeselectDelay.
  platform::RunLoop::main().performAfterDelay({this, "deselect", {}}, kDeselectDelay, [this] { deselect(); });
  if (indexPath.section != 0) return;
  const int tutorialId = tutorialIdForRow(indexPath.row);
  if (!m_articleMaker) {
    ALGOTEST_LOG_ERROR("Tutorial %d was chosen, but this build has no article screen", tutorialId);
    return;
  }
  // The content outlives its maker: the article keeps its own reference.
  std::unique_ptr<ui::ViewController> article = m_articleMaker(TutorialsData(tutorialId).getArray());
  if (!article) return;
  // The Done button checks the list's lifetime token, so a tap after the list is destroyed does
  // nothing.
  article->navigationItem().rightBarButtonItem = std::make_shared<ui::BarButtonItem>(
      ui::BarButtonSystemItem::Done, [this, alive = lifetime()] {
        if (!alive.expired()) DismissController();
      });
  // Outside a navigation controller the article is dropped unshown.
  if (ui::NavigationController* navigation = navigationController()) navigation->pushViewController(std::move(article), true);
}

void TutorialsListVC::deselect() {
  if (const std::optional<ui::IndexPath> selected = m_tutListTable->indexPathForSelectedRow())
    m_tutListTable->deselectRow(*selected, false);
}
