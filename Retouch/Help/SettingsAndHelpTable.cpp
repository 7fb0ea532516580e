// The "Info" table of the help screens.
#include "Retouch/Help/SettingsAndHelpTable.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/SettingsAndHelpMail.h"
#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/AppAddresses.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/ui/ActivitySheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeCategory.h"
#include "platform/ui/LentView.h"
#include "platform/ui/NavigationController.h"

#include <cmath>

namespace {

// A row's title key, translated in viewDidLoad, and the name of its icon image.
struct InfoRowContent {
  const char* title;
  const char* icon;
};

// The order must match the Row enum: flatIndex produces indexes into this table, and didSelectRow
// switches on the same numbers.
constexpr InfoRowContent kInfoRows[InfoViewController::kRowCount] = {
    {"About the App", "info_about"},
    {"What's New", "info_whats_new"},
    {"About Retouching", "info_about_retouching"},
    {"App Tools", "info_app_tools"},
    {"Suggest a Feature", "info_suggeste_a_feature"},
    {"Report a Problem", "info_report_a_problem"},
    {"Rate & Review", "info_rate_and_review"},
    {"Recommend the App", "info_recommend_the_app"},
    {"More Apps", "info_more_apps"},
};
constexpr const char* kInfoSectionTitles[] = {"About Mendora", "App Overview", "Support and Feedback"};
// The counts add up to kRowCount (9); the offsets 2 and 4 in flatIndex are the running sums of the
// first two counts.
constexpr int kInfoRowsInSection[] = {2, 2, 5};
// Screens with a scale above this get the taller minimum row height.
constexpr double kInfoTallScreenScale = 2.9;

// Fills the "%@" marks in order. Each search resumes after the text just inserted, so a "%@"
// inside an argument is never replaced. Extra arguments are ignored and extra marks are left as
// they are.
std::string infoWithArguments(std::string format, const std::vector<std::string>& arguments) {
  size_t from = 0;
  for (const std::string& argument : arguments) {
    const size_t mark = format.find("%@", from);
    if (mark == std::string::npos) break;
    format.replace(mark, 2, argument);
    from = mark + argument.size();
  }
  return format;
}

}  // namespace

// Built on first call; the returned reference stays valid for the program's life.
const std::vector<std::string>& InfoViewController::excludedActivityTypes() {
  static const std::vector<std::string> types = {
      ui::kActivityTypeAirDrop,          ui::kActivityTypePrint,           ui::kActivityTypeAssignToContact,
      ui::kActivityTypeSaveToCameraRoll, ui::kActivityTypeAddToReadingList, ui::kActivityTypePostToFlickr,
      ui::kActivityTypePostToVimeo};
  return types;
}

InfoViewController::InfoViewController(ui::TableViewStyle style, ui::ViewController* startupController,
                                       InfoScreenMakers makers)
    : m_style(style), m_startupController(startupController), m_makers(std::move(makers)) {}

// Removes the text-size observer and any pending deselect, because both callbacks capture this and
// must not run after destruction.
InfoViewController::~InfoViewController() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

// The cast relies on loadView having set a TableView as the view.
ui::TableView& InfoViewController::tableView() { return static_cast<ui::TableView&>(view()); }

// Section 2, row 3 gives 3 + 4 = 7, kRecommend. Any section other than 1 or 2 adds nothing.
int InfoViewController::flatIndex(const ui::IndexPath& indexPath) {
  return indexPath.row + (indexPath.section == 1 ? 2 : indexPath.section == 2 ? 4 : 0);
}

// The minimum height is 40, or 50 on screens scaled above 2.9, and one point is added in every
// case. A fitted height of 38 at scale 3 gives 51; 44 at scale 2 gives 45.
double InfoViewController::rowHeightForFittedHeight(double fittedHeight, double screenScale) {
  const double shortest = screenScale > kInfoTallScreenScale ? 50 : 40;
  return fittedHeight < shortest ? shortest + 1 : fittedHeight + 1;
}

void InfoViewController::loadView() { setView(std::make_unique<ui::TableView>(ui::Rect{}, m_style)); }

