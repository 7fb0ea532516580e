// Building the preview-mode bar and passing its taps on.
#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerToolBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

// The short side is used, so a button keeps its size in both orientations. Examples: a phone with
// a 320-point short side gives ceil((320 - 4) / 3) = 106, and a tablet with 768 gives ceil(153.6)
// = 154.
double PhotosViewControllerToolBar::buttonSide() {
  const ui::Size screen = ui::Screen::mainScreen().bounds().size;
  const double m = std::min(screen.width, screen.height);
  if (SysInfo::sharedInfo().deviceProfile().idiom != platform::UserInterfaceIdiom::Phone) return std::ceil(m * 0.2);
  return std::ceil((m - 4 * KButtonGap) / 3);
}

PhotosViewControllerToolBar::PhotosViewControllerToolBar(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::white());
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);

  const double s = buttonSide(), t = frame.size.height;
  // The strip holds three buttons and four gaps: one at each end and two between. With s = 154 it
  // is 466 wide, so on a 768-wide bar it starts at x = 151.
  const double stripWidth = 3 * s + 4 * KButtonGap;
  auto strip = std::make_unique<ui::View>(ui::Rect{{(frame.size.width - stripWidth) / 2, 0}, {stripWidth, t}});
  strip->setBackgroundColor(ui::Color{0, 0, 0, KStripAlpha});
  // Flexible side margins keep the strip centred when the bar's width changes.
  strip->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  ui::View* buttons = addSubview(std::move(strip));

  const auto addButton = [&](int mode, const std::string& picture) {
    // Button x is gap + mode × (s + gap): 1, then s + 2, then 2s + 3. The last one ends at 3s + 3,
    // leaving one gap before the strip's edge at 3s + 4.
    auto button = std::make_unique<ui::Button>(ui::Rect{{KButtonGap + mode * (s + KButtonGap), 0}, {s, t}});
    button->setBackgroundColor(ui::Color::rgb(KButtonGrey, KButtonGrey, KButtonGrey));
    // The tag carries the mode, which touchUpInside reads back.
    button->setTag(mode);
    button->setImage(ui::Image::imageNamed("gallery_" + picture + "_normal"), ui::kControlStateNormal);
    button->setImage(ui::Image::imageNamed("gallery_" + picture + "_highlighted"), ui::kControlStateHighlighted);
    // The handler captures this. The bar owns the strip, and the strip owns the button.
    button->addTarget(this, [this](ui::Control& sender) { touchUpInside(sender); }, ui::kControlEventTouchUpInside);
    return static_cast<ui::Button*>(buttons->addSubview(std::move(button)));
  };
  m_smallModeButton = addButton(0, "small");
  m_mediumModeButton = addButton(1, "medium");
  m_largeModeButton = addButton(2, "large");
}

void PhotosViewControllerToolBar::touchUpInside(ui::Control& sender) {
  // The tapped button's tag, 0, 1 or 2, goes to the delegate as the new mode.
  if (m_delegate) m_delegate->changePreviewMode(sender.tag());
}

void PhotosViewControllerToolBar::setSelectedButtonUsingPreviewMode(int mode) {
  ui::Button* button = mode == 2 ? m_largeModeButton : mode == 1 ? m_mediumModeButton : m_smallModeButton;
  // A marked button shows its highlighted picture in the normal state too, on white instead of
  // grey. Nothing here unmarks the other buttons.
  button->setImage(button->imageForState(ui::kControlStateHighlighted), ui::kControlStateNormal);
  button->setBackgroundColor(ui::Color::white());
}
