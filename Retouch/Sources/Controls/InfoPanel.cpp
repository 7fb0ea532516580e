// The information panel: read-outs, messages and the wait state with its progress bar.
#include "Retouch/Sources/Controls/InfoPanel.h"

#include "Retouch/Sources/Controls/LanguageLook.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// The panel's numbers, in points.
constexpr double kInfoPanelTitleFontSize = 12;
constexpr double kInfoPanelMessageFontSize = 14;
constexpr double kInfoPanelWaitFontSize = 8;
constexpr double kInfoPanelPhoneValueFontSize = 18;
constexpr double kInfoPanelTabletValueFontSize = 21;
constexpr double kInfoPanelTitleExtraHeight = 2;
constexpr double kInfoPanelGap = 10;
constexpr double kInfoPanelPlaceholderWidth = 100;
constexpr double kInfoPanelTabletValueAlpha = 0.6;
// The Cyrillic look's value offset.
constexpr double kInfoPanelCyrillicValueOffset = -2;

// The dark theme's strip and bar track, and the light theme's bar fill.
const ui::Color kInfoPanelDarkStrip = ui::Color::rgb(34, 39, 53);
const ui::Color kInfoPanelDarkTrack = ui::Color::rgb(56, 68, 94);
const ui::Color kInfoPanelLightBarTint = ui::Color::rgb(109, 120, 149);

// Asked of the device profile on every call, so each layout step decides tablet or phone afresh.
bool infoPanelOnTablet() { return SysInfo::sharedInfo().deviceProfile().isPad(); }

// half(x) of the layout rules: truncated, halved, truncated.
double infoPanelHalf(double x) { return static_cast<int>(x) / 2; }
// Casting to int drops the fraction towards zero: 23.44 gives 23 and -2.5 gives -2.
double infoPanelTrunc(double x) { return static_cast<int>(x); }

// Uses the current language look's font, falling back to the system font of the same size when
// that name yields none.
ui::Font infoPanelFont(double size) {
  return ui::Font::fontWithName(LanguageLook::current().fontName(), size).value_or(ui::Font::systemFont(size));
}

// The Cyrillic look gets -2 and every other look 0; callers add it to a value's y, or on a tablet
// to its width.
double infoPanelValueOffset() {
  return LanguageLook::current().cyrillic ? kInfoPanelCyrillicValueOffset : 0;
}

// The label's text size rounded up to whole points, at the label's current origin.
void fitInfoPanelLabel(ui::Label& label) {
  // An empty size asks for the text's natural size, and each side is rounded up: 57.3 by 14.2
  // becomes 58 by 15.
  const ui::Size size = label.sizeThatFits({});
  label.setFrame({label.frame().origin, {std::ceil(size.width), std::ceil(size.height)}});
}

// The origin stays put, so the label grows downward; titles get 2 extra points this way.
void growInfoPanelLabel(ui::Label& label, double extraHeight) {
  ui::Rect frame = label.frame();
  frame.size.height += extraHeight;
  label.setFrame(frame);
}

void moveInfoPanelView(ui::View& view, double x, double y) {
  view.setFrame({{x, y}, view.frame().size});
}

// "%0.f%%" of the fraction: a whole percentage rounded to nearest.
std::string infoPanelPercent(float fraction) {
  char text[32];
  // A precision of 0 rounds to a whole number: 0.426 gives 42.6 and so "43%".
  std::snprintf(text, sizeof text, "%0.f%%", static_cast<double>(fraction) * 100);
  return text;
}

// Localised through the main bundle, then title-cased by the current language look.
std::string infoPanelPleaseWait() {
  return LanguageLook::current().titleCase(platform::Bundle::mainBundle().localizedString("Please wait"));
}

}  // namespace

