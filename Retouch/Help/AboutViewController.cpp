// The older about page: its builds for phones and tablets, its rows and what its buttons do.
#include "Retouch/Help/AboutViewController.h"

#include "Retouch/Help/AboutTheAppLinks.h"
#include "Retouch/Help/AboutTheAppVC.h"
#include "Retouch/Help/AboutViewControllerScreen.h"
#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/SettingsAndHelpMail.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/AppAddresses.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kAboutViewControllerBackTitle = "Back";
// Titles in row order. openRowAction reads the same indices: 0 opens the store page, while 1 and 2
// compose mails.
constexpr const char* kAboutViewControllerRowTitles[AboutViewController::kRowCount] = {"Write a review", "Support",
                                                                                      "Email us"};
constexpr double kAboutViewControllerRowTitleInset = 30;
constexpr const char* kLinkFont = "Roboto-Medium";

ui::Size aboutViewControllerImageSize(const ui::ImagePtr& image) { return image ? image->size() : ui::Size{}; }

// Whether the device is a tablet decides the whole build in viewDidLoad and the store address in
// openRowAction.
bool aboutViewControllerOnTablet() { return SysInfo::sharedInfo().getIsiPadDevice(); }

}  // namespace

AboutViewController::AboutViewController(bool isPortrait) : _isPortrait(isPortrait) {}

bool AboutViewController::iPhone6PlusDevice() { return AboutViewControllerScreen::isThreeTimesPhone(); }

// Only tablets and three-times phones rotate; supportedInterfaceOrientations limits other phones
// to the two portrait orientations.
bool AboutViewController::shouldAutorotate() const { return aboutViewControllerOnTablet() || iPhone6PlusDevice(); }

unsigned AboutViewController::supportedInterfaceOrientations() const {
  if (shouldAutorotate()) return ui::kInterfaceOrientationMaskAll;
  return ui::kInterfaceOrientationMaskPortrait | ui::kInterfaceOrientationMaskPortraitUpsideDown;
}

float AboutViewController::getScreenSideWidth(bool shorter) {
  const ui::Size size = view().frame().size;
  // Returns the frame's shorter or longer side whatever the current orientation: a 667 × 375 frame
  // gives 375 for true and 667 for false.
  return static_cast<float>(shorter ? std::min(size.width, size.height) : std::max(size.width, size.height));
}

ui::Size AboutViewController::getScreenSizeByOrintation(ui::InterfaceOrientation orientation) {
  const double shorter = getScreenSideWidth(true);
  const double longer = getScreenSideWidth(false);
  // Built from the two sides rather than the current frame, so asking for landscape on a 375 × 667
  // portrait view gives 667 × 375.
  return ui::isLandscape(orientation) ? ui::Size{longer, shorter} : ui::Size{shorter, longer};
}

int AboutViewController::getLabelHeight(const std::string& text, int textSize, int maxLabelWidth) {
  // A throwaway label of the given width. Its frame height after construction is taken as the
  // text's height, truncated to int.
  CustomLabel label(text, "Roboto-Light", textSize, {0, 0, static_cast<double>(maxLabelWidth), 0},
                    static_cast<float>(maxLabelWidth));
  return static_cast<int>(label.frame().size.height);
}

int AboutViewController::getEnteringTextLabelsHeight(int w) {
  const std::string linkLine = "More at " + AboutTheAppLinks::makerSiteHost();
  // Measures the phone build's title, product text and link line at its sizes 26, 13 and 14, at
  // the labels' width w − 60, then adds a fixed 110.
  return getLabelHeight("About", 26, w - 60) + getLabelHeight(kProductText, 13, w - 60) +
         getLabelHeight(linkLine, 14, w - 60) + 110;
}

// The root view takes the screen bounds, so its frame already has the screen's size when
// viewDidLoad builds the content.
void AboutViewController::loadView() { setView(std::make_unique<ui::View>(AboutViewControllerScreen::bounds())); }

void AboutViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // The images are loaded before either build, because addBackButton reads _img_back and
  // createSitesView reads the three social images.
  _img_back = ui::Image::imageNamed("tutorial_back_normal");
  _img_aboutFacebook = ui::Image::imageNamed("facebook_about");
  _img_aboutTwitter = ui::Image::imageNamed("twitter_about");
  _img_aboutInstagram = ui::Image::imageNamed("instagram_about");
  if (aboutViewControllerOnTablet()) {
    createContentTablet();
  } else {
    createContent();
  }
}

CustomLabel* AboutViewController::addLabel(ui::View& parent, const std::string& text, const std::string& fontName,
                                           int size, float maxWidth) {
  auto label = std::make_unique<CustomLabel>(text, fontName, size, ui::Rect{0, 0, maxWidth, 0}, maxWidth);
  label->setTextAlignment(ui::TextAlignment::Center);
  CustomLabel* added = label.get();
  parent.addSubview(std::move(label));
  return added;
}

void AboutViewController::addBackButton(const ui::Rect& frame, const ui::Font& titleFont) {
  auto button = std::make_unique<ui::Button>(frame);
  button->setTitle(kAboutViewControllerBackTitle, ui::kControlStateNormal);
  button->titleLabel().setFont(titleFont);
  button->setTitleColor(ui::Color::rgb(120, 125, 128), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::rgb(75, 193, 210), ui::kControlStateHighlighted);
  button->setImage(_img_back, ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed("tutorial_back_active"), ui::kControlStateHighlighted);
  button->setImageEdgeInsets({0, 0, 0, 10});
  button->setTitleEdgeInsets({0, 10, 0, 0});
  button->setBackgroundColor(ui::Color::clear());
  button->addTarget(this, [this](ui::Control& sender) { onActionBack(sender); }, ui::kControlEventTouchUpInside);
  // Kept so that onActionBack reacts only to this button.
  _btnBack = button.get();
  view().addSubview(std::move(button));
}

void AboutViewController::addEnteringText(float w, const std::string& title, const EnteringTextSizes& sizes) {
  // The block is zero-high here; createContentTablet, or the phone layout that createContent
  // calls, gives it its frame.
  auto block = std::make_unique<ui::View>(ui::Rect{0, 0, w, 0});
  block->setBackgroundColor(ui::Color::rgb(36, 41, 45));
  _viewEnteringText = block.get();
  _scrollView->addSubview(std::move(block));
  const float maxWidth = w - 60;
  _labelTopText = addLabel(*_viewEnteringText, title, "Roboto-Light", sizes.title, maxWidth);
  _labelMainText = addLabel(*_viewEnteringText, kProductText, "Roboto-Light", sizes.text, maxWidth);
  _labelEndText = addLabel(*_viewEnteringText, "More at", "Roboto-Light", sizes.link, maxWidth);
  // All three labels are white on the block's dark background.
  for (CustomLabel* label : {_labelTopText, _labelMainText, _labelEndText}) label->setTextColor(ui::Color::white());

  const std::string host = AboutTheAppLinks::makerSiteHost();
  auto link = std::make_unique<ui::Button>();
  link->setTitle(host, ui::kControlStateNormal);
  link->titleLabel().setFont(helpFont(kLinkFont, sizes.link));
  link->setTitleColor(ui::Color::rgb(75, 193, 210), ui::kControlStateNormal);
  link->setTitleColor(ui::Color::white(), ui::kControlStateHighlighted);
  link->setBackgroundColor(ui::Color::clear());
  // As wide as the host name measured in a label of the button's font.
  const CustomLabel measure(host, kLinkFont, sizes.link, {0, 0, maxWidth, 0}, maxWidth);
  // The link is as high as the "More at" label, which gives the two the same line height.
  link->setFrame({0, 0, measure.frame().size.width, _labelEndText->frame().size.height});
  link->addTarget(this, [this](ui::Control& sender) { onAction(sender); }, ui::kControlEventTouchUpInside);
  // Kept for identity: onAction tells the link from the other buttons by comparing the sender with
  // this pointer.
  _btnBruncor = link.get();
  _viewEnteringText->addSubview(std::move(link));
}

