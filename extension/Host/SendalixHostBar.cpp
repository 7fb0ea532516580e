// The host bar's look and its two buttons.
#include "extension/Host/SendalixHostBar.h"

#include <memory>

#include "platform/ui/Font.h"

namespace sendalix_host {
namespace {

// Buttons are 90 wide and sit 8 in from each side. On a 375-wide bar, Cancel spans 8 to 98 and
// Done spans 277 to 367.
constexpr double KHostBarButtonWidth = 90;
constexpr double KHostBarSideMargin = 8;
constexpr double KHostBarTitleSize = 17;

// Builds a button at frame, styled for its normal, pressed and disabled states, that runs action
// on touch-up-inside. The bar owns the added button, and the returned pointer refers to that
// subview.
ui::Button* addHostBarButton(ui::View& bar, const ui::Rect& frame, const char* title, unsigned autoresizing,
                             bool bold, std::function<void()> action) {
  auto button = std::make_unique<ui::Button>(frame);
  button->setTitle(title, ui::kControlStateNormal);
  button->setTitleColor(ui::Color::rgb(0, 122, 255), ui::kControlStateNormal);
  // Pressed, the title keeps its blue at 0.3 opacity; disabled, it turns grey.
  button->setTitleColor(ui::Color::rgb(0, 122, 255, 0.3), ui::kControlStateHighlighted);
  button->setTitleColor(ui::Color::rgb(142, 142, 147), ui::kControlStateDisabled);
  button->titleLabel().setFont(bold ? ui::Font::boldSystemFont(KHostBarTitleSize) : ui::Font::systemFont(KHostBarTitleSize));
  button->setAutoresizingMask(autoresizing);
  button->addTarget(&bar, [action = std::move(action)](ui::Control&) { action(); }, ui::kControlEventTouchUpInside);
  return static_cast<ui::Button*>(bar.addSubview(std::move(button)));
}

}  // namespace

HostBar::HostBar(double width, std::function<void()> cancel, std::function<void()> done)
    : ui::View(ui::Rect(0, 0, width, KHeight)) {
  setBackgroundColor(ui::Color::rgb(247, 247, 247));
  // Only the bar's width follows its superview. Each button keeps its width and stays at its own
  // side through its flexible opposite margin.
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  m_cancel = addHostBarButton(*this, ui::Rect(KHostBarSideMargin, 0, KHostBarButtonWidth, KHeight), "Cancel",
                              ui::kAutoresizingFlexibleRightMargin, false, std::move(cancel));
  m_done = addHostBarButton(*this,
                            ui::Rect(width - KHostBarSideMargin - KHostBarButtonWidth, 0, KHostBarButtonWidth, KHeight),
                            "Done", ui::kAutoresizingFlexibleLeftMargin, true, std::move(done));
}

void HostBar::setButtonsEnabled(bool enabled) {
  m_cancel->setEnabled(enabled);
  m_done->setEnabled(enabled);
}

}  // namespace sendalix_host
