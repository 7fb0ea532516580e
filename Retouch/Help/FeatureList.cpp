// An older what's-new page: a table of new features, each opening a page of its own.
#include "Retouch/Help/FeatureList.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "platform/Bundle.h"
#include "platform/RunLoop.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/LentView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <set>

namespace {

// Fixed frames in points. The wrapped title frame starts 8 points further right and is 10 points
// narrower, to make room for more lines.
const ui::Rect kFeatureIconFrame{10, 10, 69, 69};
const ui::Rect kFeatureTitleFrame{87, 10, 200, 69};
const ui::Rect kFeatureWrappedTitleFrame{95, 10, 190, 69};
const ui::Rect kFeatureDescriptionFrame{15, 100, 290, 200};
// A height large enough that measuring the description never cuts it short.
constexpr double kFeatureMeasureLimit = 10000;

// The languages whose words make the title wrap.
bool featureTitleWraps(const std::string& marker) {
  // "RU" is left out here because viewDidLoad handles it first, with its own line count and font
  // size.
  static const std::set<std::string> kLongWordLanguages{"FR", "IT", "DU", "DE", "ES", "PR"};
  return kLongWordLanguages.count(marker) > 0;
}

}  // namespace

void FeatureDescriptionController::viewDidLoad() {
  ui::View& root = view();
  root.setBackgroundColor(ui::Color::white());

  // operator[] on the page's own copy of the record reads a missing key as an empty string and
  // adds that key to the copy.
  auto icon = std::make_unique<ui::ImageView>(ui::Image::imageNamed(m_featureData["ImageName"]));
  icon->setFrame(kFeatureIconFrame);
  m_icon = icon.get();
  root.addSubview(std::move(icon));

  auto title = std::make_unique<ui::Label>(kFeatureTitleFrame);
  title->setText(m_featureData["Title"]);
  title->setFont(ui::Font::boldSystemFont(kTitleFontSize));
  title->setAdjustsFontSizeToFitWidth(true);
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setNumberOfLines(1);
  m_title = title.get();
  root.addSubview(std::move(title));

  auto description = std::make_unique<ui::Label>(kFeatureDescriptionFrame);
  description->setText(m_featureData["LongDescription"]);
  description->setTextColor(ui::Color::rgb(51, 51, 51));
  description->setTextAlignment(ui::TextAlignment::Left);
  description->setNumberOfLines(0);
  description->setLineBreakMode(ui::LineBreakMode::WordWrap);
  m_description = description.get();
  root.addSubview(std::move(description));

  const std::string marker = platform::languageMarker();
  double descriptionSize = kDescriptionFontSize;
  // "RU" gets a two-line title and a 13-point description. The long-word languages get a
  // three-line title and keep the 14-point description. Every other language keeps the centred
  // one-line title.
  if (marker == "RU") {
    m_title->setNumberOfLines(2);
    m_title->setTextAlignment(ui::TextAlignment::Left);
    m_title->setFrame(kFeatureWrappedTitleFrame);
    descriptionSize = kRussianDescriptionFontSize;
  } else if (featureTitleWraps(marker)) {
    m_title->setNumberOfLines(3);
    m_title->setTextAlignment(ui::TextAlignment::Left);
    m_title->setFrame(kFeatureWrappedTitleFrame);
  }
  m_description->setFont(ui::Font::systemFont(descriptionSize));
  // The description is measured at the fixed 290-point width with an effectively unlimited height.
  // The frame then keeps its origin (15, 100) and takes the measured size, so it can end up
  // narrower than 290.
  const ui::Size text = m_description->sizeThatFits({kFeatureDescriptionFrame.size.width, kFeatureMeasureLimit});
  m_description->setFrame({kFeatureDescriptionFrame.minX(), kFeatureDescriptionFrame.minY(), text.width, text.height});
}

// The single record leaves both descriptions empty, so its page would show only the icon and the
// title.
WhatsNewViewController::WhatsNewViewController(ui::TableViewStyle style) : StaticRowsHelpTable(style) {
  m_recordsArray.push_back({{"ImageName", "performance.png"},
                            {"Title", helpLocalized("Minor bug fixes and enhancements")},
                            {"ShortDescription", ""},
                            {"LongDescription", ""}});
}

WhatsNewViewController::~WhatsNewViewController() {
  // This cancels the delayed deselect queued with this as its target, so its lambda, which
  // captures this, cannot run after destruction.
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

void WhatsNewViewController::viewDidLoad() {
  StaticRowsHelpTable::viewDidLoad();
  tableView().setScrollEnabled(false);
  tableView().setUserInteractionEnabled(false);
}

void WhatsNewViewController::SetData() {
  // The cells carry the feature in their own views; a row needs no view of its own.
  for (size_t i = 0; i < m_recordsArray.size(); ++i)
    addRow(0, [] { return std::make_unique<ui::View>(ui::Rect{0, 0, 0, kRowHeight}); });
}

std::unique_ptr<ui::TableViewCell> WhatsNewViewController::makeCell(const ui::IndexPath& indexPath) {
  auto cell = StaticRowsHelpTable::makeCell(indexPath);
  // at() throws when the row lies past the records or when a key is missing from the record.
  const FeatureRecord& record = m_recordsArray.at(indexPath.row);
  cell->imageView().setImage(ui::Image::imageNamed(record.at("ImageName")));
  cell->textLabel().setText(record.at("Title"));
  cell->textLabel().setFont(helpFont(kTitleFont, kTitleFontSize));
  cell->textLabel().setNumberOfLines(2);
  return cell;
}

void WhatsNewViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // The page gets its own copy of the record. Its title view is an empty label, and its Done
  // button dismisses the presentation through this list.
  auto page = std::make_unique<FeatureDescriptionController>(m_recordsArray.at(indexPath.row));
  page->navigationItem().titleView = ui::LentView::make(std::make_unique<ui::Label>());
  page->navigationItem().rightBarButtonItem =
      std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [this] { DismissController(); });
  if (ui::NavigationController* navigation = navigationController()) navigation->pushViewController(std::move(page), true);
  ui::TableView* selected = &table;
  // The deselect runs one second later, keyed by this so that the destructor can cancel it. It
  // captures the table's address.
  platform::RunLoop::main().performAfterDelay({this, "deselect", {}}, kDeselectDelay, [this, selected] { deselect(*selected); });
}

void WhatsNewViewController::deselect(ui::TableView& table) {
  // Deselects without animation, and only when a row is still selected at that moment.
  if (const std::optional<ui::IndexPath> selected = table.indexPathForSelectedRow()) table.deselectRow(*selected, false);
}

void WhatsNewViewController::DismissController() { dismissHelpPresentation(*this); }