void AboutViewController::createContent() {
  const ui::Size size = view().frame().size;
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  // The bar above the scroll view is 34 high on three-times phones and 44 elsewhere, and the
  // scroll view starts below it.
  const float topBar = iPhone6PlusDevice() ? 34 : 44;

  addPage(topBar, ui::Color::white());

  auto hairline = std::make_unique<ui::View>(ui::Rect{0, topBar, w, 0.5});
  hairline->setBackgroundColor(ui::Color::rgb(58, 58, 58, 0.2));
  hairline->setHidden(true);
  _separatorTop = hairline.get();
  view().addSubview(std::move(hairline));

  const CustomLabel backTitle(kAboutViewControllerBackTitle, "Roboto-Light", 16, {0, 0, w / 2, 0}, w / 2);
  // The back title's measured width is kept in m_backTitleWidth and sets the button's width.
  m_backTitleWidth = static_cast<float>(backTitle.frame().size.width);
  const ui::Size backImage = aboutViewControllerImageSize(_img_back);
  // The button is centred vertically in the bar: with a 44 bar and a 20-high image, y = 22 − 10 =
  // 12. The width covers the image, the measured title and 20 more.
  addBackButton({20, topBar / 2 - backImage.height / 2, backImage.width + m_backTitleWidth + 20, backImage.height},
                helpFont("Roboto-Light", 16));

  addEnteringText(w, "About", {26, 13, 14});
  addTable(w);
  createSitesView(w);

  const std::string closing = AboutTheAppVC::closingLine();
  _labelTextCopyRight = addLabel(*_scrollView, closing, "Roboto-Light", 9, w - 60);
  _labelTextCopyRight->setTextColor(ui::Color::rgb(170, 170, 170));

  // Content is always laid out for portrait first. A view wider than tall is then rotated, so
  // landscape starts from the portrait frames.
  layOutPhonePortrait(w, h, topBar, 20, 20);
  if (w > h) rotateToLandscape(static_cast<int>(w), static_cast<int>(h));
}

void AboutViewController::createContentTablet() {
  const ui::Size size = view().frame().size;
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  _img_aboutButterfly = ui::Image::imageNamed("butterfly");

  addPage(44, ui::Color::clear());

  const ui::Font buttonFont = ui::Font::systemFont(15);
  const ui::Size backImage = aboutViewControllerImageSize(_img_back);
  // The tablet's back title is measured in the system font at 15, the same font the button gets.
  const CustomLabel backTitle(kAboutViewControllerBackTitle, buttonFont.fontName(), 15, {0, 0, w / 2, 0}, w / 2);
  m_backTitleWidth = static_cast<float>(backTitle.frame().size.width);
  addBackButton({20, 0, backImage.width + m_backTitleWidth + 15, 44}, buttonFont);
  // The button is fitted to its content, then only its width is kept, plus 10, with x 20 and the
  // bar's full height of 44 restored.
  _btnBack->sizeToFit();
  const ui::Rect fitted = _btnBack->frame();
  _btnBack->setFrame({20, 0, fitted.size.width + 10, 44});

  // Unlike the phone build, the tablet's closing line is not localised and uses
  // kTabletCopyrightVersion in place of the bundle's version.
  const std::string closing = std::string(kTabletCopyrightVersion) + " " + AboutTheAppVC::kCopyrightNotice + " " +
                              "All rights reserved";
  _labelTextCopyRight = addLabel(*_scrollView, closing, "Roboto-Light", 9, w - 60);
  _labelTextCopyRight->setTextColor(ui::Color::rgb(170, 170, 170));

  addEnteringText(w, "About Mendora", {36, 18, 18});
  auto butterfly = std::make_unique<ui::ImageView>(_img_aboutButterfly);
  _imageView_Butterfly = butterfly.get();
  _viewEnteringText->addSubview(std::move(butterfly));

  addTable(w);
  createSitesView(w);

  // Stacked from the bottom: the band, the "Tell about us" block, the table; the text fills the rest.
  const float contentHeight = h - 44;
  const float band = copyrightBandHeight(w - 60);
  _labelTextCopyRight->setFrame({0, contentHeight - band, w, band});
  const float sites = sitesBlockHeight(w);
  layOutStackedSites(0, contentHeight - band - sites, w, true);
  // With h = 1024, a band of 30 and a sites block of 150, contentHeight is 980. The band starts at
  // 950 and the sites block at 800, where the table ends, and the text block takes everything
  // above the table.
  const float tableTop = contentHeight - band - sites - static_cast<float>(kTableHeight);
  _aboutTable->setFrame({0, tableTop, w, kTableHeight});
  _viewEnteringText->setFrame({0, 0, w, tableTop});
  layOutTabletText(w, tableTop, 20);
}