void InfoViewController::viewDidLoad() {
  CustomViewController::viewDidLoad();
  tableView().setSeparatorColor(std::nullopt);
  // Cleared first so that loading the view again does not append the rows a second time.
  m_iconsNameArray.clear();
  m_titlesNameArray.clear();
  for (const InfoRowContent& row : kInfoRows) {
    m_iconsNameArray.push_back(row.icon);
    // Titles are translated once, when the view loads.
    m_titlesNameArray.push_back(helpLocalized(row.title));
  }

  const HelpLanguageStyle style = HelpLanguageStyle::current();
  if (ui::NavigationController* navigation = navigationController()) {
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setBarTintColor(barTintColor());
    bar.setTranslucent(false);
    bar.setTitleColor(ui::Color::white());
    bar.setTitleFont(style.font(kBarFontSize));
    // The bar's own title is emptied; the title button below takes its place.
    navigation->setTitle("");
  }
  auto title = std::make_unique<ui::Button>(ui::Rect{0, 0, 20, 10});
  title->setTitle(style.casedTitle(kTitleKey), ui::kControlStateNormal);
  title->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  title->titleLabel().setFont(style.font(kBarFontSize));
  title->setTitleEdgeInsets({style.titleInset(), 0, 0, 0});
  // The button starts at 20 by 10 and is then resized to fit its cased, inset title.
  const ui::Size fitted = title->sizeThatFits({});
  title->setFrame({0, 0, fitted.width, fitted.height});
  navigationItem().titleView = ui::LentView::make(std::move(title));
  // Done dismisses the whole help presentation, not only this screen.
  addDoneBtn(*this, [this] { DismissController(); });

  tableView().setBackgroundColor(backgroundColor());
  tableView().setDataSource(this);
  tableView().setTableDelegate(this);
  // A text size change reloads the table so every row height is measured again; the guard skips
  // the reload while the view is unloaded.
  platform::NotificationCenter::defaultCenter().addObserver(this, ui::kContentSizeCategoryDidChangeNotification,
                                                            [this](const platform::Notification&) {
                                                              if (isViewLoaded()) tableView().reloadData();
                                                            });
}

int InfoViewController::numberOfRows(ui::TableView&, int section) {
  return section >= 0 && section < 3 ? kInfoRowsInSection[section] : 1;
}

void InfoViewController::configureCell(ui::TableViewCell& cell, const ui::IndexPath& indexPath) {
  auto* info = dynamic_cast<CustomInfoCell*>(&cell);
  const int index = flatIndex(indexPath);
  // A cell of another type, or a path outside the nine rows, is left unconfigured.
  if (info == nullptr || index < 0 || index >= kRowCount) return;
  info->customTitleLabel().setText(m_titlesNameArray.at(index));
  info->iconImageView().setImage(ui::Image::imageNamed(m_iconsNameArray.at(index)));
  info->arrowImageView().setImage(ui::Image::imageNamed(kArrowImage));
}

std::unique_ptr<ui::TableViewCell> InfoViewController::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = table.dequeueReusableCell(CustomInfoCell::kReuseIdentifier);
  // A new cell is built only when the table has none queued under the identifier.
  if (!cell) cell = std::make_unique<CustomInfoCell>();
  configureCell(*cell, indexPath);
  return cell;
}

CustomInfoCell& InfoViewController::prototypeCell() {
  // Created once and kept for measuring only; it is never returned to the table.
  if (!m_prototypeCell) m_prototypeCell = std::make_unique<CustomInfoCell>();
  return *m_prototypeCell;
}

// The prototype gets the row's texts and the table's width, keeping its current height, and is
// laid out and measured, so the result follows how the title wraps at that width.
double InfoViewController::heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  CustomInfoCell& cell = prototypeCell();
  configureCell(cell, indexPath);
  cell.setFrame({0, 0, table.bounds().size.width, cell.frame().size.height});
  cell.layoutIfNeeded();
  return rowHeightForFittedHeight(cell.compressedFittingHeight(), SysInfo::sharedInfo().deviceProfile().scale);
}

std::unique_ptr<ui::View> InfoViewController::viewForHeader(ui::TableView& table, int section) {
  const double width = table.bounds().size.width;
  auto header = std::make_unique<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::clear());
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  // With a 58-point header the label's top is floor(58 / 2.5) = 23 and its height 29, placing it
  // in the lower half of the header.
  auto label = std::make_unique<ui::Label>(ui::Rect{kHeaderLabelLeft, std::floor(kHeaderHeight / 2.5),
                                                    width - kHeaderLabelLeft, kHeaderHeight * 0.5});
  // A section outside the three gets an empty title.
  const std::string title = section >= 0 && section < 3 ? helpLocalized(kInfoSectionTitles[section]) : std::string();
  label->setText(style.look.titleCase(title));
  label->setFont(style.font(kHeaderFontSize));
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setTextColor(headerColor());
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  // The flexible width keeps the label spanning the header when the header is resized.
  label->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleRightMargin);
  header->addSubview(std::move(label));
  return header;
}

