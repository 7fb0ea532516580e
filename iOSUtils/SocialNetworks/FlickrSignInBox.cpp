// Building, growing in and removing the photo service's sign-in box.
#include "iOSUtils/SocialNetworks/FlickrSignInBox.h"

#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

constexpr double KFlickrBoxAlpha = 0.95;
constexpr double KFlickrCloseButtonSide = 32;
// The negative top sets the close button 5 points above the box's top edge.
constexpr double KFlickrCloseButtonTop = -5;
// Where the page stood: inset from the box's sides, below the close button.
constexpr double KFlickrPageInset = 5;
constexpr double KFlickrPageTop = 25;
constexpr double KFlickrPageLineFontSize = 17;
// The box starts at this scale and grows to full size over KGrowDuration.
constexpr double KFlickrStartScale = 0.001;
const ui::Color KFlickrDimmingColor = ui::Color::rgb(26, 30, 41, 0.5);

constexpr unsigned KFlickrFlexibleSize = ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight;
constexpr unsigned KFlickrFlexibleMargins = ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                            ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin;

// The view that stands for the screen: three levels up from the host's view, or as high as there is.
ui::View& flickrScreenView(ui::View& hostView) {
  ui::View* screen = &hostView;
  // The walk goes up three superviews at most and stops early at the root. With a host inside a
  // and a inside b (the root), b is the screen.
  for (int level = 0; level < 3 && screen->superview(); ++level) screen = screen->superview();
  return *screen;
}

}  // namespace

FlickrSignInBox::FlickrSignInBox(ui::View& hostView, bool tablet, std::function<void()> onClose) {
  ui::View& screen = flickrScreenView(hostView);
  const ui::Rect screenFrame = screen.frame();
  auto loginView = std::make_unique<ui::View>(screenFrame);
  // On a tablet the box keeps a fixed size and is centred over a dimming layer. Otherwise it
  // covers the screen's frame and resizes with it.
  if (tablet) {
    // The screen's frame is already in the window's orientation: no sides to swap.
    auto dimming = std::make_unique<ui::View>(screenFrame);
    dimming->setBackgroundColor(KFlickrDimmingColor);
    dimming->setAutoresizingMask(KFlickrFlexibleSize);
    // The dimming layer goes into the host's view, sized to the screen's frame, while the box
    // itself goes into the screen view.
    ui::View* placed = hostView.addSubview(std::move(dimming));
    m_disabledView = {placed, placed->lifetime()};
    loginView->setFrame({0, 0, KTabletWidth, KTabletHeight});
    // The centre is set after setFrame, which placed the box at 0,0. The host's centre is
    // converted into the screen's coordinates.
    loginView->setCenter(screen.convertPointFrom(hostView.center(), hostView.superview()));
    loginView->setAutoresizingMask(KFlickrFlexibleMargins);
  } else {
    loginView->setAutoresizingMask(KFlickrFlexibleSize);
  }
  loginView->setAutoresizesSubviews(true);
  loginView->setBackgroundColor(ui::Color::black());
  loginView->setAlpha(KFlickrBoxAlpha);
  // The size is read after the layout is chosen, so the label and the button fit either case.
  const double width = loginView->bounds().size.width;
  const double height = loginView->bounds().size.height;

  // On a 320 by 480 screen the label's frame is {5, 25, 310, 450}.
  auto pageLine = std::make_unique<ui::Label>(ui::Rect{KFlickrPageInset, KFlickrPageTop, width - 2 * KFlickrPageInset,
                                                       height - KFlickrPageTop - KFlickrPageInset});
  pageLine->setAutoresizingMask(KFlickrFlexibleSize);
  pageLine->setText(localizedSocialText(KContinueInBrowserText));
  pageLine->setFont(ui::Font::systemFont(KFlickrPageLineFontSize));
  pageLine->setTextColor(ui::Color::white());
  pageLine->setTextAlignment(ui::TextAlignment::Center);

  auto closeButton = std::make_unique<ui::Button>(
      ui::Rect{width - KFlickrCloseButtonSide, KFlickrCloseButtonTop, KFlickrCloseButtonSide, KFlickrCloseButtonSide});
  closeButton->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleBottomMargin);
  closeButton->setImage(ui::Image::imageNamed("close.png"), ui::kControlStateNormal);
  // The closure owns onClose, and each touch that ends inside the button calls it.
  closeButton->addTarget(
      this, [onClose = std::move(onClose)](ui::Control&) { onClose(); }, ui::kControlEventTouchUpInside);

  ui::View* box = screen.addSubview(std::move(loginView));
  m_loginView = {box, box->lifetime()};
  // The transform is set once the box is on screen. The label and the button are added afterwards
  // and scale with it.
  box->setTransform(platform::AffineTransform::scaling(KFlickrStartScale, KFlickrStartScale));
  ui::View::animate(KGrowDuration, 0, ui::kAnimationOptionCurveEaseIn,
                    [box] { box->setTransform(platform::AffineTransform::identity()); });
  m_pageLine = static_cast<ui::Label*>(box->addSubview(std::move(pageLine)));
  m_closeButton = static_cast<ui::Button*>(box->addSubview(std::move(closeButton)));
}

FlickrSignInBox::~FlickrSignInBox() {
  // Only views that live() still returns are removed. The box's label and button leave with it.
  for (const PlacedView* placed : {&m_loginView, &m_disabledView}) {
    if (ui::View* view = placed->live()) view->removeFromSuperview();
  }
}

ui::View* FlickrSignInBox::loginView() const { return m_loginView.live(); }

// On a phone m_disabledView is never assigned in the constructor.
ui::View* FlickrSignInBox::disabledView() const { return m_disabledView.live(); }
