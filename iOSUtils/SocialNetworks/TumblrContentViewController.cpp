// The blog chooser's table and its way back to the panel.
#include "iOSUtils/SocialNetworks/TumblrContentViewController.h"

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <string>

// The names are moved in; the chooser keeps them unchanged, and its rows index into them.
TumblrContentViewController::TumblrContentViewController(std::vector<std::string> blogNames,
                                                         TumblrBlogsDelegate* delegate)
    : m_usersBlogsArray(std::move(blogNames)), m_delegate(delegate) {}

double TumblrContentViewController::sheetWidth() {
  // Read from the device profile on each call, so the background and the table in viewDidLoad both
  // get the same width.
  return SysInfo::sharedInfo().deviceProfile().isPad() ? kPadWidth : kPhoneWidth;
}

void TumblrContentViewController::viewDidLoad() {
  setTitle("Blogs");
  // This item takes the place of the system back button, which is hidden below, so every way back
  // passes through backButtonClicked and tells the delegate before the pop.
  navigationItem().leftBarButtonItem = std::make_shared<ui::BarButtonItem>("Back", [this] { backButtonClicked(); });
  navigationItem().hidesBackButton = true;

  // The background is sized to the sheet rather than to view(), whose size is not final at this
  // point.
  auto background = std::make_unique<ui::View>(ui::Rect{0, 0, sheetWidth(), kSheetHeight});
  background->setBackgroundColor(ui::Color::rgb(223, 225, 229));
  // The view is not yet at its size here: the table takes the sheet's.
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, 0, sheetWidth(), kSheetHeight + 20});
  table->setSeparatorColor(ui::Color::rgb(231, 233, 236));
  table->setBackgroundColor(ui::Color::clear());
  // The table follows the background's size from here on.
  table->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  // The sheet's bar is translucent: the rows start below it, and scroll under it.
  table->setContentInset({ui::NavigationBar::kHeight, 0, 0, 0});
  // The starting offset equals the top inset, so at load the first row sits just below the bar
  // instead of under it.
  table->setContentOffset({0, -ui::NavigationBar::kHeight});
  // addSubview returns the view it was given, now owned by the background; m_blogsTableView is
  // only a pointer into that tree.
  m_blogsTableView = static_cast<ui::TableView*>(background->addSubview(std::move(table)));
  // The controller serves as both delegate and data source through its private bases.
  m_blogsTableView->setTableDelegate(this);
  m_blogsTableView->setDataSource(this);
  view().addSubview(std::move(background));
}

// Each section reports every blog, and the table asks for no other row count.
int TumblrContentViewController::numberOfRows(ui::TableView&, int /*section*/) {
  return static_cast<int>(m_usersBlogsArray.size());
}

std::unique_ptr<ui::TableViewCell> TumblrContentViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
  // The identifier is unique to its row and section, so a dequeued cell already shows this row's
  // name and is never relabelled for another row.
  const std::string identifier = "row" + std::to_string(indexPath.row) + "section" + std::to_string(indexPath.section);
  if (auto cell = table.dequeueReusableCell(identifier)) return cell;
  auto cell = std::make_unique<ui::TableViewCell>(identifier);
  // The row is always in range, because numberOfRows reports exactly this many names.
  cell->textLabel().setText(m_usersBlogsArray[static_cast<size_t>(indexPath.row)]);
  cell->textLabel().setTextColor(ui::Color::rgb(64, 64, 64));
  cell->textLabel().setFont(ui::Font::systemFont(14));
  // Row cells use a 0.9 alpha background over the background view's color.
  cell->setBackgroundColor(ui::Color::rgb(219, 222, 226, 0.9));
  return cell;
}

void TumblrContentViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  if (m_delegate) {
    // The delegate learns the chosen index before its table scrolls back, and both happen before
    // the pop; without a delegate the chooser still pops.
    m_delegate->tumblrSetBlog(indexPath.row);
    m_delegate->tumblrScrollTableContentToTop();
  }
  // Outside a navigation stack the chooser stays where it is.
  if (ui::NavigationController* navigation = navigationController()) navigation->popViewController(true);
}

void TumblrContentViewController::backButtonClicked() {
  // Does the same as selecting a row, except that no blog is chosen.
  if (m_delegate) m_delegate->tumblrScrollTableContentToTop();
  if (ui::NavigationController* navigation = navigationController()) navigation->popViewController(true);
}