ui::Rect InfoViewController::shareSheetAnchor(const ui::IndexPath& indexPath) {
  // Cells are subviews of the table: their frames are in its own coordinates, which move with the
  // scrolled content as the popover's source rectangle must.
  const ui::TableViewCell* cell = tableView().cellForRow(indexPath);
  // A row that is off screen has no cell, so the table's own rectangle for the row is used.
  const ui::Rect row = cell ? cell->frame() : tableView().rectForRow(indexPath);
  // The rectangle is raised by half a row: a row at y 200, 51 high, gives an anchor at y 174.5.
  return {row.origin.x, row.origin.y - row.size.height / 2, row.size.width, row.size.height};
}

void InfoViewController::push(const InfoScreenMakers::Maker& maker, const char* screen, bool withDoneItem) {
  ui::NavigationController* navigation = navigationController();
  // The missing maker is checked before the navigation controller, so it is logged even when
  // nothing could be pushed.
  if (!maker) {
    ALGOTEST_LOG_ERROR("The %s screen is not part of this build", screen);
    return;
  }
  if (navigation == nullptr) return;
  std::unique_ptr<ui::ViewController> page = maker();
  // A maker that returns null pushes nothing.
  if (!page) return;
  // Pages pushed with a Done item dismiss the whole help presentation from it, rather than popping
  // back to the table.
  if (withDoneItem)
    page->navigationItem().rightBarButtonItem =
        std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done, [this] { DismissController(); });
  navigation->pushViewController(std::move(page), true);
}

void InfoViewController::openAddress(const std::string& address) {
  // What the browser makes of it is the desktop's business; failures are logged on the way.
  ui::Application::openURL(address);
}

void InfoViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // The device kind decides which store page Rate & Review opens.
  const bool tablet = SysInfo::sharedInfo().getIsiPadDevice();
  switch (flatIndex(indexPath)) {
    case kAbout: push(m_makers.about, "about", false); break;
    case kWhatsNew: push(m_makers.whatsNew, "what's-new", false); break;
    case kAboutRetouching: push(m_makers.retouchingArticle, "retouching article", true); break;
    case kAppTools: push(m_makers.toolIconsHelp, "tool-icon help", true); break;
    case kSuggestFeature: SuggestFeature(); break;
    case kReportProblem: ContactDevelopers(); break;
    case kRateReview:
      openAddress(platform::appAddress(tablet ? platform::AppAddress::StorePageTablet
                                              : platform::AppAddress::StorePagePhone));
      break;
    case kRecommend: RecommendTheApp(shareSheetAnchor(indexPath)); break;
    case kMoreApps: openAddress(platform::appAddress(platform::AppAddress::MakerApplications)); break;
    default: break;
  }
  // Every tap, including on an unknown row, schedules the deselection one second later. The
  // request is keyed to this controller so the destructor can cancel it.
  platform::RunLoop::main().performAfterDelay({this, "deselect", {}}, kDeselectDelay, [this] { deselect(); });
}

void InfoViewController::deselect() {
  // The view may have been unloaded during the delay.
  if (!isViewLoaded()) return;
  if (const std::optional<ui::IndexPath> selected = tableView().indexPathForSelectedRow())
    tableView().deselectRow(*selected, false);
}

void InfoViewController::SuggestFeature() {
  // The suggestion has a fixed, untranslated subject and an empty body.
  SettingsAndHelpMail::compose(*this, SettingsAndHelpMail::kSuggestionSubject, "");
}

void InfoViewController::ContactDevelopers() {
  // The device lines are read at the moment of the tap.
  const SettingsAndHelpMail::Device device = SettingsAndHelpMail::Device::current();
  SettingsAndHelpMail::compose(*this, SettingsAndHelpMail::supportSubject(device.tablet),
                               SettingsAndHelpMail::supportBody(device));
}

void InfoViewController::RecommendTheApp(const ui::Rect& anchor) {
  const bool tablet = SysInfo::sharedInfo().getIsiPadDevice();
  // The trailing " \n" ends the store link's line, so the product page that follows sits after a
  // blank line.
  const std::string storeLink =
      platform::appAddress(tablet ? platform::AppAddress::StorePageTablet : platform::AppAddress::StorePagePhone) +
      " \n";
  // On a phone the text reads "Mendora. Check it out!", a blank line, the store link, then the
  // product page on its own line; on a tablet the first "%@" becomes " for iPad", giving "Mendora
  // for iPad. Check it out!".
  const std::string text = infoWithArguments(helpLocalized(kRecommendFormat),
                                             {tablet ? " for iPad" : "", storeLink,
                                              platform::appAddress(platform::AppAddress::ProductPage)});
  auto sheet = std::make_unique<ui::ActivitySheet>(text, ui::Image::imageNamed(kRecommendImage), excludedActivityTypes());
  ui::ActivitySheet::present(std::move(sheet), *this, tableView(), anchor, tablet);
}

void InfoViewController::DismissController() { dismissHelpPresentation(*this); }