// The panel view is clear, hidden and ignores touches; only the strip shows, and it starts at
// alpha 0 so the first show fades it in. The icon and both labels are made here in this order,
// because the typed setTitle and setValue dereference the labels and the type-less forms read the
// icon to place them.
InfoPanel::InfoPanel(const ui::Rect& frame) : ui::View(frame) {
  setBackgroundColor(ui::Color::clear());
  setHidden(true);
  setUserInteractionEnabled(false);
  auto strip = std::make_unique<ui::View>(ui::Rect{0, 0, frame.size.width, frame.size.height});
  strip->setBackgroundColor(kInfoPanelDarkStrip);
  strip->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  strip->setAlpha(0);
  m_panelView = addSubview(std::move(strip));
  // The first call makes the visible icon; setTitle("") and setValue("") then make the title and
  // value labels.
  setIconWithType(kTypeReadOut);
  setTitle("");
  setValue("");
}

InfoPanel::~InfoPanel() {
  // updateTimer queues its steps on the main run loop under this panel and their blocks capture
  // this, so they are cancelled before the panel goes.
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

// For a 375 by 812 screen, true gives 375 and false 812.
float InfoPanel::getSmallScreenSideWidth(bool smaller) {
  const platform::DeviceProfile& profile = SysInfo::sharedInfo().deviceProfile();
  return static_cast<float>(smaller ? std::min(profile.screenWidth, profile.screenHeight)
                                    : std::max(profile.screenWidth, profile.screenHeight));
}

ui::Color InfoPanel::themeTextColor() const {
  // Only the light theme gets black text; dark and any other stored value get white.
  return m_panelColorSheme == kThemeLight ? ui::Color::black() : ui::Color::white();
}

void InfoPanel::setInfoPanelColorTheme(int theme) {
  m_panelColorSheme = theme;
  if (theme == kThemeLight) m_panelView->setBackgroundColor(ui::Color::white());
  if (theme == kThemeDark) m_panelView->setBackgroundColor(kInfoPanelDarkStrip);
}

void InfoPanel::setNewOrigin(const ui::Point& origin) { setFrame({origin, frame().size}); }

// The first call, from the constructor, makes the icon 1/16 of the short side in from the left
// (375 gives 23) and vertically centred, whatever the type. Every later call removes it; for types
// 0, 1 and 3 a hidden copy takes its origin, and for any other type no icon is left.
void InfoPanel::setIconWithType(int type) {
  const double smallSide = getSmallScreenSideWidth(true);
  const double height = m_panelView->frame().size.height;
  if (m_icon == nullptr) {
    auto icon = std::make_unique<ui::ImageView>(ui::Image::imageNamed("zoom_icon"));
    const double iconHeight = icon->frame().size.height;
    moveInfoPanelView(*icon, infoPanelTrunc(smallSide * 0.0625), infoPanelHalf(height - iconHeight));
    icon->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
    m_icon = static_cast<ui::ImageView*>(m_panelView->addSubview(std::move(icon)));
    return;
  }
  const ui::Point origin = m_icon->frame().origin;
  m_icon->removeFromSuperview();
  m_icon = nullptr;
  if (type != kTypeReadOut && type != kTypeMessage && type != kTypeInformation) return;
  auto icon = std::make_unique<ui::ImageView>(ui::Image::imageNamed("zoom_icon"));
  moveInfoPanelView(*icon, origin.x, origin.y);
  icon->setHidden(true);
  icon->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
  m_icon = static_cast<ui::ImageView*>(m_panelView->addSubview(std::move(icon)));
}

// x0 is 1/16 of the short side, or for read-outs the short side divided by 2.8 and by 7 (375 gives
// 19), moved past a shown icon and the 10-point gap. The title is refitted with 2 extra points of
// height; a tablet then centres the whole line, a phone centres the title vertically at x0.
void InfoPanel::setTitle(const std::string& text, int type) {
  const double smallSide = getSmallScreenSideWidth(true);
  const double width = m_panelView->frame().size.width, height = m_panelView->frame().size.height;
  const bool iconShown = m_icon != nullptr && !m_icon->isHidden();
  const double iconWidth = m_icon != nullptr ? m_icon->frame().size.width : 0;
  const LanguageLook look = LanguageLook::current();
  double x0 = type != kTypeReadOut ? infoPanelTrunc(smallSide * 0.0625) : infoPanelTrunc(smallSide / 2.8 / 7);
  if (iconShown) x0 = infoPanelTrunc(x0 + iconWidth + kInfoPanelGap);

  ui::Label& title = *m_titleLabel;
  title.setTextColor(themeTextColor());
  title.setFont(infoPanelFont(kInfoPanelTitleFontSize));
  title.setText(look.titleCase(text));
  title.setHidden(false);
  fitInfoPanelLabel(title);
  growInfoPanelLabel(title, kInfoPanelTitleExtraHeight);
  const double titleHeight = title.frame().size.height;
  if (infoPanelOnTablet()) {
    centreTitleOnTablet();
  } else {
    moveInfoPanelView(title, x0, infoPanelHalf(height - titleHeight));
  }

  // The wait line belongs to progress displays only; every other type hides it.
  if (type != kTypeProgress && m_waitLabel != nullptr) m_waitLabel->setHidden(true);
  // Messages are refitted at 14 points and centred both ways, staying centred as the strip
  // resizes.
  if (type == kTypeMessage) {
    title.setFont(infoPanelFont(kInfoPanelMessageFontSize));
    fitInfoPanelLabel(title);
    growInfoPanelLabel(title, kInfoPanelTitleExtraHeight);
    moveInfoPanelView(title, infoPanelHalf(width - title.frame().size.width), infoPanelHalf(height - title.frame().size.height));
    title.setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
  }
  // On a phone a wait puts a new "Please wait" line above the title at x0, replacing any earlier
  // one. The pair is centred vertically with a sixth of the wait line's height between: height 44,
  // wait 10 and title 16 give spacing 1, the wait line at y 8 and the title at 19.
  if (type == kTypeProgress && !infoPanelOnTablet()) {
    if (m_waitLabel != nullptr) m_waitLabel->removeFromSuperview();
    auto wait = std::make_unique<ui::Label>(ui::Rect{x0, 0, 0, 0});
    wait->setTextColor(themeTextColor());
    wait->setBackgroundColor(ui::Color::clear());
    wait->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
    wait->setFont(infoPanelFont(kInfoPanelWaitFontSize));
    wait->setText(infoPanelPleaseWait());
    fitInfoPanelLabel(*wait);
    m_waitLabel = static_cast<ui::Label*>(m_panelView->addSubview(std::move(wait)));
    const double waitHeight = m_waitLabel->frame().size.height;
    const double spacing = infoPanelTrunc(waitHeight / 6);
    const double y = infoPanelTrunc((height - (spacing + titleHeight + waitHeight)) * 0.5);
    moveInfoPanelView(*m_waitLabel, x0, y);
    moveInfoPanelView(title, x0, infoPanelTrunc(y + spacing + waitHeight));
  }
}

// On a tablet, and for read-outs on a phone, icon, title and value share one line; the phone
// starts it so that without a shown icon the title ends 5 points left of the middle, the value
// following 10 points later. Other phone types put the value against the right margin, 1/16 of the
// short side in.
void InfoPanel::setValue(const std::string& text, int type) {
  const double smallSide = getSmallScreenSideWidth(true);
  const double width = m_panelView->frame().size.width, height = m_panelView->frame().size.height;
  const double margin = infoPanelTrunc(smallSide * 0.0625);
  ui::Label& value = *m_valueLabel;
  value.setTextColor(themeTextColor());
  value.setText(text);
  value.setHidden(false);
  fitInfoPanelLabel(value);
  const double valueWidth = value.frame().size.width, valueHeight = value.frame().size.height;
  const double titleWidth = m_titleLabel->frame().size.width;

  if (infoPanelOnTablet() || type == kTypeReadOut) {
    const double valueX = placeIconAndTitleFrom(infoPanelOnTablet() ? tabletLineStart(valueWidth)
                                                                    : infoPanelTrunc(width / 2 - (titleWidth + 5)));
    if (infoPanelOnTablet()) {
      // On a tablet the Cyrillic offset narrows the value's frame for every type but read-outs; on
      // a phone it moves the value up instead.
      const double shownWidth = type == kTypeReadOut ? valueWidth : valueWidth + infoPanelValueOffset();
      value.setFrame({valueX, infoPanelHalf(height - valueHeight), shownWidth, valueHeight});
    } else {
      moveInfoPanelView(value, valueX, infoPanelValueOffset() + infoPanelHalf(height - valueHeight));
    }
  } else {
    // This y is not truncated: height 44 and value height 21 give 11.5.
    moveInfoPanelView(value, width - (margin + valueWidth), (height - valueHeight) / 2);
  }
  value.setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
}

// Makes the title label on first use, 1/16 of the short side in (past a shown icon), 100 points
// wide and the strip's height; then sets the text, refits it with 2 extra points and runs
// centreTitleOnTablet on every device. An existing label keeps its font and colour.
void InfoPanel::setTitle(const std::string& text) {
  const double height = m_panelView->frame().size.height;
  const bool iconShown = m_icon != nullptr && !m_icon->isHidden();
  const double iconWidth = m_icon != nullptr ? m_icon->frame().size.width : 0;
  if (m_titleLabel == nullptr) {
    double x0 = infoPanelTrunc(getSmallScreenSideWidth(true) * 0.0625);
    if (iconShown) x0 += iconWidth + kInfoPanelGap;
    auto title = std::make_unique<ui::Label>(ui::Rect{x0, 0, kInfoPanelPlaceholderWidth, height});
    title->setAutoresizingMask(ui::kAutoresizingFlexibleRightMargin);
    title->setTextColor(themeTextColor());
    title->setBackgroundColor(ui::Color::clear());
    title->setFont(infoPanelFont(kInfoPanelTitleFontSize));
    title->setText(infoPanelPleaseWait());
    m_titleLabel = static_cast<ui::Label*>(m_panelView->addSubview(std::move(title)));
  }
  m_titleLabel->setText(text);
  fitInfoPanelLabel(*m_titleLabel);
  growInfoPanelLabel(*m_titleLabel, kInfoPanelTitleExtraHeight);
  centreTitleOnTablet();
}

// Makes the value label on first use: 21 points on a tablet, 18 on a phone, and on a dark-themed
// tablet white at 0.6 alpha. The refitted value then follows icon and title on a tablet, or sits
// against the right margin on a phone.
void InfoPanel::setValue(const std::string& text) {
  const double height = m_panelView->frame().size.height, width = m_panelView->frame().size.width;
  const double margin = infoPanelTrunc(getSmallScreenSideWidth(true) * 0.0625);
  const bool tablet = infoPanelOnTablet();
  if (m_valueLabel == nullptr) {
    auto value = std::make_unique<ui::Label>(ui::Rect{margin, 0, kInfoPanelPlaceholderWidth, height});
    value->setTextColor(themeTextColor());
    value->setBackgroundColor(ui::Color::clear());
    value->setFont(infoPanelFont(tablet ? kInfoPanelTabletValueFontSize : kInfoPanelPhoneValueFontSize));
    if (tablet && m_panelColorSheme == kThemeDark) value->setTextColor(ui::Color::white().withAlpha(kInfoPanelTabletValueAlpha));
    value->setText("200%%");
    m_valueLabel = static_cast<ui::Label*>(m_panelView->addSubview(std::move(value)));
  }
  ui::Label& value = *m_valueLabel;
  value.setText(text);
  fitInfoPanelLabel(value);
  const double valueWidth = value.frame().size.width, valueHeight = value.frame().size.height;
  if (tablet) {
    const double valueX = placeIconAndTitleFrom(tabletLineStart(valueWidth));
    moveInfoPanelView(value, valueX, infoPanelValueOffset() + infoPanelHalf(height - valueHeight));
  } else {
    moveInfoPanelView(value, width - (margin + valueWidth), (height - valueHeight) / 2);
  }
  value.setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
}

// The line counts title, gap, value and a shown icon: width 300, title 60, value 40 and no icon
// give 150 less 55, so 95, and the title goes to 90.
void InfoPanel::centreTitleOnTablet() {
  const double width = m_panelView->frame().size.width, height = m_panelView->frame().size.height;
  const double titleWidth = m_titleLabel->frame().size.width, titleHeight = m_titleLabel->frame().size.height;
  const double valueWidth = m_valueLabel != nullptr ? m_valueLabel->frame().size.width : 0;
  const double iconWidth = m_icon != nullptr && !m_icon->isHidden() ? m_icon->frame().size.width : 0;
  const double x = infoPanelTrunc(width / 2 - (titleWidth + kInfoPanelGap + valueWidth + iconWidth) / 2) - 5;
  moveInfoPanelView(*m_titleLabel, x, infoPanelHalf(height - titleHeight));
}

// The icon's width counts even while it is hidden.
double InfoPanel::tabletLineStart(double valueWidth) const {
  // Width 300, title 60, value 40 and a hidden 20-point icon give 150 less 65, so the line starts
  // at 85.
  const double titleWidth = m_titleLabel->frame().size.width;
  const double iconWidth = m_icon != nullptr ? m_icon->frame().size.width : 0;
  return infoPanelTrunc(m_panelView->frame().size.width / 2 - (titleWidth + valueWidth + iconWidth + kInfoPanelGap) / 2);
}

// The title takes the strip's full height at y 0, leaving vertical placement of its text to the
// label; each position is truncated and the value starts 10 points after the title.
double InfoPanel::placeIconAndTitleFrom(double x) {
  if (m_icon != nullptr && !m_icon->isHidden()) {
    moveInfoPanelView(*m_icon, x, m_icon->frame().origin.y);
    x = infoPanelTrunc(x + m_icon->frame().size.width);
  }
  const double titleWidth = m_titleLabel->frame().size.width;
  m_titleLabel->setFrame({x, 0, titleWidth, m_panelView->frame().size.height});
  return infoPanelTrunc(x + titleWidth + kInfoPanelGap);
}

// Records the type, sizes the strip for it and shows the panel; only the progress case posts the
// visible notification, after its fade-in has started.
void InfoPanel::showInfoViewWithType(int type) {
  m_panelType = type;
  const double viewWidth = frame().size.width;
  const ui::Rect strip = m_panelView->frame();
  switch (type) {
    case kTypeReadOut:
      // The strip keeps the panel's whole-point width, set off by the fractional remainder so its
      // right edge meets the panel's: width 320.5 gives x 0.5 and width 320.
      m_panelView->setFrame({viewWidth - infoPanelTrunc(viewWidth), strip.origin.y, infoPanelTrunc(viewWidth), strip.size.height});
      setHidden(false);
      fadeIn();
      break;
    case kTypeMessage: {
      m_panelView->setFrame({0, 0, viewWidth, strip.size.height});
      const ui::Size title = m_titleLabel->frame().size;
      // The message title is centred on the now full-width strip and keeps centred as it resizes.
      moveInfoPanelView(*m_titleLabel, infoPanelHalf(viewWidth - title.width), infoPanelHalf(strip.size.height - title.height));
      m_titleLabel->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin);
      setHidden(false);
      fadeIn();
      break;
    }
    case kTypeProgress:
      m_panelView->setFrame({0, 0, viewWidth, strip.size.height});
      showInfoViewWithProgressAndTitle("");
      postNotification(kBecomeVisibleNotification);
      break;
    case kTypeInformation:
      m_panelView->setFrame({0, 0, viewWidth, strip.size.height});
      setHidden(false);
      fadeIn();
      break;
    default:
      break;
  }
}

