// The older pagers' page dots.
#include "Retouch/Help/WelcomePageDots.h"

#include "platform/ui/ImageView.h"

#include <cmath>

// Every dot is laid out with the empty ring's size; when that image is missing the size is zero
// rather than a null dereference.
ui::Size WelcomePageDots::dotSize() {
  const ui::ImagePtr empty = ui::Image::imageNamed(kEmptyDot);
  return empty ? empty->size() : ui::Size{};
}

void WelcomePageDots::addDots(ui::View& strip, int count, double viewWidth, double dotTop) {
  const ui::Size dot = dotSize();
  // Example: a 320-wide view with 10-wide dots starts at floor(160 - 20 - 30) = 110, and the next
  // dots follow at 140, 170 and 200.
  double x = std::floor(viewWidth / 2 - 2 * dot.width - 30);
  for (int k = 0; k < count; ++k) {
    auto image = std::make_unique<ui::ImageView>(ui::Image::imageNamed(k == 0 ? kCurrentDot : kEmptyDot));
    image->setFrame({x, dotTop, dot.width, dot.height});
    // The tag is the page index that showPage matches.
    image->setTag(k);
    strip.addSubview(std::move(image));
    x = std::floor(x) + dot.width + kDotGap;
  }
}

void WelcomePageDots::showPage(ui::View& strip, int page) {
  for (const auto& dot : strip.subviews())
    if (auto* image = dynamic_cast<ui::ImageView*>(dot.get()))
      image->setImage(ui::Image::imageNamed(dot->tag() == page ? kCurrentDot : kEmptyDot));
}
