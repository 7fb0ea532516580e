// The older quick tutorials pager and its re-layout after a rotation.
#include "Retouch/Help/TutorialsViewControllerQuick.h"

#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Help/TutorialsDescriptionViewControllerQuick.h"
#include "Retouch/Help/WelcomePageDots.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/AppAddresses.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>
#include <cmath>

namespace {

// A 3x phone draws the Back arrow further in.
constexpr double kLargeScaleThreshold = 2.9;
// Page numbers are drawn in dark blue at 0.28 alpha behind the page title.
constexpr double kNumberAlpha = 0.28;

bool tutorialsQuickOnTablet() { return SysInfo::sharedInfo().getIsiPadDevice(); }

// On a tablet the strip is a share of the view height, truncated by int(); on a phone it is a
// fixed height.
int tutorialsQuickDotStripHeight(double viewHeight) {
  return tutorialsQuickOnTablet() ? int(TutorialsViewControllerQuick::kTabletDotStripShare * viewHeight)
                                  : int(TutorialsViewControllerQuick::kPhoneDotStripHeight);
}

// Builds a clear, text-only button whose dark-blue title turns white while it is pressed.
std::unique_ptr<ui::Button> makeTutorialsQuickChoice(const std::string& title, const ui::Rect& frame, int fontSize,
                                                     ui::ContentHorizontalAlignment alignment) {
  auto button = std::make_unique<ui::Button>(frame);
  button->setBackgroundColor(ui::Color::clear());
  button->setTitle(title, ui::kControlStateNormal);
  button->titleLabel().setFont(helpFont(TutorialsViewControllerQuick::kTitleFont, fontSize));
  button->setTitleColor(TutorialsViewControllerQuick::darkBlue(), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::white(), ui::kControlStateHighlighted);
  button->setContentHorizontalAlignment(alignment);
  return button;
}

}  // namespace

TutorialsViewControllerQuick::Sizes TutorialsViewControllerQuick::sizesForDevice(bool tablet) {
  // A tablet gets larger values for each of the four text sizes that pages use.
  return tablet ? Sizes{90, 16, 30, 14} : Sizes{80, 14, 22, 12};
}

// Orientation decides which side is the width. Example: a 375 x 667 profile gives 667 x 375 in
// landscape.
ui::Size TutorialsViewControllerQuick::screenSize(ui::InterfaceOrientation orientation) {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  const double shorter = std::min(profile.screenWidth, profile.screenHeight);
  const double longer = std::max(profile.screenWidth, profile.screenHeight);
  return ui::isLandscape(orientation) ? ui::Size{longer, shorter} : ui::Size{shorter, longer};
}

double TutorialsViewControllerQuick::screenScale() { return SysInfo::sharedInfo().deviceProfile().scale; }

ui::InterfaceOrientation TutorialsViewControllerQuick::currentOrientation() { return helpWindowOrientation(); }

// The frame argument is ignored; loadView sizes the root from the current help window orientation
// instead.
TutorialsViewControllerQuick::TutorialsViewControllerQuick(const ui::Rect&) {}

void TutorialsViewControllerQuick::loadView() {
  setView(std::make_unique<ui::View>(ui::Rect{{0, 0}, screenSize(currentOrientation())}));
}

// The views are built only here, so every layout pointer stays null until then; layOutForSize
// checks for that.
void TutorialsViewControllerQuick::viewDidLoad() { createContent(); }

