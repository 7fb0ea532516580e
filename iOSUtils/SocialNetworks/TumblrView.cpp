// The Tumblr panel's layout, what it offers its host, and how it ends.
#include "iOSUtils/SocialNetworks/TumblrView.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/BitmapContext.h"
#include "platform/LoopbackListener.h"
#include "platform/NotificationCenter.h"
#include "platform/OAuthFetcher.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ReleaseViewLater.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

#include <cairo.h>

#include <cmath>

// The orientation flag is ignored; the whole frame is dimmed with 40% black behind the sheet that
// buildPostView adds.
TumblrView::TumblrView(const ui::Rect& frame, bool /*portraitOrientation*/) : View(frame) {
  setBackgroundColor(ui::Color::black().withAlpha(0.4));
  buildPostView();
}

// The panel stops receiving notifications before any of its parts are torn down.
TumblrView::~TumblrView() {
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  // The stack's views live in the sheet; the controllers go first, while their views still exist.
  m_navigation.reset();
}

// The sheet is centred across the panel and cut to whole points: a panel 768 wide and a sheet 540
// wide give x = 114. Its top sits 100 points down on a pad and 50 elsewhere.
void TumblrView::buildPostView() {
  const double width = TumblrContentViewController::sheetWidth();
  const bool pad = SysInfo::sharedInfo().deviceProfile().isPad();
  auto post = std::make_unique<ui::View>(
      ui::Rect{std::trunc((bounds().size.width - width) / 2), pad ? 100.0 : 50.0, width, kSheetHeight});
  // The flexible side margins keep the sheet centred when the panel's width changes.
  post->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                            ui::kAutoresizingFlexibleBottomMargin);
  post->setBackgroundColor(ui::Color::white().withAlpha(0.5));
  post->layer().setCornerRadius(10);
  post->setClipsToBounds(true);
  // The sheet starts fully transparent, so it is not seen until its alpha is raised.
  post->setAlpha(0);
  m_postView = addSubview(std::move(post));

  auto root = std::make_unique<ui::ViewController>();
  root->setView(std::make_unique<ui::View>(ui::Rect{0, 0, width, kSheetHeight}));
  root->view().setBackgroundColor(ui::Color::clear());
  root->setTitle("TUMBLR");
  // Both bar buttons call back into the panel through the captured this.
  root->navigationItem().leftBarButtonItem = std::make_shared<ui::BarButtonItem>("Cancel", [this] { cancelClicked(); });
  m_postItem = std::make_shared<ui::BarButtonItem>("Post", [this] { tumblrClicked(); });
  root->navigationItem().rightBarButtonItem = m_postItem;
  auto background = std::make_unique<ui::View>(ui::Rect{0, 0, width, kSheetHeight});
  background->setBackgroundColor(ui::Color::rgb(223, 225, 229));
  background->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  m_messageBoxBgView = root->view().addSubview(std::move(background));

  m_navigation = std::make_unique<ui::NavigationController>(std::move(root));
  ui::NavigationBar& bar = m_navigation->navigationBar();
  // The bar shows the sheet through it in the panel's dark blue; its texts are light to be read there.
  bar.setTranslucent(true);
  bar.setBarTintColor(ui::Color::rgb(26, 30, 41));
  bar.setTintColor(ui::Color::white());
  bar.setTitleColor(ui::Color::white());
  // The controller's view is moved into the sheet and sized to it. The begin and end appearance
  // calls surround the move so the stack is told it is appearing.
  std::unique_ptr<ui::View> stack = m_navigation->takeView();
  stack->setFrame({0, 0, width, kSheetHeight});
  m_navigation->beginAppearanceTransition(true, false);
  m_postView->addSubview(std::move(stack));
  m_navigation->endAppearanceTransition();
  // Nothing to post to until the blogs are known.
  setPostEnabled(false);
}

// The item and the button the bar already shows are set separately. When the bar has no right
// button yet, only the item changes.
void TumblrView::setPostEnabled(bool enabled) {
  m_postItem->setEnabled(enabled);
  if (ui::Button* shown = m_navigation->navigationBar().rightButton()) shown->setEnabled(enabled);
}

void TumblrView::connectToTumblrWithImage(ui::ImagePtr image) {
  m_imageForTumblr = std::move(image);
  connectTumblr();
}

// Nothing happens before the table exists. A top inset of 44 with offset -44 starts the first row
// just below a 44-point bar.
void TumblrView::rotateView() {
  if (!m_contentTableView) return;
  m_contentTableView->setContentInset({44, 0, 0, 0});
  m_contentTableView->setContentOffset({0, -44});
}

// A null name returns nothing and leaves the stored lookup as it was. An unknown name also stores
// nothing, clearing the earlier result.
std::optional<std::string> TumblrView::getUrlByBlogName(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  const auto found = m_userBlogsDictionary.find(*name);
  m_userBlogUrlLookedUp = found == m_userBlogsDictionary.end() ? std::nullopt : std::optional(found->second);
  return m_userBlogUrlLookedUp;
}

void TumblrView::dismissKeyboardOnTap() { ui::TextView::endEditing(*this); }

// The target size is in points and becomes pixels at the screen's scale: 100×75 at scale 2 gives
// 200×150. A null image, a size that rounds below one pixel, or a bitmap that cannot be made all
// give a null image.
ui::ImagePtr TumblrView::resizeImage(const ui::ImagePtr& image, const ui::Size& newSize) {
  const double scale = ui::Screen::mainScreen().scale();
  const int width = static_cast<int>(std::lround(newSize.width * scale));
  const int height = static_cast<int>(std::lround(newSize.height * scale));
  if (!image || width < 1 || height < 1) return nullptr;
  const std::unique_ptr<platform::BitmapContext> bitmap = platform::BitmapContext::create(width, height);
  if (!bitmap) return nullptr;
  // The bitmap starts transparent with y upwards; the image draws in the window's sense, y downwards.
  cairo_t* cairo = bitmap->cairo();
  // Resetting and then scaling the matrix lets the image draw in points while filling every pixel.
  cairo_identity_matrix(cairo);
  cairo_scale(cairo, scale, scale);
  image->drawInRect(cairo, {0, 0, newSize.width, newSize.height});
  // The picture keeps the screen's scale, so its size in points is newSize.
  return ui::Image::imageWithPicture(bitmap->makeImage(platform::ImageOrientation::Up), scale);
}

// The login view is released later rather than at once. The fade runs only when the panel is in a
// superview; otherwise it stays where it is.
void TumblrView::closePanel() {
  if (m_loginView) {
    ui::releaseViewLater(m_loginView->removeFromSuperview());
    m_loginView = nullptr;
  }
  m_listener.reset();
  if (superview()) fadeOutAndRemove(ui::kAnimationOptionCurveEaseIn);
}

void TumblrView::fadeOutAndRemove(unsigned curve) {
  ui::View::animate(
      0.8, 0.2, curve, [this] { setAlpha(0); }, whileAlive([this](bool) { removeSelf(); }));
}

void TumblrView::removeSelf() {
  // The panel may be deep in one of its own calls: it goes once the current event is over.
  ui::TextView::endEditing(*this);
  m_listener.reset();
  ui::releaseViewLater(removeFromSuperview());
}

void TumblrView::showAlert(const std::string& title, const std::string& message) {
  // Pressing OK removes the panel, but only while it is still alive.
  showSocialAlert(title, message, localizedSocialText("OK"), whileAlive([this] {
                    ALGOTEST_LOG_ERROR("OK button pressed");
                    removeSelf();
                  }));
}
