// The three-state button: creation forms, state switching and the settings indicator's feedback.
#include "Retouch/Sources/Controls/CustomButton.h"

#include "platform/ui/CairoDrawing.h"
#include "platform/ui/ImageContext.h"

#include <cairo.h>

namespace {

const char* const kSettingIconImage = "more_quick";
const char* const kSettingIconActiveImage = "more_quick_active";

}  // namespace

// A touch counts as inside when it lies in the bounds grown by one width to each side and one
// height up and down, edges included. For bounds {0, 0, 40, 20} the area runs from x -40 to 80 and
// from y -20 to 40, so (70, 30) is inside and (90, 0) is not.
bool isWithinTrackingArea(const ui::Rect& bounds, const ui::Point& point) {
  const double width = bounds.size.width, height = bounds.size.height;
  const ui::Rect area{bounds.minX() - width, bounds.minY() - height, 3 * width, 3 * height};
  return point.x >= area.minX() && point.x <= area.maxX() && point.y >= area.minY() && point.y <= area.maxY();
}

CustomButton::CustomButton(const ui::Rect& frame) : ui::Button(frame) {}

// Keeping both colours is what lets setButtonState switch a colour button's background. The title
// is set for the normal platform state only.
CustomButton::CustomButton(const ui::Rect& frame, const std::string& title, const ui::Color& bgColor,
                           const ui::Color& activeBgColor)
    : ui::Button(frame), m_bgColor(bgColor), m_bgActiveColor(activeBgColor) {
  setTitle(title, ui::kControlStateNormal);
  setBackgroundColor(bgColor);
}

CustomButton::CustomButton(const ui::Rect& frame, const std::string& title, const std::string& image,
                           const std::string& activeImage)
    : ui::Button(frame) {
  setTitle(title, ui::kControlStateNormal);
  // The icon form with a title. Its settings icon starts as the active icon.
  initIcon(image, activeImage);
}

CustomButton::CustomButton(const ui::Rect& frame, const std::string& image, const std::string& activeImage)
    : ui::Button(frame) {
  initIcon(image, activeImage);
}

// The same image serves the normal and highlighted platform states, so pressing does not change
// the look. setButtonState later swaps both states to one image together.
CustomButton::CustomButton(const ui::Rect& frame, const BackgroundImages& images)
    : ui::Button(frame), m_bgImageName(images.bgImage), m_bgActiveImageName(images.activeImage) {
  const ui::ImagePtr normal = ui::Image::imageNamed(m_bgImageName);
  setBackgroundImage(normal, ui::kControlStateNormal);
  setBackgroundImage(normal, ui::kControlStateHighlighted);
}

// The settings-state icon name starts as the active icon's name. setActiveSettingsImageRes may
// replace it later, and setIconImage leaves it alone.
void CustomButton::initIcon(const std::string& image, const std::string& activeImage) {
  m_imageViewRes = image;
  m_activeImageViewRes = activeImage;
  m_activeImageViewSettingsRes = activeImage;
  setImage(ui::Image::imageNamed(image), ui::kControlStateNormal);
  // The icon view takes its place in the first layout; the indicator sits in its top right corner.
  layoutIfNeeded();
  auto indicator = std::make_unique<ui::ImageView>(ui::Image::imageNamed(kSettingIconImage));
  const ui::Rect own = indicator->frame();
  // The indicator keeps the size it was created with and sits at y 0 with its right edge on the
  // icon's right edge. With an icon 30 wide and an indicator 10 wide, it starts at x 20. Flexible
  // margins without flexible width move it rather than stretch it when the icon view resizes.
  indicator->setFrame({imageView().bounds().size.width - own.size.width, 0, own.size.width, own.size.height});
  indicator->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                 ui::kAutoresizingFlexibleTopMargin);
  // The tag identifies the indicator among the icon view's subviews. It stays hidden until state
  // 3.
  indicator->setTag(kSettingIconTag);
  indicator->setHidden(true);
  // The icon view owns the indicator; m_settingIcon only points at it.
  m_settingIcon = static_cast<ui::ImageView*>(imageView().addSubview(std::move(indicator)));
}

void CustomButton::setButtonState(uint16_t state) {
  // State 1 and any other value leave the button and m_currentState untouched.
  if (state != kStateNormal && state != kStateActive && state != kStateActiveWithSettings) return;
  const bool active = state != kStateNormal;
  // Only the colour constructor sets m_bgColor, so a colour button never swaps icons or title
  // colours here. States 2 and 3 both count as active.
  if (m_bgColor) {
    setBackgroundColor(active ? *m_bgActiveColor : *m_bgColor);
    // A button with no colours, icon names, text colours or background image names keeps its old
    // m_currentState.
    m_currentState = state;
  } else {
    if (!m_imageViewRes.empty()) {
      if (state == kStateNormal) {
        setImage(ui::Image::imageNamed(m_imageViewRes), ui::kControlStateNormal);
        if (m_settingIcon) m_settingIcon->setHidden(true);
      } else if (state == kStateActive) {
        setImage(ui::Image::imageNamed(m_activeImageViewRes), ui::kControlStateNormal);
      } else {
        setImage(ui::Image::imageNamed(m_activeImageViewSettingsRes), ui::kControlStateNormal);
        if (m_settingIcon) {
          // In state 3 the indicator starts fully transparent and fades in over
          // kSettingIconFadeDuration, 0.5 seconds. The animation captures the indicator itself,
          // not the button.
          m_settingIcon->setAlpha(0);
          m_settingIcon->setHidden(false);
          ui::View* indicator = m_settingIcon;
          ui::View::animate(kSettingIconFadeDuration, [indicator] { indicator->setAlpha(1); });
        }
      }
      m_currentState = state;
    }
    if (m_textColor) {
      // Without an active text colour, the active states reuse the normal one.
      setTitleColor(active ? m_activeTextColor.value_or(*m_textColor) : *m_textColor, ui::kControlStateNormal);
      m_currentState = state;
    }
  }
  // This runs after either branch above, so a colour or icon button that was given background
  // images through setBgImage swaps those too.
  if (!m_bgImageName.empty() || !m_bgActiveImageName.empty()) {
    const ui::ImagePtr image = ui::Image::imageNamed(active ? m_bgActiveImageName : m_bgImageName);
    setBackgroundImage(image, ui::kControlStateNormal);
    setBackgroundImage(image, ui::kControlStateHighlighted);
    m_currentState = state;
  }
}

