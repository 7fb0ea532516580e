// A button with its own selection state (normal, active, active with the settings indicator).
#pragma once

#include "platform/ui/Button.h"

#include <cstdint>
#include <optional>
#include <string>

// The state switches, depending on how the button was made, its background colour (a colour
// button), its icon and title colour (an icon button) and its background image. An icon button
// carries the small settings indicator ("more_quick") in its icon's corner, shown in state 3 and
// lit while a finger is on the button.
class CustomButton : public ui::Button {
 public:
  // The values of currentState; 1 is not used, and setButtonState ignores it.
  static constexpr uint16_t kStateNormal = 0;
  static constexpr uint16_t kStateActive = 2;
  static constexpr uint16_t kStateActiveWithSettings = 3;
  static constexpr int kSettingIconTag = 1010;
  static constexpr double kSettingIconFadeDuration = 0.5;

  explicit CustomButton(const ui::Rect& frame = {});
  CustomButton(const ui::Rect& frame, const std::string& title, const ui::Color& bgColor,
               const ui::Color& activeBgColor);
  CustomButton(const ui::Rect& frame, const std::string& title, const std::string& image,
               const std::string& activeImage);
  CustomButton(const ui::Rect& frame, const std::string& image, const std::string& activeImage);
  // A button whose look is its background images (the tag keeps this apart from the icon form).
  struct BackgroundImages {
    std::string bgImage;
    std::string activeImage;
  };
  CustomButton(const ui::Rect& frame, const BackgroundImages& images);

  void setButtonState(uint16_t state);
  uint16_t getCurrentState() const { return m_currentState; }

  void setBgImage(const std::string& bgImage, const std::string& activeBgImage);
  void setIconImage(const std::string& image, const std::string& activeIconImage);
  // Title colours for the normal and the pressed platform state (not kept for setButtonState);
  // the font too when one is given.
  void setBtnFont(const std::optional<ui::Font>& font, const ui::Color& textColor, const ui::Color& pressedTextColor);
  // Kept for setButtonState; nothing changes on screen until the next state change.
  void setTitleColorForBtnNormalState(const ui::Color& normal, const ui::Color& active);
  void setActiveSettingsImageRes(const std::string& name) { m_activeImageViewSettingsRes = name; }
  void setButtonExpandedStateWithColor(const ui::Color& color) { setBackgroundColor(color); }
  void setTitleOffset(float offset) { m_titleOffset = offset; }
  float getTitleOffset() const { return m_titleOffset; }

  // The icon's name for state 0 or 2; "" for any other state or a button without icon names.
  std::string getButtonImageNameForState(uint16_t state) const;
  static ui::Color getActiveTextColorForState(uint16_t state);
  // The state's background image becomes a 1 x 1 point image of the colour.
  void setBackgroundColor(const ui::Color& color, unsigned controlState);
  using ui::Button::setBackgroundColor;
  static ui::ImagePtr imageFromColor(const ui::Color& color);

  // Icon and title on one line, s points apart.
  void alignImgAndTxtinOneLineWithSpacing(float spacing);
  void alignImgAndTxtinOneLineVerticallyWithSpacing(float spacing);

  // The settings indicator of an icon button; null for the other forms.
  ui::ImageView* settingIcon() const { return m_settingIcon; }

 protected:
  bool beginTracking(const ui::Touch& touch) override;
  bool continueTracking(const ui::Touch& touch) override;
  void endTracking(const ui::Touch* touch) override;

 private:
  void initIcon(const std::string& image, const std::string& activeImage);
  void setIndicatorLit(bool lit);

  std::optional<ui::Color> m_bgColor;
  std::optional<ui::Color> m_bgActiveColor;
  uint16_t m_currentState = kStateNormal;
  std::string m_imageViewRes;
  std::string m_activeImageViewRes;
  std::string m_activeImageViewSettingsRes;
  ui::ImageView* m_settingIcon = nullptr;
  std::string m_bgImageName;
  std::string m_bgActiveImageName;
  float m_titleOffset = 0;
  std::optional<ui::Color> m_textColor;
  std::optional<ui::Color> m_activeTextColor;
};

// Whether a touch at point (in a control's coordinates) lies within the control's bounds grown by
// one bounds width to the left and right and one bounds height up and down.
bool isWithinTrackingArea(const ui::Rect& bounds, const ui::Point& point);
