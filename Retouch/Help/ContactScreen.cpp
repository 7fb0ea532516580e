// The contact screen's row and its support mail.
#include "Retouch/Help/ContactScreen.h"

#include "Retouch/Help/SettingsAndHelpMail.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"

StillHaveQuestionsViewController::~StillHaveQuestionsViewController() {
  // This cancels the pending delayed deselect that captures this, so it cannot run after
  // destruction. It is skipped when no main run loop exists.
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

// The cast holds because loadView() always installs a TableView as the view.
ui::TableView& StillHaveQuestionsViewController::tableView() { return static_cast<ui::TableView&>(view()); }

void StillHaveQuestionsViewController::loadView() { setView(std::make_unique<ui::TableView>(ui::Rect{}, m_style)); }

void StillHaveQuestionsViewController::viewDidLoad() {
  CustomViewController::viewDidLoad();
  // The data source and delegate are set after the base class's viewDidLoad, on the table made in
  // loadView().
  tableView().setDataSource(this);
  tableView().setTableDelegate(this);
}

std::unique_ptr<ui::TableViewCell> StillHaveQuestionsViewController::cellForRow(ui::TableView&, const ui::IndexPath&) {
  auto cell = std::make_unique<ui::TableViewCell>(kCellIdentifier);
  cell->setAccessoryType(ui::TableViewCellAccessory::DisclosureIndicator);
  cell->textLabel().setText(kRowText);
  // The row is bold only when the language marker equals the constant's value; every other
  // language keeps the default font.
  if (platform::languageMarker() == kBoldRowLanguage) cell->textLabel().setFont(ui::Font::boldSystemFont(kBoldRowFontSize));
  return cell;
}

void StillHaveQuestionsViewController::didSelectRow(ui::TableView&, const ui::IndexPath&) {
  // The mail opens at once, while the row stays highlighted for a second before the request keyed
  // on this and "deselect" clears it.
  platform::RunLoop::main().performAfterDelay({this, "deselect", {}}, kDeselectDelay, [this] { deselect(); });
  ContactDevelopers();
}

void StillHaveQuestionsViewController::deselect() {
  // The view may be unloaded by the time the delayed call runs, and reading tableView() would then
  // load it again.
  if (!isViewLoaded()) return;
  if (const std::optional<ui::IndexPath> selected = tableView().indexPathForSelectedRow())
    tableView().deselectRow(*selected, false);
}

void StillHaveQuestionsViewController::ContactDevelopers() {
  SettingsAndHelpMail::compose(*this, SettingsAndHelpMail::contactSubject(),
                               SettingsAndHelpMail::contactBody(SettingsAndHelpMail::Device::current()), false);
}
