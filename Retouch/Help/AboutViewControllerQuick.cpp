// The quick about page: its build, its spread over the green area, its rows and its sharing buttons.
#include "Retouch/Help/AboutViewControllerQuick.h"

#include "Retouch/Help/AboutTheAppLinks.h"
#include "Retouch/Help/AboutTheAppVC.h"
#include "Retouch/Help/AboutViewControllerScreen.h"
#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/SettingsAndHelpMail.h"
#include "Retouch/Sources/Export/SocialFolderShare.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/AppAddresses.h"
#include "platform/Bundle.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SharingParentWindow.h"

#include <algorithm>
#include <cmath>

namespace {

// The dark blue is the page and top bar background, and it is also the link title's colour. The
// green fills the scroll area and colours touched rows.
const ui::Color kAboutQuickDarkBlue = ui::Color::rgb(34, 39, 53);
const ui::Color kAboutQuickGreen = ui::Color::rgb(0, 199, 140);
const ui::Color kAboutQuickCaption = ui::Color::rgb(190, 235, 217);
// The row titles are indexed by row and match the cases in didSelectRow: 0 opens the store page, 1
// mails support with the device body, and 2 mails the share text.
constexpr const char* kAboutQuickRowTitles[] = {"write a review", "support", "email us"};
// The names are indexed by tag - 1 in buildShareGroup, so the three button tags must run from 1 in
// this order.
constexpr const char* kAboutQuickShareImages[] = {"facebook_about_quick", "twitter_about_quick",
                                                  "instagram_about_quick"};

// A caption's band is 13 points high; a taller text keeps its own height so that its descenders
// are not cut off (the next view starts further down either way).
double aboutQuickCaptionHeight(const ui::Label& caption) { return std::max(13.0, caption.frame().size.height); }

// A missing image gives a zero size, so the layout still runs, with zero-sized pieces.
ui::Size aboutQuickImageSize(const char* name) {
  const ui::ImagePtr image = ui::Image::imageNamed(name);
  return image ? image->size() : ui::Size{};
}

// The row's text turns green while the row is touched or selected.
class AboutViewControllerQuickCell : public ui::TableViewCell {
 public:
  using ui::TableViewCell::TableViewCell;
  // The base state is set first, so recolour reads the new state.
  void setHighlighted(bool highlighted) override {
    ui::TableViewCell::setHighlighted(highlighted);
    recolour();
  }
  void setSelected(bool selected, bool animated) override {
    ui::TableViewCell::setSelected(selected, animated);
    recolour();
  }

 private:
  // The text stays green while the row is either highlighted or selected, and returns to black
  // only when it is neither.
  void recolour() { textLabel().setTextColor(isHighlighted() || isSelected() ? kAboutQuickGreen : ui::Color::black()); }
};

void aboutQuickCentreHorizontally(ui::View& view, float width, double top) {
  const ui::Size size = view.frame().size;
  // top is the view's top edge. Only the horizontal position is centred.
  view.setFrame({(width - size.width) / 2, top, size.width, size.height});
}

}  // namespace

// The rect is ignored. The view comes from loadView.
AboutViewControllerQuick::AboutViewControllerQuick(const ui::Rect&) {}

bool AboutViewControllerQuick::iPhone6PlusDevice() { return AboutViewControllerScreen::isThreeTimesPhone(); }

// The view is sized to the screen's bounds, so createContent measures the screen it will fill.
void AboutViewControllerQuick::loadView() { setView(std::make_unique<ui::View>(AboutViewControllerScreen::bounds())); }

void AboutViewControllerQuick::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  createContent();
}