// The value label stays hidden through a wait; with setPanelTypeSmall on, the title and wait line
// are hidden too until setProgressValue shows them.
void InfoPanel::showInfoViewWithProgressAndTitle(const std::string& /*title*/) {
  setHidden(false);
  initProgressView();
  m_valueLabel->setHidden(true);
  if (m_isUnvisible) {
    m_titleLabel->setHidden(true);
    if (m_waitLabel != nullptr) m_waitLabel->setHidden(true);
  }
  fadeIn();
}

// The strip animates to alpha 1 with the finished flag down; the completion raises it and marks
// the panel visible only if the panel's lifetime token shows it still exists.
void InfoPanel::fadeIn() {
  const std::weak_ptr<const void> alive = lifetime();
  ui::View::animate(
      kFadeDuration, 0, 0,
      [this] {
        m_panelView->setAlpha(1);
        m_isPanelAnimationFinished = false;
      },
      [this, alive](bool) {
        if (alive.expired()) return;
        m_isPanelAnimationFinished = true;
        m_isPanelVisible = true;
      });
}

// The unvisible notification goes out before the fade starts, so listeners hear it at once rather
// than after the fade.
void InfoPanel::hideInfoView(std::function<void()> faded) {
  postNotification(kBecomeUnvisibleNotification);
  m_isPanelAnimationFinished = false;
  const std::weak_ptr<const void> alive = lifetime();
  ui::View::animate(
      kFadeDuration, [this] { m_panelView->setAlpha(0); },
      [this, alive, faded = std::move(faded)](bool) {
        if (alive.expired()) return;
        fadeAnimationDidStop();
        if (faded) faded();
      });
}