// The three arrays are parallel and must have the same length: the page count comes from
// m_numbers, and addPage reads the names and titles at the same index.
void TutorialsViewControllerQuick::createContent() {
  m_imageNames = {"tutorials_quick_basic", "tutorials_quick_retouch", "tutorials_quick_lines", "tutorials_quick_stamp"};
  m_numbers = {"1.", "2.", "3.", "4."};
  m_titles = {"basic tutorial", "removing unwanted content", "removing lines & spots", "using clone stamp"};
  const Sizes sizes = sizesForDevice(tutorialsQuickOnTablet());
  ui::View& root = view();
  const double W = root.bounds().size.width, H = root.bounds().size.height;
  // The strip height is needed before the pager is made, because the pager's height leaves room
  // for the strip.
  m_switchHighlightsHight = tutorialsQuickDotStripHeight(H);
  root.setBackgroundColor(darkBlue());

  auto title = std::make_unique<CustomLabel>(helpLocalized(kTitleKey), kTitleFont, 13, ui::Rect{}, W);
  title->setFrame({0, 0, W, kHeaderHeight});
  title->setTextColor(ui::Color::white());
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  root.addSubview(std::move(title));

  auto back = std::make_unique<ui::Button>(ui::Rect{0, 0, 0.4 * W, kHeaderHeight});
  back->setTitle(kBackTitle, ui::kControlStateNormal);
  back->titleLabel().setFont(helpFont(kTitleFont, 13));
  back->setTitleColor(greyBlue(), ui::kControlStateNormal);
  back->setBackgroundColor(ui::Color::clear());
  back->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  back->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
  const ui::ImagePtr arrow = ui::Image::imageNamed(kBackArrow);
  back->setImage(arrow, ui::kControlStateNormal);
  // The icon is inset 40 on a screen scale above 2.9 and 20 otherwise. The title is pushed past
  // the arrow, so with inset 20 and a 12-wide arrow it starts at 32.
  const double inset = screenScale() > kLargeScaleThreshold ? 40 : 20;
  back->setImageEdgeInsets({0, inset, 0, 0});
  back->setTitleEdgeInsets({0, inset + (arrow ? arrow->size().width : 0), 0, 0});
  back->addTarget(this, [this](ui::Control&) { onBackButtonPressed(); }, ui::kControlEventTouchUpInside);
  m_backButton = back.get();
  root.addSubview(std::move(back));

  auto content = std::make_unique<ui::View>(ui::Rect{0, kHeaderHeight, W, H - kHeaderHeight});
  content->setBackgroundColor(green());
  content->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight |
                               ui::kAutoresizingFlexibleBottomMargin);
  ui::View& area = *root.addSubview(std::move(content));
  const double contentHeight = H - kHeaderHeight;

  auto pager = std::make_unique<ui::ScrollView>(ui::Rect{0, 0, W, contentHeight - m_switchHighlightsHight});
  pager->setBackgroundColor(ui::Color::clear());
  pager->setPagingEnabled(true);
  pager->setShowsHorizontalScrollIndicator(false);
  const ui::Size pageSize = pager->bounds().size;
  // With paging on, one page is exactly the pager's width, and the content is that width times the
  // page count.
  pager->setContentSize({double(m_numbers.size()) * pageSize.width, pageSize.height});
  pager->setDelegate(this);
  m_scrollViewTut = static_cast<ui::ScrollView*>(area.addSubview(std::move(pager)));

  // Page origins are floored as they add up. Example: width 414.5 puts the pages at 0, 414, 828
  // and 1242.
  double x = 0;
  for (size_t i = 0; i < m_numbers.size(); ++i) {
    addPage(int(i), x, pageSize, sizes);
    x = std::floor(x + pageSize.width);
  }

  auto strip = std::make_unique<ui::View>(
      ui::Rect{0, contentHeight - m_switchHighlightsHight, pageSize.width, double(m_switchHighlightsHight)});
  strip->setBackgroundColor(ui::Color::clear());
  // The dots are centred vertically in the strip: (strip height - dot height) / 2.
  WelcomePageDots::addDots(*strip, int(m_numbers.size()), W,
                           (m_switchHighlightsHight - WelcomePageDots::dotSize().height) / 2);
  m_lightView = area.addSubview(std::move(strip));
  // The pager is moved above the dot strip in drawing order.
  area.bringSubviewToFront(m_scrollViewTut);
}

