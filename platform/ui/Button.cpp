// The button's per-state values and the layout of its image and title.
#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

Button::Button(const Rect& frame) : Control(frame) {
  m_backgroundView = static_cast<ImageView*>(addSubview(std::make_unique<ImageView>()));
  m_imageView = static_cast<ImageView*>(addSubview(std::make_unique<ImageView>()));
  m_titleLabel = static_cast<Label*>(addSubview(std::make_unique<Label>()));
  // White matches the fallback of titleColorForState, and update() below then sets the current
  // state's values before the first frame.
  m_titleLabel->setTextColor(Color::white());
  m_titleLabel->setFont(Font::systemFont(15));
  m_titleLabel->setTextAlignment(TextAlignment::Center);
  m_titleLabel->setLineBreakMode(LineBreakMode::TruncateMiddle);
  update();
}

template <typename T>
std::optional<T> Button::lookUp(const std::map<unsigned, T>& values, unsigned state) {
  // Exact state first, then the normal state, else nothing, and each caller supplies its own
  // default: with only a normal title "OK", a highlighted button shows "OK"; with no titles at
  // all, "".
  auto found = values.find(state);
  if (found == values.end()) found = values.find(kControlStateNormal);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

std::string Button::titleForState(unsigned state) const { return lookUp(m_titles, state).value_or(""); }
Color Button::titleColorForState(unsigned state) const { return lookUp(m_titleColors, state).value_or(Color::white()); }
ImagePtr Button::imageForState(unsigned state) const { return lookUp(m_images, state).value_or(nullptr); }
ImagePtr Button::backgroundImageForState(unsigned state) const { return lookUp(m_backgroundImages, state).value_or(nullptr); }

// Each setter stores the value for its state and refreshes the shown parts, even when that state
// is not the current one; the inset and alignment setters below only mark layout.
void Button::setTitle(const std::string& title, unsigned state) { m_titles[state] = title, update(); }
void Button::setTitleColor(const Color& color, unsigned state) { m_titleColors[state] = color, update(); }
void Button::setImage(ImagePtr image, unsigned state) { m_images[state] = std::move(image), update(); }
void Button::setBackgroundImage(ImagePtr image, unsigned state) { m_backgroundImages[state] = std::move(image), update(); }
void Button::setContentEdgeInsets(const EdgeInsets& insets) { m_contentInsets = insets, setNeedsLayout(); }
void Button::setTitleEdgeInsets(const EdgeInsets& insets) { m_titleInsets = insets, setNeedsLayout(); }
void Button::setImageEdgeInsets(const EdgeInsets& insets) { m_imageInsets = insets, setNeedsLayout(); }
void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) { m_horizontal = alignment, setNeedsLayout(); }
void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment) { m_vertical = alignment, setNeedsLayout(); }
void Button::setAdjustsImageWhenHighlighted(bool adjusts) { m_adjustsImageWhenHighlighted = adjusts, update(); }

void Button::stateDidChange() { update(); }

void Button::update() {
  const unsigned current = state();
  m_titleLabel->setText(titleForState(current));
  m_titleLabel->setTextColor(titleColorForState(current));
  m_imageView->setImage(imageForState(current));
  m_backgroundView->setImage(backgroundImageForState(current));
  // Counts only a value stored under exactly the current state, not the normal fallback: an image
  // set only for normal is dimmed when highlighted, while an image set for the highlighted state
  // is shown as it is.
  const bool pressedWithoutImage = isHighlighted() && !m_images.count(current);
  m_imageView->setDimmed(m_adjustsImageWhenHighlighted && pressedWithoutImage);
  m_backgroundView->setDimmed(m_adjustsImageWhenHighlighted && isHighlighted() && !m_backgroundImages.count(current));
  const bool disabled = !isEnabled();
  // Disabled parts fade to kDisabledButtonImageAlpha (0.4) unless a value is stored for the
  // current state itself; otherwise alpha is 1.
  m_imageView->setAlpha(disabled && !m_images.count(current) ? kDisabledButtonImageAlpha : 1);
  m_backgroundView->setAlpha(disabled && !m_backgroundImages.count(current) ? kDisabledButtonImageAlpha : 1);
  setNeedsLayout();
}