// The finished flag is set in every case; touches go off and the visible flag clears only while
// setNeedStopAnimation is off.
void InfoPanel::fadeAnimationDidStop() {
  m_isPanelAnimationFinished = true;
  if (m_needStopAnimation) return;
  setUserInteractionEnabled(false);
  m_isPanelVisible = false;
  m_needStopAnimation = false;
}

// No animation: the panel view is hidden but the strip keeps its alpha, so isInfoViewVisible still
// answers from that alpha and the next fadeIn starts from it.
void InfoPanel::hideInfoViewQuickly() {
  setHidden(true);
  m_isPanelVisible = false;
  m_isPanelAnimationFinished = true;
  postNotification(kBecomeUnvisibleNotification);
}

// Judged by the strip alone, so a strip mid-fade counts as visible.
bool InfoPanel::isInfoViewVisible() const { return m_panelView->alpha() != 0; }

void InfoPanel::removeAllAnimations() { m_panelView->layer().removeAllAnimations(); }

void InfoPanel::postNotification(const char* name) { platform::NotificationCenter::defaultCenter().post(name, this); }

// Measured on the panel view: a 44-point panel puts the 3-point bar at y 42, one point past its
// bottom edge.
ui::Rect InfoPanel::progressBarFrame() const {
  const ui::Size size = frame().size;
  return {0, infoPanelTrunc(size.height - kProgressBarHeight + 1), size.width, kProgressBarHeight};
}

