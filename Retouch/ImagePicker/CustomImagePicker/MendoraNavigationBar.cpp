// Building the gallery's bar: title label and back button.
#include "Retouch/ImagePicker/CustomImagePicker/MendoraNavigationBar.h"

#include "platform/ui/Image.h"

MendoraNavigationBar::MendoraNavigationBar(const ui::Rect& frame) : NavigationBar(frame) {
  setBackgroundColor(ui::Color::white());
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth);

  auto title = std::make_unique<ui::Label>();
  title->setTextAlignment(ui::TextAlignment::Center);
  title->setTextColor(ui::Color::black());
  // Flexible margins on both sides keep the label centred while the bar's flexible width changes.
  title->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  // addSubview takes ownership of the label and returns the added view, so the cast gives setTitle
  // a pointer to the label the bar now holds.
  setTitle(static_cast<ui::Label*>(addSubview(std::move(title))));

  // The button is square with the bar's height: in a 44-high bar it spans x 5 to 49.
  const double side = frame.size.height;
  auto back = std::make_unique<ui::Button>(ui::Rect{{KBackButtonX, 0}, {side, side}});
  back->setImage(ui::Image::imageNamed("back_normal"), ui::kControlStateNormal);
  back->setImage(ui::Image::imageNamed("back_active"), ui::kControlStateHighlighted);
  // A tap pops only when a delegate is set; without one it does nothing.
  back->addTarget(this, [this](ui::Control&) {
    if (delegate()) delegate()->popViewController();
  }, ui::kControlEventTouchUpInside);
  setBackButton(static_cast<ui::Button*>(addSubview(std::move(back))));
}
