// The hint chooser's rows and the storing of a choice.
#include "Retouch/Sources/Settings/UserHintSettings.h"

#include "Retouch/Sources/Controls/SelectColorDelegate.h"
#include "platform/Presets.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr const char* kUserHintChoiceTitles[UserHintSettings::kChoiceCount] = {"Auto", "Top Left", "Top Right", "Off"};

}  // namespace

UserHintSettings::UserHintSettings(ui::TableViewStyle style) : m_style(style) {}

int UserHintSettings::storedChoice() { return g_presets.value(kPresetsKey).intValue(); }

std::string UserHintSettings::choiceTitle(int choice) {
  return kUserHintChoiceTitles[choice >= 0 && choice < kChoiceCount ? choice : kChoiceCount - 1];
}

ui::TableView& UserHintSettings::tableView() { return static_cast<ui::TableView&>(view()); }

void UserHintSettings::loadView() {
  auto table = std::make_unique<ui::TableView>(ui::Rect{}, m_style);
  table->setDataSource(this);
  table->setTableDelegate(this);
  setView(std::move(table));
}

int UserHintSettings::numberOfRows(ui::TableView&, int) { return kChoiceCount; }

std::string UserHintSettings::titleForHeader(ui::TableView&, int) { return kTitle; }

std::unique_ptr<ui::TableViewCell> UserHintSettings::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // Every reload hands the cells in view to the reuse pool: taking them back keeps it small.
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell("Cell");
  if (!cell) cell = std::make_unique<ui::TableViewCell>("Cell");
  const bool checked = storedChoice() == indexPath.row;
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setAccessoryType(checked ? ui::TableViewCellAccessory::Checkmark : ui::TableViewCellAccessory::None);
  ui::Label& label = cell->textLabel();
  label.setAdjustsFontSizeToFitWidth(true);
  label.setTextColor(checked ? kCheckedTextColor : ui::Color::black());
  label.setText(indexPath.row >= 0 && indexPath.row < kChoiceCount ? kUserHintChoiceTitles[indexPath.row] : "");
  return cell;
}

void UserHintSettings::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  g_presets.set(kPresetsKey, platform::PropertyList::integer(indexPath.row));
  // Only a screen that shows the stored settings has anything to refresh; pushed on its own or
  // over another screen, the choice is only stored.
  if (ui::NavigationController* navigation = navigationController()) {
    const std::vector<ui::ViewController*> stack = navigation->viewControllers();
    if (stack.size() >= 2) {
      if (auto* beneath = dynamic_cast<SelectColorDelegate*>(stack[stack.size() - 2])) beneath->ReloadTable();
    }
  }
  table.reloadData();
}