// Widths come from n, the floored shorter side, so they do not depend on the orientation the page
// is built in. c is the back button's inset. The green scroll area must exist before the text,
// groups, table and band are added to it, and layOutForSize runs last to position them all. On a
// 375-wide phone the text is 355 wide and the table 365; on a 768 tablet they are 268 and 537.
void AboutViewControllerQuick::createContent() {
  const ui::Size size = view().frame().size;
  const float w = static_cast<float>(size.width);
  const float h = static_cast<float>(size.height);
  const float n = std::floor(std::min(w, h));
  const float c = iPhone6PlusDevice() ? 40 : 20;
  const bool tablet = SysInfo::sharedInfo().getIsiPadDevice();

  view().setBackgroundColor(kAboutQuickDarkBlue);
  addTopBar(w, c);

  // The green scroll area starts below the top bar and fills the rest of the view.
  auto green = std::make_unique<ui::ScrollView>(ui::Rect{0, kTopBarHeight, w, h - kTopBarHeight});
  green->setBackgroundColor(kAboutQuickGreen);
  _viewGreen = green.get();
  view().addSubview(std::move(green));

  const float textWidth = tablet ? std::floor(0.35f * n) : n - c;
  auto text = std::make_unique<CustomLabel>(kProductText, "Roboto-Light", tablet ? 18 : 14, ui::Rect{0, 0, textWidth, 0},
                                            textWidth);
  text->setTextColor(ui::Color::white());
  text->setTextAlignment(ui::TextAlignment::Center);
  _lblFirstPageTopText = text.get();
  _viewGreen->addSubview(std::move(text));

  // The site group is 70% of the shorter side and is not floored.
  buildSiteGroup(0.7f * n, tablet);

  const float tableWidth = tablet ? std::floor(0.7f * n) : n - 10;
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, 0, tableWidth, kTableHeight});
  _aboutTable = table.get();
  _viewGreen->addSubview(std::move(table));
  // The table's corners are rounded and clipped. Separators are turned off because cellForRow
  // draws its own hairlines. Scrolling is off, so all rows must fit the kTableHeight frame.
  _aboutTable->setBackgroundColor(ui::Color::white());
  _aboutTable->layer().setCornerRadius(5);
  _aboutTable->setClipsToBounds(true);
  _aboutTable->setSeparatorColor(std::nullopt);
  _aboutTable->setShowsVerticalScrollIndicator(false);
  _aboutTable->setScrollEnabled(false);
  _aboutTable->setTableDelegate(this);
  _aboutTable->setDataSource(this);

  buildShareGroup(tableWidth);

  // The version shown is the bundle's short version string, read when the page is built.
  const std::string version =
      platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
  const std::string closing =
      "Version " + version + " " + AboutTheAppVC::kCopyrightNotice + " " + "All rights reserved";
  auto copyright = std::make_unique<CustomLabel>(closing, "Roboto-Medium", 11, ui::Rect{0, 0, tableWidth, 0}, tableWidth);
  copyright->setTextColor(ui::Color::white());
  copyright->setTextAlignment(ui::TextAlignment::Center);
  _lblCopyRight = copyright.get();
  _viewGreen->addSubview(std::move(copyright));
  m_bandHeight = std::floor(static_cast<float>(aboutQuickImageSize(kAboutQuickShareImages[0]).height) + 20);

  layOutForSize(w, h);
}

// The back button covers the left 40% of the bar. Its image is inset by c, and its title by c plus
// the arrow's width, so the title follows the arrow. A missing arrow counts as zero width.
void AboutViewControllerQuick::addTopBar(float w, float c) {
  auto title = std::make_unique<CustomLabel>("about", "BaronNeue", 13, ui::Rect{0, 0, w, 0}, w);
  title->setTextColor(ui::Color::white());
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setFrame({0, 0, w, kTopBarHeight});
  title->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  view().addSubview(std::move(title));

  const ui::ImagePtr arrow = ui::Image::imageNamed("arrow_back_quick");
  const double arrowWidth = arrow ? arrow->size().width : 0;
  auto back = std::make_unique<ui::Button>(ui::Rect{0, 0, 0.4 * w, kTopBarHeight});
  back->setImage(arrow, ui::kControlStateNormal);
  back->setTitle("Back", ui::kControlStateNormal);
  back->titleLabel().setFont(helpFont("BaronNeue", 13));
  back->setTitleColor(ui::Color::rgb(109, 120, 149), ui::kControlStateNormal);
  back->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  back->setImageEdgeInsets({0, c, 0, 0});
  back->setTitleEdgeInsets({0, c + arrowWidth, 0, 0});
  back->setBackgroundColor(ui::Color::clear());
  back->addTarget(this, [this](ui::Control&) { onBackButtonPressed(); }, ui::kControlEventTouchUpInside);
  view().addSubview(std::move(back));
}

