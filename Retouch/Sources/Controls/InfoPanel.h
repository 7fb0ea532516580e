// The floating strip over the top toolbar: the zoom read-out, messages, and the wait state with its
// progress bar.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <functional>
#include <string>

namespace ui {
class ImageView;
class Label;
class ProgressView;
}  // namespace ui

class InfoPanelTestApi;

// The panel view itself stays transparent and takes no touches; what shows is its strip, whose
// alpha is the visible state. Owners drive it in a fixed order: icon, title, value, then show; a
// wait additionally reports progress and ends with hideProgress and a delayed hideInfoView. A
// progress display posts "InfoViewBecomeVisible" when it starts and every fade-out or quick hide
// posts "InfoViewBecomeUnvisible" first (object: the panel).
class InfoPanel : public ui::View {
 public:
  // The info types of the owners' calls.
  static constexpr int kTypeReadOut = 0;
  static constexpr int kTypeMessage = 1;
  static constexpr int kTypeProgress = 2;
  static constexpr int kTypeInformation = 3;

  static constexpr int kThemeDark = 0;
  static constexpr int kThemeLight = 1;

  static constexpr double kFadeDuration = 0.3;
  static constexpr double kProgressBarHeight = 3;
  // The stepping routine's climb: one eighth per second.
  static constexpr float kTimerStep = 0.125f;
  static constexpr double kTimerStepDuration = 1.0;

  static constexpr const char* kBecomeVisibleNotification = "InfoViewBecomeVisible";
  static constexpr const char* kBecomeUnvisibleNotification = "InfoViewBecomeUnvisible";

  explicit InfoPanel(const ui::Rect& frame);
  ~InfoPanel() override;

  // Theme 1 turns the strip white, 0 dark; other values are only stored. Label colours follow at
  // the next title or value call.
  void setInfoPanelColorTheme(int theme);
  void setNewOrigin(const ui::Point& origin);
  // While set, a progress display starts with the bar alone; the first report shows the labels.
  void setPanelTypeSmall(bool small) { m_isUnvisible = small; }
  // Once set, a completed fade-out leaves the panel's flags as they are.
  void setNeedStopAnimation(bool stop) { m_needStopAnimation = stop; }

  void setIconWithType(int type);
  void setTitle(const std::string& text, int type);
  void setValue(const std::string& text, int type);
  // The type-less forms: they make the label when it is missing (the initialiser's call).
  void setTitle(const std::string& text);
  void setValue(const std::string& text);

  // Types 0 to 3 show the strip (type 2 as a wait with its bar); any other type is only stored.
  void showInfoViewWithType(int type);
  void showInfoViewWithProgressAndTitle(const std::string& title);
  // Fades the strip away; faded, when given, runs once it is gone (not if the panel went first).
  void hideInfoView(std::function<void()> faded = {});
  void hideInfoViewQuickly();
  bool isInfoViewVisible() const;
  bool isPrevAnimationFinished() const { return m_isPanelAnimationFinished; }
  void removeAllAnimations();

  void initProgressView();
  // A fraction 0-1; acts only during a wait, and never moves the display backwards.
  void setProgressValue(double value);
  double getProgress() const;
  bool isProgressPanelVisible() const { return m_progressView != nullptr; }
  // Fades the bar out, then removes it.
  void hideProgress();
  // Moves the bar in eighths, one a second on the main run loop, until it passes the last
  // reported value; each step's percentage shows when its second ends.
  void updateTimer();

  // The shorter (true) or longer side of the device's screen.
  static float getSmallScreenSideWidth(bool smaller);

 private:
  friend class InfoPanelTestApi;

  void fadeIn();
  void fadeAnimationDidStop();
  void postNotification(const char* name);
  // The bar's frame along the bottom edge of the panel view.
  ui::Rect progressBarFrame() const;
  ui::Color themeTextColor() const;
  void setValueText(float fraction);
  // The tablet lays icon, title and value out as one line across the panel's middle. The title
  // alone: centred with the value beside it, 5 points to the left, half-way down.
  void centreTitleOnTablet();
  // Where the line starts, the value being this wide.
  double tabletLineStart(double valueWidth) const;
  // The icon (when shown) at x and the title after it, the panel's height; answers where the value
  // starts.
  double placeIconAndTitleFrom(double x);

  ui::ImageView* m_icon = nullptr;
  ui::Label* m_titleLabel = nullptr;
  ui::Label* m_valueLabel = nullptr;
  ui::ProgressView* m_progressView = nullptr;
  bool m_isPanelVisible = false;
  bool m_isPanelAnimationFinished = true;
  bool m_isUnvisible = false;
  ui::View* m_panelView = nullptr;
  ui::Label* m_waitLabel = nullptr;
  int m_panelType = 0;
  int m_panelColorSheme = kThemeDark;
  float m_futureValue = 0;
  float m_newFutureValue = 0;
  bool m_needStopAnimation = false;
};