// Each page's picture is centred horizontally with its top at half the page height, and the number
// and title share a holder centred at a quarter of the height. The play/read row sits kRowMargin
// above the bottom. The picture, holder, row and page views are pushed into parallel vectors in
// page order for layOutForSize.
void TutorialsViewControllerQuick::addPage(int index, double x, const ui::Size& pageSize, const Sizes& sizes) {
  const double pw = pageSize.width, ph = pageSize.height;
  auto page = std::make_unique<ui::View>(ui::Rect{x, 0, pw, ph});
  page->setBackgroundColor(ui::Color::clear());

  auto picture = std::make_unique<ui::ImageView>(ui::Image::imageNamed(m_imageNames[size_t(index)]));
  const ui::Size natural = picture->image() ? picture->image()->size() : ui::Size{};
  picture->setFrame({(pw - natural.width) / 2, ph / 2, natural.width, natural.height});
  m_pageImageViews.push_back(static_cast<ui::ImageView*>(page->addSubview(std::move(picture))));

  // sizeToFit gives the number its natural height, which then fixes the holder's height; the title
  // is centred on the same point, so it lies over the number.
  auto number = std::make_unique<CustomLabel>(m_numbers[size_t(index)], kTitleFont, sizes.number, ui::Rect{}, pw);
  number->setTextAlignment(ui::TextAlignment::Center);
  number->setTextColor(darkBlue().withAlpha(kNumberAlpha));
  number->sizeToFit();
  auto title = std::make_unique<CustomLabel>(m_titles[size_t(index)], kTitleFont, sizes.title, ui::Rect{}, pw);
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setTextColor(ui::Color::white());
  title->setFrame({0, 0, pw, ph / 2});
  auto holder = std::make_unique<ui::View>(ui::Rect{0, 0, pw, number->frame().size.height});
  holder->setBackgroundColor(ui::Color::clear());
  const ui::Point holderMiddle{pw / 2, number->frame().size.height / 2};
  number->setCenter(holderMiddle);
  title->setCenter(holderMiddle);
  holder->addSubview(std::move(number));
  holder->addSubview(std::move(title));
  holder->setCenter({pw / 2, ph / 4});
  m_pageNumberViews.push_back(page->addSubview(std::move(holder)));

  ui::Label measure;
  measure.setFont(helpFont(kTitleFont, sizes.playRead));
  measure.setText("basic");
  // The row height is the measured height of the sample word at the play/read size plus 4,
  // floored. Example: 16.7 gives 20.
  const double R = std::floor(measure.sizeThatFits({1e6, 1e6}).height + 4);
  auto row = std::make_unique<ui::View>(ui::Rect{0, ph - kRowMargin - R, pw, R});
  row->setBackgroundColor(ui::Color::clear());
  // Play fills the left 0.4, right-aligned; read fills the right 0.4, left-aligned; and "or" sits
  // in the middle 0.2.
  auto play = makeTutorialsQuickChoice("play", {0, 0, 0.4 * pw, R}, sizes.playRead, ui::ContentHorizontalAlignment::Right);
  play->addTarget(this, [this](ui::Control& sender) { onTutorialPlay(sender); }, ui::kControlEventTouchUpInside);
  row->addSubview(std::move(play));
  auto read =
      makeTutorialsQuickChoice("read", {0.6 * pw, 0, 0.4 * pw, R}, sizes.playRead, ui::ContentHorizontalAlignment::Left);
  read->addTarget(this, [this](ui::Control& sender) { onTutorialRead(sender); }, ui::kControlEventTouchUpInside);
  row->addSubview(std::move(read));
  auto orLabel = std::make_unique<CustomLabel>("or", kOrFont, sizes.orText, ui::Rect{}, 0.2 * pw);
  orLabel->setTextAlignment(ui::TextAlignment::Center);
  orLabel->setTextColor(darkBlue());
  orLabel->setCenter({pw / 2, std::floor(R / 2)});
  row->addSubview(std::move(orLabel));
  m_pagePlayReadViews.push_back(page->addSubview(std::move(row)));

  m_pageViews.push_back(m_scrollViewTut->addSubview(std::move(page)));
}