// Any earlier bar is removed first, so only one exists. The bar is a child of the panel view, not
// the strip, so strip fades leave it alone and hideProgress fades it separately; both targets
// reset so updateTimer starts afresh.
void InfoPanel::initProgressView() {
  if (m_progressView != nullptr) {
    m_progressView->removeFromSuperview();
    m_progressView = nullptr;
  }
  m_panelType = kTypeProgress;
  auto bar = std::make_unique<ui::ProgressView>(ui::ProgressViewStyle::Bar, progressBarFrame());
  ui::Layer& layer = bar->layer();
  layer.setShadowColor(ui::Color::black());
  layer.setShadowOffset({0, 2});
  layer.setShadowRadius(3);
  layer.setShadowOpacity(0.5);
  layer.setMasksToBounds(false);
  bar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleLeftMargin |
                           ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin);
  // The light theme tints only the fill; the dark one tints the track as well.
  if (m_panelColorSheme == kThemeLight) {
    bar->setProgressTintColor(kInfoPanelLightBarTint);
  } else {
    bar->setProgressTintColor(ui::Color::white());
    bar->setTrackTintColor(kInfoPanelDarkTrack);
  }
  bar->setProgress(0);
  bar->setAlpha(1);
  m_progressView = static_cast<ui::ProgressView*>(addSubview(std::move(bar)));
  m_futureValue = 0;
  m_newFutureValue = 0;
}

