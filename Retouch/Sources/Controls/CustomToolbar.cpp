// Laying out, adding, removing and marking the toolbar's buttons.
#include "Retouch/Sources/Controls/CustomToolbar.h"

#include "platform/ui/ImageContext.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// All four values are truncated toward zero, so button frames land on whole points.
ui::Rect customToolbarTruncated(double x, double y, double width, double height) {
  return {std::trunc(x), std::trunc(y), std::trunc(width), std::trunc(height)};
}

}  // namespace

CustomToolbar::CustomToolbar(const ui::Rect& frame, ui::ImagePtr backgroundImage) : ui::View(frame) {
  // The alpha covers the whole toolbar, buttons included.
  setAlpha(KAlpha);
  auto bg = std::make_unique<ui::ImageView>(ui::Rect{0, 0, frame.size.width, frame.size.height});
  bg->setImage(std::move(backgroundImage));
  bg->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  bg->setUserInteractionEnabled(true);
  m_bg = static_cast<ui::ImageView*>(addSubview(std::move(bg)));
  auto marker = std::make_unique<ui::ImageView>(ui::Image::imageNamed(KSelectionMarkerImage));
  marker->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  marker->setHidden(true);
  // The marker is added after the background and before any button, so it lies above the
  // background and below the buttons.
  m_selectedImgView = static_cast<ui::ImageView*>(addSubview(std::move(marker)));
}

ui::Button* CustomToolbar::buttonAt(int index) const {
  // The single bounds check behind every index-taking method; out of range gives null.
  if (index < 0 || size_t(index) >= m_items.size()) return nullptr;
  return m_items[size_t(index)];
}

double CustomToolbar::AdjustExistingButtonsToFitWithCount(int n) {
  double x = 0;
  // Returns x = 0 without touching anything when there are no slots or no buttons.
  if (n == 0 || m_items.empty()) return x;
  const ui::Size size = frame().size;
  // Equal slots with n - 1 gaps: width 320 and n = 4 give (320 - 15) / 4 = 76.25, buttons at x 0,
  // 81.25, 162.5, 243.75, truncated to 0, 81, 162, 243 and width 76.
  const double slot = (size.width - KGap * (n - 1)) / n;
  for (ui::Button* button : m_items) {
    button->setFrame(customToolbarTruncated(x, KVerticalInset, slot, size.height - 2 * KVerticalInset));
    const ui::ImagePtr image = button->imageForState(ui::kControlStateNormal);
    // Only an image wider than the slot is redrawn, and the redrawn one replaces the stored image,
    // so later layouts start from it; images are never enlarged.
    if (image && slot < image->size().width) {
      const ui::Size imageSize = image->size();
      button->setImage(imageWithImage(image, {slot, slot * imageSize.height / imageSize.width}), ui::kControlStateNormal);
    }
    // After the loop x is the button count times (slot + gap), which is where the next slot begins
    // when n exceeds the count.
    x += slot + KGap;
  }
  return x;
}

void CustomToolbar::AdjustExistingButtonsToFitWithCount(int n, ui::InterfaceOrientation /*orientation*/) {
  m_bg->setFrame({0, 0, frame().size.width, frame().size.height});
  AdjustExistingButtonsToFitWithCount(n);
}

void CustomToolbar::AddToolbarItemWithImage(ui::ImagePtr image, const void* target, ui::Control::Action action) {
  const int count = int(m_items.size());
  // Re-lays the existing buttons for one slot more; the returned x is where the new button's slot
  // begins.
  const double x = AdjustExistingButtonsToFitWithCount(count + 1);
  const ui::Size size = frame().size;
  // Divides one gap more than the re-layout does: width 320 with 3 buttons gives a slot of 76.25
  // but a new button 75 wide.
  const double width = (size.width - KGap * (count + 2)) / (count + 1);
  const double height = size.height - 2 * KVerticalInset;
  auto button = std::make_unique<ui::Button>(customToolbarTruncated(x, KVerticalInset, width, height));
  // The first button keeps only a flexible right margin; later ones flex on both sides.
  button->setAutoresizingMask(count == 0 ? unsigned(ui::kAutoresizingFlexibleRightMargin)
                                         : unsigned(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin));
  // Scaled down by width first, then by height, each time keeping the aspect ratio: 150 by 60 into
  // 75 by 40 becomes 75 by 30, already short enough.
  if (image && image->size().width > width) {
    const ui::Size imageSize = image->size();
    image = imageWithImage(image, {width, width * imageSize.height / imageSize.width});
  }
  if (image && image->size().height > height) {
    const ui::Size imageSize = image->size();
    image = imageWithImage(image, {height * imageSize.width / imageSize.height, height});
  }
  button->setImage(std::move(image), ui::kControlStateNormal);
  button->addTarget(target, std::move(action), ui::kControlEventTouchUpInside);
  // The toolbar owns the button as a subview; m_items keeps pointers in left-to-right order.
  m_items.push_back(static_cast<ui::Button*>(addSubview(std::move(button))));
}

void CustomToolbar::RemoveButtonAtIndex(int index) {
  ui::Button* button = buttonAt(index);
  if (!button) return;
  // Decided before the erase, while the size still counts the removed button.
  const bool wasLast = size_t(index) == m_items.size() - 1;
  m_items.erase(m_items.begin() + index);
  button->removeFromSuperview();
  // After removing the last button, the remaining ones keep the slots laid out for the old count.
  if (!wasLast) AdjustExistingButtonsToFitWithCount(int(m_items.size()));
}

void CustomToolbar::ButtonAtIndex(int index, bool enabled) {
  ui::Button* button = buttonAt(index);
  if (!button) return;
  // Disabled buttons are dimmed to 0.4 as well as disabled.
  button->setAlpha(enabled ? 1.0 : KDisabledAlpha);
  button->setEnabled(enabled);
}

void CustomToolbar::SetSelectedButtonAtIndex(int index) {
  ui::Button* button = buttonAt(index);
  if (!button) return;
  // The marker takes the button's current centre once; a later re-layout does not move it.
  m_selectedImgView->setCenter(button->center());
  m_selectedImgView->setHidden(false);
}

ui::Rect CustomToolbar::getToolbarItemFrameWithIndex(int index) const {
  const ui::Button* button = buttonAt(index);
  if (!button) return {};
  const ui::Rect item = button->frame();
  // The x is mirrored: toolbar width 320 and a button at 81 wide 76 give 320 - 81 - 76 = 163; the
  // y adds the toolbar's own top, placing it in the superview's coordinates.
  return {frame().size.width - item.minX() - item.size.width, frame().minY() + item.minY(), item.size.width, item.size.height};
}

ui::ImagePtr CustomToolbar::imageWithImage(const ui::ImagePtr& image, const ui::Size& size) {
  // Drawn at the main screen's scale; when no context can be made the result is null.
  std::unique_ptr<ui::ImageContext> context = ui::ImageContext::create(size, ui::Screen::mainScreen().scale());
  if (!context) return nullptr;
  image->drawInRect(context->cairo(), {0, 0, size.width, size.height});
  return context->image();
}
