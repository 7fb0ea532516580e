// The settings table's rows, their switches and values, and the screens its rows push.
#include "Retouch/Sources/Settings/AppSettingsViewController.h"

#include "Retouch/Sources/Controls/ColorPickerView.h"
#include "Retouch/Sources/Controls/SelectionColorPreset.h"
#include "Retouch/Sources/Settings/UserHintSettings.h"
#include "platform/Bundle.h"
#include "platform/Presets.h"
#include "platform/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

struct AppSettingsRowText {
  const char* title;
  // The presets key of the row's switch; none for the rows that push a screen.
  const char* switchKey;
};

// This is indexed by the Row enum, so its order must match it. Rows without a switch key are told
// apart by their row number in addRowContent.
constexpr AppSettingsRowText kAppSettingsRows[AppSettingsViewController::kRowCount] = {
    {"Landscape mode", "LandscapeMode"},
    {"Finger move hint", nullptr},
    {"Show tooltips", "Tooltips"},
    {"Always max resolution", "MaxResolution"},
    {"Retouch animation", "RetouchAnimation"},
    {"Hide toolbars on tap", "HideToolbarsOnTap"},
    {"Brush color", nullptr}};

constexpr const char* kAppSettingsTitle = "Settings";

// The English title serves as the lookup key for its translation.
std::string appSettingsText(const char* key) { return platform::Bundle::mainBundle().localizedString(key); }

std::unique_ptr<ui::Label> appSettingsRowLabel(const std::string& title) {
  auto label = std::make_unique<ui::Label>(AppSettingsViewController::kRowLabelFrame);
  label->setNumberOfLines(0);
  label->setFont(ui::Font::boldSystemFont(AppSettingsViewController::kRowLabelFontSize));
  label->setBackgroundColor(ui::Color::clear());
  label->setText(title);
  const ui::Rect& frame = AppSettingsViewController::kRowLabelFrame;
  // The label's height grows to fit its wrapped text but never drops below the frame's 40 points.
  // The 1e6 height leaves the measurement unbounded.
  const double height = std::max(frame.size.height, label->sizeThatFits({frame.size.width, 1e6}).height);
  label->setFrame({frame.origin, {frame.size.width, height}});
  return label;
}

// Every reload hands the cells in view to the reuse pool, so cells are taken back from it; a cell
// handed out again carries the views of the row it showed last.
void clearAppSettingsCell(ui::TableViewCell& cell) {
  // The switch left by the row this cell showed last is taken off here.
  cell.takeAccessoryView();
  cell.setAccessoryType(ui::TableViewCellAccessory::None);
  ui::View& content = cell.contentView();
  std::vector<ui::View*> added;
  // The views to drop are collected first because removing them would change the subview list
  // during the loop. The cell's own text label and image view stay.
  for (const auto& subview : content.subviews()) {
    if (subview.get() != &cell.textLabel() && subview.get() != &cell.imageView()) added.push_back(subview.get());
  }
  for (ui::View* view : added) view->removeFromSuperview();
}

}  // namespace

AppSettingsViewController::AppSettingsViewController(ui::TableViewStyle style, ui::ViewController* startupController)
    : m_style(style), m_startupController(startupController) {}

AppSettingsViewController::~AppSettingsViewController() {
  // A pending deselection captures this, so it must not run after destruction.
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

ui::TableView& AppSettingsViewController::tableView() { return static_cast<ui::TableView&>(view()); }

// tableView() casts view() to a table, which holds only because this sets one.
void AppSettingsViewController::loadView() { setView(std::make_unique<ui::TableView>(ui::Rect{}, m_style)); }

void AppSettingsViewController::viewDidLoad() {
  CustomViewController::viewDidLoad();
  // The rows are measured before the table gets its data source, so the first load already has
  // them.
  SetData();
  tableView().setDataSource(this);
  tableView().setTableDelegate(this);
}

// Every appearance reloads, so the hint text and the swatch re-read the presets after a pushed
// screen returns.
void AppSettingsViewController::viewWillAppear(bool) { ReloadTable(); }

void AppSettingsViewController::SetData() {
  // The rows are measured only once. A row's height is the label's bottom plus its top inset, so
  // the bottom margin equals the top: a one-line label gives 5 + 40 + 5 = 50.
  if (!m_tableElements.empty()) return;
  for (const AppSettingsRowText& row : kAppSettingsRows) {
    const std::string title = appSettingsText(row.title);
    m_tableElements.push_back({title, appSettingsRowLabel(title)->frame().maxY() + kRowLabelFrame.origin.y});
  }
}

void AppSettingsViewController::DismissController() {
  // Dismissing the navigation controller takes the whole stack away. Without one, this screen
  // dismisses itself.
  ui::ViewController& shown =
      navigationController() ? static_cast<ui::ViewController&>(*navigationController()) : *this;
  shown.dismissViewController(true);
}

void AppSettingsViewController::deselect(ui::TableView& table) {
  if (const std::optional<ui::IndexPath> selected = table.indexPathForSelectedRow())
    table.deselectRow(*selected, false);
}

void AppSettingsViewController::ReloadTable() {
  if (isViewLoaded()) tableView().reloadData();
}

// The count is 0 until SetData has run.
int AppSettingsViewController::numberOfRows(ui::TableView&, int) { return int(m_tableElements.size()); }

std::string AppSettingsViewController::titleForHeader(ui::TableView&, int) {
  return appSettingsText(kAppSettingsTitle);
}

double AppSettingsViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // at() throws for a row outside the measured elements.
  return m_tableElements.at(size_t(indexPath.row)).height;
}