// The caption is at least 13 points high. The link button sits from y 13 and is 35 high, which
// fills the group's 48 points.
void AboutViewControllerQuick::buildSiteGroup(float width, bool tablet) {
  auto group = std::make_unique<ui::ScrollView>(ui::Rect{0, 0, width, 48});
  group->setBackgroundColor(ui::Color::clear());
  _viewSite = group.get();
  _viewGreen->addSubview(std::move(group));

  auto moreAt = std::make_unique<CustomLabel>("More at", "BaronNeue", 14, ui::Rect{0, 0, width, 0}, width);
  moreAt->setTextColor(kAboutQuickCaption);
  moreAt->setTextAlignment(ui::TextAlignment::Center);
  moreAt->setFrame({0, 0, width, aboutQuickCaptionHeight(*moreAt)});
  _viewSite->addSubview(std::move(moreAt));

  // The link's title is the maker site's host followed by " >", and a tap opens the full site
  // address.
  auto link = std::make_unique<ui::Button>(ui::Rect{0, 13, width, 35});
  link->setTitle(AboutTheAppLinks::makerSiteHost() + " >", ui::kControlStateNormal);
  link->titleLabel().setFont(helpFont("BaronNeue", tablet ? 17 : 14));
  link->setTitleColor(kAboutQuickDarkBlue, ui::kControlStateNormal);
  link->setBackgroundColor(ui::Color::clear());
  link->addTarget(this, [this](ui::Control&) { onSiteButtonPressed(); }, ui::kControlEventTouchUpInside);
  _viewSite->addSubview(std::move(link));
}

// The title is at the top and the buttons from y 33, each as high as the image plus 20. The
// separators are centred vertically on the buttons. Buttons are created 0 wide and get their x and
// width from layOutShareContents.
void AboutViewControllerQuick::buildShareGroup(float width) {
  auto group = std::make_unique<ui::ScrollView>(ui::Rect{0, 0, width, 0});
  group->setBackgroundColor(ui::Color::clear());
  _viewShare = group.get();
  _viewGreen->addSubview(std::move(group));

  auto title = std::make_unique<CustomLabel>("spread the word", "BaronNeue", 14, ui::Rect{0, 0, width, 0}, width);
  title->setTextColor(kAboutQuickCaption);
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setTag(kShareTitleTag);
  _viewShare->addSubview(std::move(title));

  const double buttonHeight = std::floor(aboutQuickImageSize(kAboutQuickShareImages[0]).height + 20);
  for (int tag = kFacebookTag; tag <= kInstagramTag; ++tag) {
    const std::string name = kAboutQuickShareImages[tag - 1];
    // Each button shows the named image, and its "_high" variant while highlighted. Its tag
    // identifies it in onMediaButtonPressed and in layOutShareContents.
    auto button = std::make_unique<ui::Button>(ui::Rect{0, 33, 0, buttonHeight});
    button->setImage(ui::Image::imageNamed(name), ui::kControlStateNormal);
    button->setImage(ui::Image::imageNamed(name + "_high"), ui::kControlStateHighlighted);
    button->setBackgroundColor(ui::Color::clear());
    button->setTag(tag);
    button->addTarget(this, [this](ui::Control& sender) { onMediaButtonPressed(sender); },
                      ui::kControlEventTouchUpInside);
    _viewShare->addSubview(std::move(button));
  }
  const ui::Size separator = aboutQuickImageSize("separator_about_quick");
  for (int tag : {kFirstSeparatorTag, kSecondSeparatorTag}) {
    auto picture = std::make_unique<ui::ImageView>(ui::Image::imageNamed("separator_about_quick"));
    picture->setFrame({0, 33 + (buttonHeight - separator.height) / 2, separator.width, separator.height});
    picture->setTag(tag);
    _viewShare->addSubview(std::move(picture));
  }
  _viewShare->setFrame({0, 0, width, 33 + buttonHeight});
  layOutShareContents(width);
}

void AboutViewControllerQuick::layOutShareContents(float width) {
  const double s = aboutQuickImageSize("separator_about_quick").width;
  // Three equal buttons share the width with two separators between them. For a width of 365 and a
  // 1-point separator, b is 121, the buttons go at 0, 122 and 244, and the separators at 121 and
  // 243.
  const double b = std::floor((width - 2 * s) / 3);
  for (int tag = kFacebookTag; tag <= kInstagramTag; ++tag) {
    ui::View* button = _viewShare->viewWithTag(tag);
    const ui::Rect frame = button->frame();
    button->setFrame({(tag - 1) * (b + s), frame.minY(), b, frame.size.height});
  }
  for (int tag : {kFirstSeparatorTag, kSecondSeparatorTag}) {
    ui::View* separator = _viewShare->viewWithTag(tag);
    const ui::Rect frame = separator->frame();
    separator->setFrame({tag == kFirstSeparatorTag ? b : 2 * b + s, frame.minY(), frame.size.width, frame.size.height});
  }
  ui::View* title = _viewShare->viewWithTag(kShareTitleTag);
  // The cast works only because the view tagged kShareTitleTag is the CustomLabel added in
  // buildShareGroup.
  title->setFrame({0, 0, width, aboutQuickCaptionHeight(static_cast<const ui::Label&>(*title))});
}