void AboutViewController::addPage(float topBar, const ui::Color& scrollColour) {
  const ui::Size size = view().frame().size;
  auto page = std::make_unique<ui::View>(view().bounds());
  page->setBackgroundColor(ui::Color::white());
  // White under the page in every orientation, also where the tablet's clear scroll view shows it.
  page->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  view().addSubview(std::move(page));
  // The scroll view starts under the bar, and its content size starts equal to its own size.
  auto scroll = std::make_unique<ui::ScrollView>(ui::Rect{0, topBar, size.width, size.height - topBar});
  scroll->setBackgroundColor(scrollColour);
  scroll->setContentSize({size.width, size.height - topBar});
  _scrollView = scroll.get();
  view().addSubview(std::move(scroll));
}

void AboutViewController::addTable(float w) {
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, 0, w, kTableHeight});
  _aboutTable = table.get();
  _scrollView->addSubview(std::move(table));
  // A clear background lets the scroll view's colour show through: white on phones, and clear over
  // the white page on tablets.
  _aboutTable->setBackgroundColor(ui::Color::clear());
  _aboutTable->setSeparatorColor(std::nullopt);
  _aboutTable->setShowsVerticalScrollIndicator(false);
  _aboutTable->setClipsToBounds(true);
  // Scrolling is off because the table has the fixed height kTableHeight inside the page's scroll
  // view, which does the scrolling.
  _aboutTable->setScrollEnabled(false);
  // This controller is both delegate and data source, supplying numberOfRows, heightForRow and
  // cellForRow below.
  _aboutTable->setTableDelegate(this);
  _aboutTable->setDataSource(this);
}

void AboutViewController::createSitesView(float w) {
  auto block = std::make_unique<ui::View>(ui::Rect{0, 0, w, 0});
  // The "Tell about us" block is a coloured band holding its title label and the three social
  // buttons.
  block->setBackgroundColor(ui::Color::rgb(75, 193, 210));
  _viewSites = block.get();
  _scrollView->addSubview(std::move(block));
  _labelTextSitesTitle = addLabel(*_viewSites, "Tell about us", "Roboto-Light", 16, w - 60);
  _labelTextSitesTitle->setTextColor(ui::Color::white());

  // Each social button is as large as its image. All three report to onAction, which tells them
  // apart by pointer.
  const auto addSocial = [this](const ui::ImagePtr& image) {
    auto button = std::make_unique<ui::Button>(ui::Rect{{0, 0}, aboutViewControllerImageSize(image)});
    button->setImage(image, ui::kControlStateNormal);
    button->setBackgroundColor(ui::Color::clear());
    button->addTarget(this, [this](ui::Control& sender) { onAction(sender); }, ui::kControlEventTouchUpInside);
    ui::Button* added = button.get();
    _viewSites->addSubview(std::move(button));
    return added;
  };
  _btnFacebook = addSocial(_img_aboutFacebook);
  _btnTwitter = addSocial(_img_aboutTwitter);
  _btnInstaghram = addSocial(_img_aboutInstagram);
}

// Table.

int AboutViewController::numberOfRows(ui::TableView&, int) { return kRowCount; }

double AboutViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // Rows outside 0 to kRowCount − 1 get zero height.
  return indexPath.row >= 0 && indexPath.row < kRowCount ? kRowHeight : 0;
}