double InfoPanel::getProgress() const { return m_progressView != nullptr ? m_progressView->progress() : 0; }

void InfoPanel::setValueText(float fraction) { setValue(infoPanelPercent(fraction)); }

// Each report during a wait refreshes the bar's frame and shows it and the labels. The value
// always becomes updateTimer's next target, but the bar and percentage move only when it exceeds
// the bar's current progress.
void InfoPanel::setProgressValue(double value) {
  if (m_panelType != kTypeProgress) return;
  if (m_progressView != nullptr) {
    m_progressView->setFrame(progressBarFrame());
    m_progressView->setHidden(false);
    m_progressView->setAlpha(1);
  }
  if (m_waitLabel != nullptr) m_waitLabel->setHidden(false);
  m_titleLabel->setHidden(false);
  m_valueLabel->setHidden(false);
  const float fraction = static_cast<float>(value);
  m_newFutureValue = fraction;
  if (fraction <= getProgress()) return;
  if (m_progressView != nullptr) m_progressView->setProgress(fraction, true);
  setValueText(fraction);
}

// The completion acts only if both panel and bar still exist, and clears m_progressView only if
// initProgressView has not since put a new bar there.
void InfoPanel::hideProgress() {
  if (m_progressView == nullptr) return;
  ui::ProgressView* bar = m_progressView;
  const std::weak_ptr<const void> alive = lifetime(), barAlive = bar->lifetime();
  ui::View::animate(
      kFadeDuration, 0, 0, [bar] { bar->setAlpha(0); },
      [this, bar, alive, barAlive](bool) {
        if (alive.expired() || barAlive.expired()) return;
        bar->setHidden(true);
        if (m_progressView == bar) m_progressView = nullptr;
        bar->removeFromSuperview();
      });
}

// Takes the last report as target only when positive and higher than the old one, then queues a
// step per second from the bar's progress: 0.3 towards 0.5 queues 0.425 at once and 0.55 a second
// later, each percentage a second after its step, then stops once progress exceeds 0.5.
void InfoPanel::updateTimer() {
  if (m_progressView == nullptr) return;
  if (m_newFutureValue > 0 && m_newFutureValue > m_futureValue) m_futureValue = m_newFutureValue;
  platform::RunLoop& loop = platform::RunLoop::main();
  float progress = m_progressView->progress();
  for (int step = 0; progress <= 1 && progress <= m_futureValue; ++step) {
    const float target = std::min(progress + kTimerStep, 1.0f);
    loop.performAfterDelay({this, "updateTimerStep", {}}, step * kTimerStepDuration, [this, target] {
      if (m_progressView != nullptr) m_progressView->setProgress(target, true);
    });
    loop.performAfterDelay({this, "updateTimerText", {}}, (step + 1) * kTimerStepDuration, [this, target] { setValueText(target); });
    // The bar stops at 1, so a target of 1 would never be passed: the climb ends once a step
    // has brought the bar there.
    if (target >= 1) break;
    progress = target;
  }
}
