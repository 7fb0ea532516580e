/*
 * Base for the help pages drawn as a table. On load it lets the subclass fill its content through
 * setData, then makes itself the table's data source and delegate, so the first reload already
 * sees that content. The table is loaded again whenever the text size changes or the width changes
 * before layout. The back button titled "Info" and a Done button that dismisses the presented
 * stack are added to the bar.
 */
#include "Retouch/Help/HelpArticleTable.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ContentSizeCategory.h"
#include "platform/ui/Label.h"

#include <limits>

HelpArticleTable::HelpArticleTable(ui::TableViewStyle style) : m_style(style) {}

// Removed here because the text-size observer's lambda captures this.
HelpArticleTable::~HelpArticleTable() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// The cast holds because loadView installs a TableView as the view.
ui::TableView& HelpArticleTable::tableView() { return static_cast<ui::TableView&>(view()); }

void HelpArticleTable::loadView() { setView(std::make_unique<ui::TableView>(ui::Rect{}, m_style)); }

void HelpArticleTable::viewDidLoad() {
  CustomViewController::viewDidLoad();
  setData();
  ui::TableView& table = tableView();
  // The cells draw their own separators.
  table.setSeparatorColor(std::nullopt);
  table.setBackgroundColor(ui::Color::rgb(244, 244, 244));
  table.setDataSource(this);
  table.setTableDelegate(this);
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ui::kContentSizeCategoryDidChangeNotification, [this](const platform::Notification&) { tableView().reloadData(); });
  addBackAndDoneBtn(*this, "Info", [this] { DismissController(); });
  table.reloadData();
}

void HelpArticleTable::viewWillLayoutSubviews() {
  CustomViewController::viewWillLayoutSubviews();
  // The table measures its rows when it loads them, and a row's height depends on the width:
  // before the table lays its rows out at a new width, they are loaded again.
  const double width = tableView().bounds().size.width;
  // m_measuredWidth starts at -1, so the first layout always reloads. A change from 320 to 568
  // reloads again; a layout at the same width does not.
  if (width == m_measuredWidth) return;
  m_measuredWidth = width;
  tableView().reloadData();
}

void HelpArticleTable::DismissController() { dismissHelpPresentation(*this); }

double HelpArticleTable::heightForFooter(ui::TableView&, int) { return std::numeric_limits<double>::min(); }

std::unique_ptr<ui::View> HelpArticleTable::makeSectionHeader(const std::string& title) {
  const double width = view().bounds().size.width;
  auto header = std::make_unique<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::clear());
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  // The label's top is int(58 / 2.5) = int(23.2) = 23, its height is 29, and it spans from 20
  // points to the header's right edge.
  auto label = std::make_unique<ui::Label>(ui::Rect{kHeaderLeft, static_cast<double>(static_cast<int>(kHeaderHeight / 2.5)),
                                                    width - kHeaderLeft, kHeaderHeight / 2});
  // Cased by the language style whatever the localised strings hold.
  label->setText(style.look.titleCase(title));
  label->setFont(style.font(kHeaderFontSize));
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setTextColor(ui::Color::rgb(162, 161, 161));
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  label->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleRightMargin);
  header->addSubview(std::move(label));
  return header;
}