std::unique_ptr<ui::TableViewCell> AppSettingsViewController::cellForRow(ui::TableView& table,
                                                                         const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("Cell");
  if (cell)
    clearAppSettingsCell(*cell);
  else
    cell = std::make_unique<ui::TableViewCell>("Cell");
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  addRowContent(*cell, indexPath.row);
  return cell;
}

void AppSettingsViewController::addRowContent(ui::TableViewCell& cell, int row) const {
  const TableElement& element = m_tableElements.at(size_t(row));
  auto rowView = std::make_unique<ui::View>(ui::Rect{0, 0, kRowWidth, element.height});
  rowView->setBackgroundColor(ui::Color::clear());
  rowView->addSubview(appSettingsRowLabel(element.title));
  cell.contentView().addSubview(std::move(rowView));
  // A switch key is checked first. The two rows without one are told apart by their number.
  if (const char* key = kAppSettingsRows[row].switchKey) {
    cell.setAccessoryView(makePresetSwitch(key));
  } else if (row == kFingerMoveHintRow) {
    cell.setAccessoryType(ui::TableViewCellAccessory::DisclosureIndicator);
    cell.contentView().addSubview(makeHintValueLabel(element.height));
  } else if (row == kBrushColorRow) {
    auto swatch = std::make_unique<ui::ImageView>(ui::Image::imageNamed("picker_frame.png"));
    // The swatch shows the stored brush colour as its background, read again each time the cell is
    // built.
    swatch->setBackgroundColor(SelectionColorPreset::colorFromValue(g_presets.value(SelectionColorPreset::kKey)));
    cell.setAccessoryView(std::move(swatch));
  }
}

std::unique_ptr<ui::Switch> AppSettingsViewController::makePresetSwitch(const char* key) {
  auto presetSwitch = std::make_unique<ui::Switch>();
  presetSwitch->setOn(g_presets.boolValue(key));
  // The lambda keeps only the key pointer, which points into kAppSettingsRows' string literals, so
  // it outlives the switch.
  presetSwitch->addTarget(
      nullptr,
      [key](ui::Control& sender) {
        g_presets.set(key, platform::PropertyList::boolean(static_cast<ui::Switch&>(sender).isOn()));
      },
      ui::kControlEventValueChanged);
  return presetSwitch;
}

std::unique_ptr<ui::View> AppSettingsViewController::makeHintValueLabel(double rowHeight) const {
  auto label = std::make_unique<ui::Label>(ui::Rect{kHintValueX, 0, kHintValueWidth, rowHeight});
  double fontSize = kRowLabelFontSize;
  label->setFont(ui::Font::boldSystemFont(fontSize));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setNumberOfLines(0);
  // The colour in which the chooser shows the stored choice.
  label->setTextColor(UserHintSettings::kCheckedTextColor);
  label->setBackgroundColor(ui::Color::clear());
  label->setText(UserHintSettings::choiceTitle(UserHintSettings::storedChoice()));
  // A long translation wraps; the font shrinks until the lines fit the row.
  while (label->sizeThatFits({kHintValueWidth, 1e6}).height > rowHeight && fontSize > kHintValueFontStep) {
    fontSize -= kHintValueFontStep;
    label->setFont(ui::Font::boldSystemFont(fontSize));
  }
  return label;
}

void AppSettingsViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  if (indexPath.row == kFingerMoveHintRow) {
    // The request is keyed by this and "deselect", which lets the destructor cancel it.
    platform::RunLoop::main().performAfterDelay({this, "deselect", {}}, kDeselectDelay,
                                                [this] { deselect(tableView()); });
    // The row stays highlighted for kDeselectDelay while the chooser slides in.
    pushHintChooser();
  } else if (indexPath.row == kBrushColorRow) {
    pushColorPicker();
  }
}

void AppSettingsViewController::pushHintChooser() {
  auto chooser = std::make_unique<UserHintSettings>(ui::TableViewStyle::Grouped);
  chooser->setTitle(UserHintSettings::kTitle);
  dressPushedScreen(*chooser);
  // Without a navigation controller, the chooser is simply dropped.
  if (ui::NavigationController* navigation = navigationController())
    navigation->pushViewController(std::move(chooser), true);
}

void AppSettingsViewController::pushColorPicker() {
  auto host = std::make_unique<CustomViewController>();
  host->setTitle(appSettingsText(kAppSettingsTitle));
  auto picker = std::make_unique<ColorPickerView>(view().frame());
  picker->setColor(SelectionColorPreset::colorFromValue(g_presets.value(SelectionColorPreset::kKey)));
  // As a SelectColorDelegate, this screen is the one UserHintSettings finds beneath it and
  // reloads.
  picker->setDelegate(this);
  // White like the table it came from, so that the swatch frame's white corners blend in.
  host->view().setBackgroundColor(ui::Color::white());
  host->view().addSubview(std::move(picker));
  dressPushedScreen(*host);
  if (ui::NavigationController* navigation = navigationController())
    navigation->pushViewController(std::move(host), true);
}

void AppSettingsViewController::dressPushedScreen(ui::ViewController& pushed) {
  pushed.navigationItem().titleView = ui::LentView::make(std::make_unique<ui::Label>());
  pushed.navigationItem().rightBarButtonItem =
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [this] { DismissController(); });
}