void TutorialsViewControllerQuick::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const double width = scrollView.bounds().size.width;
  if (width <= 0) return;
  // The page index is the offset divided by the width, truncated. A zero width is skipped so the
  // division never runs.
  WelcomePageDots::showPage(*m_lightView, int(scrollView.contentOffset().x / width));
}

void TutorialsViewControllerQuick::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double) {
  const ui::Size screen = screenSize(orientation);
  // Uses the device's screen size for the coming orientation, truncated to whole points.
  layOutForSize(int(screen.width), int(screen.height));
}

void TutorialsViewControllerQuick::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  ui::ViewController::viewWillTransitionToSize(size, coordinator);
  layOutForSize(int(size.width), int(size.height));
}

// The current page is read with the old width before anything is resized, then restored at the new
// width. Example: an old width of 375 and offset 750 give page 2, and a new width of 667 puts the
// offset at 1334. Pictures and rows keep their sizes and are only moved; the rows now sit flush
// with the pager's bottom.
void TutorialsViewControllerQuick::layOutForSize(int width, int height) {
  // Returns early if called before createContent has built the pager.
  if (m_scrollViewTut == nullptr) return;
  const double W = width, H = height;
  m_switchHighlightsHight = tutorialsQuickDotStripHeight(H);
  const double oldWidth = m_scrollViewTut->bounds().size.width;
  const int page = oldWidth > 0 ? int(m_scrollViewTut->contentOffset().x / oldWidth) : 0;

  const double pagerHeight = H - kHeaderHeight - m_switchHighlightsHight;
  m_scrollViewTut->setFrame({0, 0, W, pagerHeight});
  m_scrollViewTut->setContentSize({double(m_pageViews.size()) * W, pagerHeight});
  m_scrollViewTut->setContentOffset({page * W, 0});
  for (size_t i = 0; i < m_pageViews.size(); ++i) {
    m_pageViews[i]->setFrame({double(i) * W, 0, W, pagerHeight});
    ui::View& picture = *m_pageImageViews[i];
    const ui::Size pictureSize = picture.frame().size;
    picture.setFrame({(W - pictureSize.width) / 2, pagerHeight / 2, pictureSize.width, pictureSize.height});
    m_pageNumberViews[i]->setCenter({W / 2, pagerHeight / 4});
    ui::View& row = *m_pagePlayReadViews[i];
    const ui::Size rowSize = row.frame().size;
    row.setFrame({(W - rowSize.width) / 2, pagerHeight - rowSize.height, rowSize.width, rowSize.height});
  }
  const ui::Size strip = m_lightView->frame().size;
  // The strip keeps its size; it is centred on floor(W / 2), with its vertical centre at a share
  // of H above the bottom of the content area.
  m_lightView->setFrame({std::floor(W / 2) - strip.width / 2,
                         (H - kHeaderHeight) - kRelaidDotCentreShare * H - strip.height / 2, strip.width, strip.height});
}

void TutorialsViewControllerQuick::onTutorialPlay(ui::Control&) {
  // Opens the address that platform::appAddress gives for MakerSite.
  ui::Application::openURL(platform::appAddress(platform::AppAddress::MakerSite));
}

void TutorialsViewControllerQuick::onTutorialRead(ui::Control& sender) {
  ui::NavigationController* navigation = navigationController();
  // Without a navigation controller the tap does nothing. Otherwise the description screen is
  // presented at this view's size, with the pressed button's tag.
  if (navigation == nullptr) return;
  const ui::Size size = view().bounds().size;
  navigation->presentViewController(
      std::make_unique<TutorialsDescriptionViewControllerQuick>(ui::Rect{{0, 0}, size}, sender.tag()), true);
}

void TutorialsViewControllerQuick::onBackButtonPressed() {
  // Asks the navigation controller to support portrait only before popping back to the start
  // screen.
  sendOrientationSelector(navigationController(), KSetSupportedVCOrientationPortrait);
  popAndTellStartScreen(*this);
}
