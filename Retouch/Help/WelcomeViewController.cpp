// An older welcome screen with three text pages.
#include "Retouch/Help/WelcomeViewController.h"

#include "Retouch/Help/HelpNavigationButtons.h"
#include "Retouch/Sources/Controls/CustomLabel.h"
#include "platform/ui/ImageView.h"

#include <cmath>

namespace {

const ui::Color kWelcomePanelColour = ui::Color::rgb(72, 72, 72);

// Builds the label from a zero-height frame, then restores x and width while keeping the height
// the label settled on, so callers read the measured height from frame().
std::unique_ptr<CustomLabel> makeWelcomeLabel(const std::string& text, int size, double x, double y, double width,
                                              const ui::Color& colour) {
  auto label = std::make_unique<CustomLabel>(text, "Arial", size, ui::Rect{x, y, width, 0}, static_cast<float>(width));
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setTextColor(colour);
  ui::Rect frame = label->frame();
  frame.origin.x = x;
  frame.size.width = width;
  label->setFrame(frame);
  return label;
}

}  // namespace

// The view takes the constructor's frame, and viewDidLoad lays everything out from its bounds.
void WelcomeViewController::loadView() { setView(std::make_unique<ui::View>(m_frame)); }

void WelcomeViewController::viewDidLoad() {
  ui::View& root = view();
  const double W = root.bounds().size.width, H = root.bounds().size.height;
  root.setBackgroundColor(ui::Color::white());

  // The dark panel runs from y 160 to 70 points above the bottom. With H = 480 it is 250 tall and
  // ends at 410.
  const double panelHeight = std::floor(H - 230);
  auto panel = std::make_unique<ui::View>(ui::Rect{0, 160, W, panelHeight});
  panel->setBackgroundColor(kWelcomePanelColour);
  ui::View* panelView = panel.get();
  root.addSubview(std::move(panel));

  auto icon = std::make_unique<ui::ImageView>(ui::Image::imageNamed(kIcon));
  icon->sizeToFit();
  const ui::Size iconSize = icon->frame().size;
  // The icon is centred horizontally, with its middle on the panel's top edge at y 160.
  icon->setFrame({(W - iconSize.width) / 2, 160 - iconSize.height / 2, iconSize.width, iconSize.height});

  // The button: its caption 15 points in, the arrow pushed to the right end.
  auto caption = makeWelcomeLabel("Get Started", 16, 0, 0, W / 2, ui::Color::rgb(70, 190, 214));
  const ui::ImagePtr apply = ui::Image::imageNamed(kApplyImage);
  const double imageWidth = apply ? apply->size().width : 0;
  const double captionWidth = caption->getMinimumWidth();
  // The button allows 15 points before the caption and 15 after the image, so a caption 80 wide
  // and an image 20 wide give a 130-wide button.
  const double buttonWidth = std::floor(captionWidth + 30 + imageWidth);
  // The button fills the strip under the panel, less 15 points above and below. With H = 480 that
  // is floor(480 - 410 - 30) = 40, running from y 425 to 465.
  const double buttonHeight = std::floor(H - (160 + panelHeight) - 30);
  auto button = std::make_unique<ui::Button>(
      ui::Rect{W / 2 - std::floor(buttonWidth / 2), 160 + panelHeight + 15, buttonWidth, buttonHeight});
  button->setBackgroundColor(ui::Color::clear());
  button->setImage(apply, ui::kControlStateNormal);
  button->setImage(apply, ui::kControlStateHighlighted);
  // A left inset of button width minus image width minus 15 pushes the image to the right end, 15
  // points in.
  button->setImageEdgeInsets({0, buttonWidth - imageWidth - 15, 0, 0});
  const double captionHeight = caption->frame().size.height;
  caption->setFrame({15, (buttonHeight - captionHeight) / 2, captionWidth, captionHeight});
  // The caption takes no touches, so taps on it go to the button.
  caption->setUserInteractionEnabled(false);
  button->addSubview(std::move(caption));
  button->addTarget(this, [this](ui::Control& sender) { onAction(sender); }, ui::kControlEventTouchUpInside);
  m_btnGetStarted = button.get();
  root.addSubview(std::move(button));

  // The pager starts below the icon's lower half and leaves 30 points at the panel's bottom for
  // the page control.
  const double scrollHeight = panelHeight - (iconSize.height / 2 + 30);
  auto scroll = std::make_unique<ui::ScrollView>(ui::Rect{0, iconSize.height / 2, W, scrollHeight});
  scroll->setBackgroundColor(ui::Color::clear());
  scroll->setContentSize({kPageCount * W, scrollHeight});
  scroll->setPagingEnabled(true);
  scroll->setShowsHorizontalScrollIndicator(false);
  scroll->setDelegate(this);
  for (int k = 0; k < kPageCount; ++k) {
    auto title = makeWelcomeLabel(kPageTitle, 18, k * W + 30, 0, W - 60, ui::Color::white());
    auto text = makeWelcomeLabel(kPageText, 12, k * W + 30, 0, W - 60, ui::Color::white());
    const double titleHeight = title->frame().size.height, textHeight = text->frame().size.height;
    // Title, a 15-point gap and text are centred as one block. With a scroll height of 200, a
    // title 22 tall and text 60 tall, the title sits at 51.5 and the text at 88.5.
    const double titleY = scrollHeight / 2 - (textHeight + 15 + titleHeight) / 2;
    title->setFrame({k * W + 30, titleY, W - 60, titleHeight});
    text->setFrame({k * W + 30, titleY + titleHeight + 15, W - 60, textHeight});
    scroll->addSubview(std::move(title));
    scroll->addSubview(std::move(text));
  }
  m_scrollView = scroll.get();
  panelView->addSubview(std::move(scroll));

  // The 50 by 20 page control is centred in the 30 points under the pager.
  auto pages = std::make_unique<ui::PageControl>(ui::Rect{W / 2 - 25, iconSize.height / 2 + scrollHeight, 50, 20});
  pages->setNumberOfPages(kPageCount);
  pages->setCurrentPage(0);
  m_pageControl = pages.get();
  panelView->addSubview(std::move(pages));
  // The icon is added to the root after the panel so it draws over the panel's top edge.
  root.addSubview(std::move(icon));

  auto line1 = makeWelcomeLabel("Welcome to new", 22, 30, 30, W - 60, kWelcomePanelColour);
  // The second line's position is read before line1 is moved into the root; it sits 15 points
  // under the first line's bottom.
  const double line2Y = line1->frame().maxY() + 15;
  root.addSubview(std::move(line1));
  root.addSubview(makeWelcomeLabel("Mendora", 34, 30, line2Y, W - 60, kWelcomePanelColour));
}

void WelcomeViewController::onAction(ui::Control& sender) {
  if (&sender == m_btnGetStarted) dismissHelpPresentation(*this);
}

void WelcomeViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
  const double width = scrollView.bounds().size.width;
  // A zero, negative or NaN width would make the division meaningless, so the page control is left
  // unchanged.
  if (!(width > 0)) return;
  // The result is rounded to the nearest page: an offset of 330 in a 320-wide pager gives page 1.
  m_pageControl->setCurrentPage(static_cast<int>(std::lround(scrollView.contentOffset().x / width)));
}