// Unlike the background-image constructor, the highlighted platform state here shows the active
// image. This lasts until the next setButtonState, which gives both platform states one image.
void CustomButton::setBgImage(const std::string& bgImage, const std::string& activeBgImage) {
  m_bgImageName = bgImage;
  m_bgActiveImageName = activeBgImage;
  setBackgroundImage(ui::Image::imageNamed(bgImage), ui::kControlStateNormal);
  setBackgroundImage(ui::Image::imageNamed(activeBgImage), ui::kControlStateHighlighted);
}

// The pressed platform state shows the active icon. m_activeImageViewSettingsRes is not changed,
// so state 3 keeps its earlier icon.
void CustomButton::setIconImage(const std::string& image, const std::string& activeIconImage) {
  m_imageViewRes = image;
  m_activeImageViewRes = activeIconImage;
  setImage(ui::Image::imageNamed(image), ui::kControlStateNormal);
  setImage(ui::Image::imageNamed(activeIconImage), ui::kControlStateHighlighted);
}

// The colours take effect at once on the platform states and are not stored for setButtonState. A
// missing font leaves the label's font as it is.
void CustomButton::setBtnFont(const std::optional<ui::Font>& font, const ui::Color& textColor,
                              const ui::Color& pressedTextColor) {
  setTitleColor(textColor, ui::kControlStateNormal);
  setTitleColor(pressedTextColor, ui::kControlStateHighlighted);
  if (font) titleLabel().setFont(*font);
}

void CustomButton::setTitleColorForBtnNormalState(const ui::Color& normal, const ui::Color& active) {
  m_textColor = normal;
  m_activeTextColor = active;
}

std::string CustomButton::getButtonImageNameForState(uint16_t state) const {
  if (state == kStateNormal) return m_imageViewRes;
  if (state == kStateActive) return m_activeImageViewRes;
  // State 3 gives "" even when it has its own settings icon.
  return "";
}

ui::Color CustomButton::getActiveTextColorForState(uint16_t /*state*/) { return ui::Color::white(); }

ui::ImagePtr CustomButton::imageFromColor(const ui::Color& color) {
  // The image is a single pixel at scale 1, painted fully with the colour.
  const auto pixel = ui::ImageContext::create({1, 1}, 1);
  ui::setSourceColor(pixel->cairo(), color);
  cairo_paint(pixel->cairo());
  return pixel->image();
}

// A call with the colour alone, as in the colour constructor and setButtonState, reaches the
// ui::Button overload that the using declaration makes visible, not this one.
void CustomButton::setBackgroundColor(const ui::Color& color, unsigned controlState) {
  setBackgroundImage(imageFromColor(color), controlState);
}

void CustomButton::alignImgAndTxtinOneLineWithSpacing(float spacing) {
  // With a button 44 high and an icon 24 high, top is 10. The title is pushed right by spacing and
  // the icon keeps spacing clear on its right.
  const double top = (bounds().size.height - imageView().frame().size.height) / 2;
  setTitleEdgeInsets({top, spacing, 0, 0});
  setImageEdgeInsets({top, 0, 0, spacing});
}

void CustomButton::alignImgAndTxtinOneLineVerticallyWithSpacing(float spacing) {
  setTitleEdgeInsets({0, spacing, 0, 0});
  setImageEdgeInsets({0, 0, 0, spacing});
}

void CustomButton::setIndicatorLit(bool lit) {
  // Does nothing for the colour and background-image forms, which have no indicator. The image
  // changes even while the indicator is hidden.
  if (m_settingIcon) m_settingIcon->setImage(ui::Image::imageNamed(lit ? kSettingIconActiveImage : kSettingIconImage));
}

bool CustomButton::beginTracking(const ui::Touch& touch) {
  ui::Button::beginTracking(touch);
  // The indicator lights at every touch start, whatever the button's state. Returning true keeps
  // tracking going.
  setIndicatorLit(true);
  return true;
}

bool CustomButton::continueTracking(const ui::Touch& touch) {
  ui::Button::continueTracking(touch);
  // The indicator goes dark when the finger leaves the enlarged area and lights again when it
  // comes back.
  setIndicatorLit(isWithinTrackingArea(bounds(), touch.locationInView(this)));
  return true;
}

void CustomButton::endTracking(const ui::Touch* touch) {
  ui::Button::endTracking(touch);
  // The indicator goes dark however tracking ends; touch may be null.
  setIndicatorLit(false);
}