// h is the screen height passed from layOutForSize. The free height is left after the pieces, the
// fixed 20 between site group and table, and an h/5 reserve. Half of it goes to each of the two
// gaps (text to site group, and table to share row). For 623 - 60 - 48 - 20 - 44 - 77 - 141 -
// 133.4 = 99.6, the gap is 49.
void AboutViewControllerQuick::spreadVertically(float h) {
  const double greenHeight = _viewGreen->frame().size.height;
  const double width = _viewGreen->frame().size.width;
  const ui::Rect text = _lblFirstPageTopText->frame();
  const double copyrightHeight = _lblCopyRight->frame().size.height;
  double gap = std::floor((greenHeight - text.size.height - _viewSite->frame().size.height - 20 - copyrightHeight -
                           _viewShare->frame().size.height - _aboutTable->frame().size.height - h / 5.0) /
                          2);
  // A page too short for the minimum gap takes a wide one and scrolls.
  if (gap < 20) gap = 40;
  // This reads the text's frame, which layOutForSize has just set.
  aboutQuickCentreHorizontally(*_viewSite, static_cast<float>(width), text.maxY() + gap);
  aboutQuickCentreHorizontally(*_aboutTable, static_cast<float>(width), _viewSite->frame().maxY() + 20);
  aboutQuickCentreHorizontally(*_viewShare, static_cast<float>(width), _aboutTable->frame().maxY() + gap);

  const ui::Rect band = _lblCopyRight->frame();
  const double shareBottom = _viewShare->frame().maxY();
  // If the share row plus 20 would reach the band, the content is lengthened by h/8 below the row
  // plus the band, and the band moves to the new end. Otherwise the content matches the visible
  // area, and the band stays where layOutForSize put it.
  if (shareBottom + 20 > greenHeight - copyrightHeight) {
    const double contentHeight = shareBottom + h / 8.0 + copyrightHeight;
    _viewGreen->setContentSize({width, contentHeight});
    _lblCopyRight->setFrame({band.minX(), contentHeight - band.size.height, band.size.width, band.size.height});
  } else {
    _viewGreen->setContentSize(_viewGreen->frame().size);
  }
}

// The band is set before spreadVertically because that method reads the band's height and frame.
// The band is 70% of the width, starting 15% in.
void AboutViewControllerQuick::layOutForSize(float W, float H) {
  _viewGreen->setFrame({0, kTopBarHeight, W, H - kTopBarHeight});
  _viewGreen->setContentSize(_viewGreen->frame().size);
  // The product text's top sits a tenth of the height down the green area.
  aboutQuickCentreHorizontally(*_lblFirstPageTopText, W, H / 10.0);
  // The band starts at the bottom of the visible area; an overflow moves it to the content's end.
  _lblCopyRight->setFrame({0.15 * W, _viewGreen->frame().size.height - m_bandHeight, 0.7 * W, m_bandHeight});
  spreadVertically(H);
}

void AboutViewControllerQuick::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
  // The coming size is taken for the orientation.
  const ui::Size size = AboutViewControllerScreen::sizeFor(orientation);
  layOutForSize(static_cast<float>(size.width), static_cast<float>(size.height));
}

// Widths must be set before layOutForSize, which centres the views using their frame widths. The
// table takes 70% of the new shorter side. The share row is capped by the screen's shorter side: a
// 320-wide split on a 768 screen gives 224, and full 1024 x 768 gives 537.6.
void AboutViewControllerQuick::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  ui::ViewController::viewWillTransitionToSize(size, coordinator);
  const float a = static_cast<float>(size.width);
  const float b = static_cast<float>(size.height);
  const ui::Rect table = _aboutTable->frame();
  _aboutTable->setFrame({table.minX(), table.minY(), std::floor(0.7f * std::min(a, b)), table.size.height});
  // Narrower than the screen's shorter side (a split screen) the share row follows the width.
  const float shareWidth = 0.7f * std::min(a, static_cast<float>(AboutViewControllerScreen::shorterSide()));
  const ui::Rect share = _viewShare->frame();
  _viewShare->setFrame({share.minX(), share.minY(), shareWidth, share.size.height});
  layOutShareContents(shareWidth);
  layOutForSize(a, b);
}