std::unique_ptr<ui::TableViewCell> AboutViewController::cellForRow(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCell("SimpleTableItem");
  if (cell) {
    // A reused cell still carries its previous button and hairline; removing them stops a second
    // set from being stacked on top.
    cell->removeAddedContent();
    cell->setBackgroundView(nullptr);
  } else {
    cell = std::make_unique<ui::TableViewCell>("SimpleTableItem");
  }
  cell->setBackgroundColor(ui::Color::clear());
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setAccessoryType(ui::TableViewCellAccessory::DisclosureIndicator);
  const int row = indexPath.row;
  // Out-of-range rows get the styled cell with no button.
  if (row < 0 || row >= kRowCount) return cell;

  // The button spans the whole view width and stretches with it.
  const double width = view().frame().size.width;
  auto button = std::make_unique<ui::Button>(ui::Rect{0, 0, width, kRowHeight});
  button->setTitle(kAboutViewControllerRowTitles[row], ui::kControlStateNormal);
  button->setTitleColor(ui::Color::black(), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::rgb(75, 193, 210), ui::kControlStateHighlighted);
  button->titleLabel().setFont(helpFont("Roboto-Light", 14));
  button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  button->setTitleEdgeInsets({0, kAboutViewControllerRowTitleInset, 0, 0});
  button->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  button->setTag(row);
  button->addTarget(this, [this](ui::Control& sender) { onAction(sender); }, ui::kControlEventTouchUpInside);
  // The row's field is overwritten whenever that row's cell is rebuilt, so it holds the most
  // recent button.
  ui::Button*& field = row == 0 ? _btnReview : row == 1 ? _btnSupport : _btnEmail;
  field = button.get();
  cell->contentView().addSubview(std::move(button));

  // Every row but the last gets a hairline at its bottom edge, 0.5 thick on three-times phones and
  // 1 elsewhere.
  if (row < kRowCount - 1) {
    const double thickness = iPhone6PlusDevice() ? 0.5 : 1;
    // As wide as the view is tall, so that it still spans the row after a turn to landscape.
    auto hairline = std::make_unique<ui::View>(ui::Rect{0, kRowHeight - 0.5, view().frame().size.height, thickness});
    hairline->setBackgroundColor(ui::Color::rgb(58, 58, 58, 0.2));
    cell->contentView().addSubview(std::move(hairline));
  }
  return cell;
}

// Actions.

void AboutViewController::onActionBack(ui::Control& sender) {
  // Only the stored back button pops the page.
  if (&sender == _btnBack) popAndTellStartScreen(*this);
}

void AboutViewController::onAction(ui::Control& sender) {
  // The sender is checked by identity in this order: the link, the three social buttons, then any
  // control inside the table.
  if (&sender == _btnBruncor) {
    ui::Application::openURL(AboutTheAppLinks::makerSite());
  } else if (&sender == _btnFacebook || &sender == _btnTwitter || &sender == _btnInstaghram) {
    // Maps the button to the tag socialAddress expects: Facebook 0, Twitter 1, Instagram 2.
    const int tag = &sender == _btnFacebook  ? kAboutTheAppFacebook
                    : &sender == _btnTwitter ? kAboutTheAppTwitter
                                             : kAboutTheAppInstagram;
    if (const std::optional<std::string> address = AboutTheAppLinks::socialAddress(tag))
      ui::Application::openURL(*address);
  } else if (sender.isDescendantOf(_aboutTable)) {
    // A row's button: reused cells make new ones, so the row is told by the button's tag.
    openRowAction(sender.tag());
  }
}

void AboutViewController::openRowAction(int row) {
  const bool tablet = aboutViewControllerOnTablet();
  switch (row) {
    case 0:
      // The store address differs between the tablet and phone builds.
      ui::Application::openURL(
          platform::appAddress(tablet ? platform::AppAddress::StorePageTablet : platform::AppAddress::StorePagePhone));
      break;
    case 1: {
      // The support mail's subject depends on whether the device is a tablet, and its body is
      // built from the device's details.
      const SettingsAndHelpMail::Device device = SettingsAndHelpMail::Device::current();
      SettingsAndHelpMail::compose(*this, SettingsAndHelpMail::supportSubject(device.tablet),
                                   SettingsAndHelpMail::supportBody(device));
      break;
    }
    default:
      // Row 2 and any other tag end up here, composing a suggestion mail with an empty body.
      SettingsAndHelpMail::compose(*this, SettingsAndHelpMail::kSuggestionSubject, "");
      break;
  }
}