// Ignores the proposed size and the title and image insets: an image of 20 by 20 and a title of 40
// by 18 with content insets of 5 on each side fit in 70 by 30.
Size Button::sizeThatFits(const Size&) const {
  const Size image = m_imageView->image() ? m_imageView->image()->size() : Size{};
  const Size title = m_titleLabel->text().empty() ? Size{} : m_titleLabel->sizeThatFits({0, 0});
  return {image.width + title.width + m_contentInsets.left + m_contentInsets.right,
          std::max(image.height, title.height) + m_contentInsets.top + m_contentInsets.bottom};
}

void Button::layoutSubviews() {
  // The background fills the whole bounds, not the content rectangle; the image and title go
  // through the virtual hooks so subclasses can move them.
  m_backgroundView->setFrame(bounds());
  const Rect content = contentRectForBounds(bounds());
  m_imageView->setFrame(imageRectForContentRect(content));
  m_titleLabel->setFrame(titleRectForContentRect(content));
}

Rect Button::contentRectForBounds(const Rect& bounds) const { return m_contentInsets.apply(bounds); }
Rect Button::imageRectForContentRect(const Rect& contentRect) const { return placeParts(contentRect).image; }
Rect Button::titleRectForContentRect(const Rect& contentRect) const { return placeParts(contentRect).title; }

Button::Placement Button::placeParts(const Rect& content) const {
  Size image = m_imageView->image() ? m_imageView->image()->size() : Size{};
  Size title = m_titleLabel->text().empty() ? Size{} : m_titleLabel->sizeThatFits({0, 0});
  // The title gives way to the image when both do not fit.
  title.width = std::min(title.width, std::max(0.0, content.size.width - image.width));
  // Fill gives the title all the width the image leaves, even beyond its text; a vertical Fill
  // stretches both parts to the content's height.
  if (m_horizontal == ContentHorizontalAlignment::Fill) title.width = std::max(0.0, content.size.width - image.width);
  if (m_vertical == ContentVerticalAlignment::Fill) image.height = title.height = content.size.height;

  const double groupWidth = image.width + title.width;
  // Centred by default: in content from x 0 to 100, an image 20 wide and a title 40 wide make a
  // group of 60 starting at 20, the image at 20 to 40 and the title at 40 to 80.
  double x = content.midX() - groupWidth / 2;
  if (m_horizontal == ContentHorizontalAlignment::Left || m_horizontal == ContentHorizontalAlignment::Fill) x = content.minX();
  if (m_horizontal == ContentHorizontalAlignment::Right) x = content.maxX() - groupWidth;
  auto top = [&](double height) {
    // Each part is aligned on its own height, so a short title is centred against a taller image;
    // Center takes the default branch.
    switch (m_vertical) {
      case ContentVerticalAlignment::Top:
      case ContentVerticalAlignment::Fill:
        return content.minY();
      case ContentVerticalAlignment::Bottom:
        return content.maxY() - height;
      default:
        return content.midY() - height / 2;
    }
  };
  // A part's insets narrow the area it is aligned in: a centred part moves by half the
  // difference of its insets, an edge-aligned one by the inset of its edge.
  auto shifted = [&](const Rect& r, const EdgeInsets& insets) {
    // Centred, insets of left 10 and right 0 move the part 5 to the right; left-aligned, the same
    // insets move it by 10.
    double dx = (insets.left - insets.right) / 2, dy = (insets.top - insets.bottom) / 2;
    if (m_horizontal == ContentHorizontalAlignment::Left || m_horizontal == ContentHorizontalAlignment::Fill) dx = insets.left;
    if (m_horizontal == ContentHorizontalAlignment::Right) dx = -insets.right;
    if (m_vertical == ContentVerticalAlignment::Top || m_vertical == ContentVerticalAlignment::Fill) dy = insets.top;
    if (m_vertical == ContentVerticalAlignment::Bottom) dy = -insets.bottom;
    return Rect{r.minX() + dx, r.minY() + dy, r.size.width, r.size.height};
  };
  // The title starts at the image's right edge before the shifts, which each part takes from its
  // own insets.
  return {shifted({x, top(image.height), image.width, image.height}, m_imageInsets),
          shifted({x + image.width, top(title.height), title.width, title.height}, m_titleInsets)};
}

}  // namespace ui