// Table.

int AboutViewControllerQuick::numberOfRows(ui::TableView&, int) { return kRowCount; }

double AboutViewControllerQuick::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  // Rows outside 0 to kRowCount - 1 get a height of 0.
  return indexPath.row >= 0 && indexPath.row < kRowCount ? kRowHeight : 0;
}

std::unique_ptr<ui::TableViewCell> AboutViewControllerQuick::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
  // A reused cell drops its added content and background view, so hairlines do not pile up. Every
  // style setting is then reapplied whether the cell is new or reused.
  std::unique_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCell("SimpleTableItem");
  if (cell) {
    cell->removeAddedContent();
    cell->setBackgroundView(nullptr);
  } else {
    cell = std::make_unique<AboutViewControllerQuickCell>("SimpleTableItem");
  }
  cell->setBackgroundColor(ui::Color::clear());
  cell->textLabel().setTextColor(ui::Color::black());
  cell->textLabel().setTextAlignment(ui::TextAlignment::Center);
  cell->textLabel().setFont(helpFont("BaronNeue", 14));
  const int row = indexPath.row;
  // An out-of-range row comes back styled but with no title.
  if (row < 0 || row >= kRowCount) return cell;
  cell->textLabel().setText(kAboutQuickRowTitles[row]);
  // The last row gets no hairline. The line's top is half a point above the row's bottom, and it
  // is 0.5 thick on 3x phones and 1 elsewhere.
  if (row < kRowCount - 1) {
    const double thickness = iPhone6PlusDevice() ? 0.5 : 1;
    // As wide as the view is tall, so that it spans the row in either orientation.
    auto hairline = std::make_unique<ui::View>(ui::Rect{0, kRowHeight - 0.5, view().frame().size.height, thickness});
    hairline->setBackgroundColor(ui::Color::rgb(58, 58, 58, 0.2));
    cell->contentView().addSubview(std::move(hairline));
  }
  return cell;
}

void AboutViewControllerQuick::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  switch (indexPath.row) {
    case 0:
      ui::Application::openURL(platform::appAddress(platform::AppAddress::OtherProductStorePage));
      break;
    case 1:
      SettingsAndHelpMail::compose(*this, "", SettingsAndHelpMail::contactBody(SettingsAndHelpMail::Device::current()),
                                   false);
      break;
    case 2:
      SettingsAndHelpMail::compose(*this, kShareText, kReviewBody, false);
      break;
    default:
      break;
  }
  // The row is deselected right after its action, so it does not stay selected.
  tableView.deselectRow(indexPath, false);
}

// Buttons.

void AboutViewControllerQuick::onBackButtonPressed() {
  // Outside a navigation controller the button does nothing.
  if (ui::NavigationController* navigation = navigationController()) navigation->popViewController(true);
}

void AboutViewControllerQuick::onSiteButtonPressed() { ui::Application::openURL(AboutTheAppLinks::makerSite()); }

void AboutViewControllerQuick::onMediaButtonPressed(ui::Control& sender) {
  // Only Facebook and Twitter respond; the Instagram button does nothing. An unavailable network
  // or a failed text write shows the missing-account alert. Otherwise the network's sharing alert
  // is presented, parented to the sharing window.
  if (sender.tag() != kFacebookTag && sender.tag() != kTwitterTag) return;
  const bool facebook = sender.tag() == kFacebookTag;
  const SocialFolderShare::Network network =
      facebook ? SocialFolderShare::Network::Facebook : SocialFolderShare::Network::Twitter;
  const char* missing = facebook ? kFacebookMissing : kTwitterMissing;
  if (!SocialFolderShare::isAvailable(network)) {
    presentMissingAccount(missing);
    return;
  }
  const std::optional<std::string> share = SocialFolderShare::writeText(network, kShareText);
  if (!share) {
    presentMissingAccount(missing);
    return;
  }
  presentViewController(SocialFolderShare::makeAlert(network, *share, sharingParentWindow()), true);
}

void AboutViewControllerQuick::presentMissingAccount(const char* message) {
  // The alert has an empty title and a single OK cancel action with no handler.
  auto alert = std::make_unique<ui::AlertController>("", message, ui::AlertControllerStyle::Alert);
  alert->addAction({"OK", ui::AlertActionStyle::Cancel, {}});
  presentViewController(std::move(alert), true);
}
