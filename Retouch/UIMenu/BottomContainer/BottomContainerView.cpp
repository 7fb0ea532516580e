// The bottom strip's levels and the slides between the tools menu and a tool's work view.
#include "Retouch/UIMenu/BottomContainer/BottomContainerView.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Retouch/Sources/Controls/BuildVariant.h"
#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "Retouch/UIMenu/UIToolsMenu/ToolsMenu.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewSnapshot.h"

namespace {

// The container's own background; the tools menu and the work views get the second colour.
ui::Color bottomContainerBackground() { return ui::Color::rgb(35, 38, 44); }
ui::Color bottomContainerPanelBackground() { return ui::Color::rgb(35, 40, 53); }

// Height of the tools menu built in addToolsView.
constexpr double kBottomContainerMenuHeight = 47;
constexpr double kBottomContainerSpringDamping = 0.7;
constexpr double kBottomContainerSpringVelocity = 0.5;
constexpr double kBottomContainerLiftDuration = 0.2;
constexpr double kBottomContainerResizeDuration = 0.3;
// The value m_currentLevel takes for a settings view; a work view sets 2 and showMainMenu sets 1.
constexpr int kBottomContainerSettingsLevel = 3;

// One slide from an outgoing view (the tools menu, or a picture of the last work view) to an
// incoming work view: the outgoing one fades and moves up out of sight, the incoming one fades
// in and springs up into place, each after its delay.
struct BottomContainerSlide {
  double outgoingFadeDelay, outgoingMoveDelay, incomingFadeDelay, incomingMoveDelay;
  // The durations are shared by every slide; only the delays differ. With kApplicationSlide, the
  // outgoing view fades from 0.25 to 0.45 s and moves from 0.27 to 0.65 s.
  static constexpr double outgoingFadeDuration = 0.2, outgoingMoveDuration = 0.38;
  static constexpr double incomingFadeDuration = 0.32, incomingMoveDuration = 0.38;
};
// The extension's slides start later; the tablet's change of work view uses the same delays.
constexpr BottomContainerSlide kApplicationSlide{0.25, 0.27, 0.31, 0.29};
constexpr BottomContainerSlide kExtensionSlide{0.3, 0.32, 0.36, 0.34};
constexpr BottomContainerSlide kTabletChangeSlide{0.3, 0.32, 0.36, 0.34};

// The way back to the tools menu: (duration, delay) of the work view's drop, the menu's return
// with the work view's fade, and the menu's fade in.
struct BottomContainerReturn {
  double dropDuration, dropDelay, returnDuration, returnDelay, fadeDuration, fadeDelay;
};
constexpr BottomContainerReturn kApplicationReturn{0.27, 0.22, 0.3, 0.27, 0.2, 0.27};
constexpr BottomContainerReturn kExtensionReturn{0.3, 0.3, 0.3, 0.35, 0.2, 0.35};

// Changes only the y origin; x and size stay.
void bottomContainerMoveToY(ui::View& view, double y) {
  ui::Rect frame = view.frame();
  frame.origin.y = y;
  view.setFrame(frame);
}

// Starts the four animations of a slide; done runs when the incoming view is in place.
void bottomContainerSlide(ui::View& outgoing, ui::View& incoming, const BottomContainerSlide& slide,
                          std::function<void(bool)> done) {
  using Slide = BottomContainerSlide;
  ui::View* out = &outgoing;
  ui::View* in = &incoming;
  ui::View::animate(
      Slide::outgoingFadeDuration, slide.outgoingFadeDelay, ui::kAnimationOptionCurveEaseIn,
      [out] { out->setAlpha(0); }, raiseInterfaceAnimationCounter());
  // Moving to minus its own height puts the outgoing view's bottom edge at the container's top.
  ui::View::animate(
      Slide::outgoingMoveDuration, slide.outgoingMoveDelay, ui::kAnimationOptionCurveEaseIn,
      [out] { bottomContainerMoveToY(*out, -out->frame().size.height); }, raiseInterfaceAnimationCounter());
  // The fade uses the same spring damping (0.7) and velocity (0.5) as the move.
  ui::View::animateWithSpring(
      Slide::incomingFadeDuration, slide.incomingFadeDelay, kBottomContainerSpringDamping,
      kBottomContainerSpringVelocity, ui::kAnimationOptionCurveEaseIn, [in] { in->setAlpha(1); },
      raiseInterfaceAnimationCounter());
  // Only this animation carries done. It also ends last in either table: 0.29 + 0.38 = 0.67 s,
  // against 0.65 s for the outgoing move and 0.63 s for the incoming fade.
  ui::View::animateWithSpring(
      Slide::incomingMoveDuration, slide.incomingMoveDelay, kBottomContainerSpringDamping,
      kBottomContainerSpringVelocity, 0, [in] { bottomContainerMoveToY(*in, 0); },
      raiseInterfaceAnimationCounter(std::move(done)));
}

}  // namespace

// Both heights start at the frame's height. m_defaultHeight is the base that setSettingsView
// measures a taller settings view against.
BottomContainerView::BottomContainerView(const ui::Rect& frame)
    : ui::ScrollView(frame), m_defaultHeight(frame.size.height), m_currentHeight(frame.size.height) {
  addToolsView();
  // User scrolling is off; showMainMenu, setSettingsView and resizeBottomContainerView move the
  // content with scrollRectToVisible.
  setScrollEnabled(false);
  setCanCancelContentTouches(true);
  setBackgroundColor(bottomContainerBackground());
  layer().setShadowColor(ui::Color::black());
  layer().setShadowOffset({0, 0});
  layer().setShadowOpacity(0.2);
  layer().setShadowRadius(3);
  // Clipping keeps views slid above the top or below the bottom out of sight.
  setClipsToBounds(true);
}

BottomContainerView::~BottomContainerView() = default;

void BottomContainerView::addToolsView() {
  // The menu spans the container's width at the fixed menu height.
  m_mainMenu = std::make_unique<ToolsMenu>(this, this, ui::Rect{0, 0, bounds().size.width, kBottomContainerMenuHeight});
  m_mainMenu->initControls();
  m_toolsView = m_mainMenu->getView();
  m_toolsView->setBackgroundColor(bottomContainerPanelBackground());
  // On a tablet the menu stretches with the width; on a phone only its top stays fixed.
  m_toolsView->setAutoresizingMask(menuscreen::isTablet()
                                       ? ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                             ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleBottomMargin
                                       : ui::kAutoresizingFlexibleBottomMargin);
  // The menu's view is taken into the container only when it is not already a subview; m_toolsView
  // points at it either way.
  if (m_toolsView->superview() != this) addSubview(m_mainMenu->takeView());
}

void BottomContainerView::mainMenuBtnPressedWithType(int type, int parameterId, bool buttonState) {
  // Remembered before the root menu hears of the press, together with the pressed button's frame
  // in root view coordinates.
  m_isPreviousToolActive = buttonState;
  const ui::Rect frame = m_mainMenu->getActiveMenuBtnFrameAccordingToRootView();
  RootMenu::rootMenu().mainMenuBtnPressedWithType(type, parameterId, buttonState, frame);
}

ui::View* BottomContainerView::setWorkView(std::unique_ptr<ui::View> view) {
  // Any earlier work view is removed before the new one is added and recorded.
  if (m_workView != nullptr) m_workView->removeFromSuperview();
  ui::View* work = addSubview(std::move(view));
  m_workView = work;
  // Placed directly under the tools menu; the slide then springs it up to y 0.
  work->setFrame({0, m_toolsView->frame().size.height, work->frame().size.width, work->frame().size.height});
  work->setAutoresizingMask(ui::kAutoresizingFlexibleBottomMargin);
  work->setBackgroundColor(bottomContainerPanelBackground());
  m_currentLevel = 2;
  m_currentHeight = getHeightForLevel(2);

  // Starts transparent so that the slide can fade it in.
  work->setAlpha(0);
  const bool extension = isExtensionBuild();
  std::function<void(bool)> done;
  // The extension build passes an empty done, so no notification is posted there.
  if (!extension) {
    // The tool menus wait for their work view to be in place; a container gone by then posts nothing.
    done = [this, alive = lifetime()](bool) {
      if (!alive.expired()) platform::NotificationCenter::defaultCenter().post(KMainMenuBtnPressedNotification, this);
    };
  }
  // The tools menu is the outgoing view. It ends transparent above the container's top until
  // showPreviousMenu or showPreviousMenuQuickly brings it back.
  bottomContainerSlide(*m_toolsView, *work, extension ? kExtensionSlide : kApplicationSlide, std::move(done));
  return work;
}

ui::View* BottomContainerView::showWorkViewiPad(std::unique_ptr<ui::View> view) {
  // The tablet's first work view is added without a slide or a level change. In the extension
  // only, it goes to the origin and the whole container lifts by its own height.
  if (m_workView == nullptr) {
    ui::View* work = addSubview(std::move(view));
    m_workView = work;
    work->setBackgroundColor(bottomContainerPanelBackground());
    if (isExtensionBuild()) {
      work->setFrame({{0, 0}, work->frame().size});
      const ui::Rect lifted{frame().origin.x, frame().origin.y - frame().size.height, frame().size.width,
                            frame().size.height};
      ui::View::animate(
          kBottomContainerLiftDuration, [this, lifted] { setFrame(lifted); }, raiseInterfaceAnimationCounter());
    }
    return work;
  }
  // A work view of the same type as the shown one is not swapped: the passed view is dropped and
  // the current one returned.
  if (typeid(*view) == typeid(*m_workView)) return m_workView;

  // A picture of the current work view takes its place during the slide, so the real one can be
  // removed at once.
  auto picture = std::make_unique<ui::ImageView>(imageWithView(*m_workView));
  picture->setBackgroundColor(bottomContainerPanelBackground());
  picture->setFrame(m_workView->frame());
  ui::View* snapshot = addSubview(std::move(picture));
  m_workView->removeFromSuperview();

  ui::View* work = addSubview(std::move(view));
  m_workView = work;
  work->setFrame(
      {work->frame().origin.x, work->frame().size.height, work->frame().size.width, work->frame().size.height});
  work->setAutoresizingMask(ui::kAutoresizingFlexibleBottomMargin);
  work->setBackgroundColor(bottomContainerPanelBackground());
  m_currentLevel = 2;
  m_currentHeight = getHeightForLevel(2);
  work->setAlpha(0);
  // The picture removes itself once the incoming view is in place, if it still exists.
  bottomContainerSlide(*snapshot, *work, kTabletChangeSlide, [snapshot, alive = snapshot->lifetime()](bool) {
    if (!alive.expired()) snapshot->removeFromSuperview();
  });
  return work;
}

void BottomContainerView::showPreviousMenu() {
  // The buttons are reset and the colour restored before any animation starts.
  m_mainMenu->resetButtons();
  m_toolsView->setBackgroundColor(bottomContainerPanelBackground());
  const BottomContainerReturn& back = isExtensionBuild() ? kExtensionReturn : kApplicationReturn;
  ui::View* menu = m_toolsView;
  ui::View* work = m_workView;
  if (work != nullptr) {
    const double height = bounds().size.height;
    // The work view drops to the container's bottom edge, out of sight.
    ui::View::animateWithSpring(
        back.dropDuration, back.dropDelay, kBottomContainerSpringDamping, kBottomContainerSpringVelocity, 0,
        [work, height] { bottomContainerMoveToY(*work, height); }, raiseInterfaceAnimationCounter());
  }
  ui::View::animateWithSpring(
      back.returnDuration, back.returnDelay, kBottomContainerSpringDamping, kBottomContainerSpringVelocity, 0,
      [menu, work] {
        menu->setFrame({{0, 0}, menu->frame().size});
        if (work != nullptr) work->setAlpha(0);
      },
      raiseInterfaceAnimationCounter());
  ui::View::animate(
      back.fadeDuration, back.fadeDelay, 0, [menu] { menu->setAlpha(1); }, raiseInterfaceAnimationCounter());
}

// Reaches the same end state as showPreviousMenu without animation: the work view below the bottom
// and transparent, the menu at y 0 and opaque.
void BottomContainerView::showPreviousMenuQuickly() {
  m_mainMenu->resetButtons();
  m_toolsView->setBackgroundColor(bottomContainerPanelBackground());
  if (m_workView != nullptr) {
    bottomContainerMoveToY(*m_workView, bounds().size.height);
    m_workView->setAlpha(0);
  }
  m_toolsView->setFrame({{0, 0}, m_toolsView->frame().size});
  m_toolsView->setAlpha(1);
}

void BottomContainerView::showMainMenu() {
  m_currentLevel = 1;
  // Scrolls back to the top of the content; m_currentHeight is left as it was.
  scrollRectToVisible({{0, 0}, bounds().size}, true);
}

ui::View* BottomContainerView::setSettingsView(std::unique_ptr<ui::View> view) {
  if (m_settingsView != nullptr) m_settingsView->removeFromSuperview();
  ui::View* settings = addSubview(std::move(view));
  m_settingsView = settings;
  m_currentLevel = kBottomContainerSettingsLevel;
  const double height = settings->frame().size.height;
  // A settings view taller than the default height adds its excess to the level's height. For
  // example, a default of 100 and a view of 160 add 60, and a shorter view adds 0.
  m_currentHeight = getHeightForLevel(kBottomContainerSettingsLevel) + std::max(0.0, height - m_defaultHeight);
  settings->setFrame(
      {settings->frame().origin.x, std::trunc(m_currentHeight - height), settings->frame().size.width, height});
  const ui::Rect content{0, 0, bounds().size.width, m_currentHeight};
  setContentSize(content.size);
  scrollRectToVisible(content, true);
  // Brought to the front so that sibling views do not cover the container.
  if (superview() != nullptr) superview()->bringSubviewToFront(this);
  return settings;
}

void BottomContainerView::resizeBottomContainerView() {
  // Does nothing without a settings view.
  if (m_settingsView == nullptr) return;
  const double threeLevels = getHeightForLevel(kBottomContainerSettingsLevel);
  // Toggles the height: a container taller than its default shrinks back to the default, and
  // otherwise it grows to the settings level's height.
  const bool tall = frame().size.height > m_defaultHeight;
  const double target = tall ? m_defaultHeight : threeLevels;
  // Both branches give m_currentHeight minus the settings level's height, which is the extra
  // height a tall settings view added.
  const double offset = tall ? m_currentHeight - threeLevels : m_currentHeight - target;
  scrollRectToVisible({0, std::trunc(offset), m_settingsView->frame().size.width, frame().size.height}, true);
  const double parentHeight = RootMenu::rootMenu().getParentViewFrame().size.height;
  // Anchored at the parent's bottom: the top moves so that the bottom edge stays put.
  const ui::Rect resized{0, parentHeight - target, frame().size.width, target};
  ui::View::animate(
      kBottomContainerResizeDuration, [this, resized] { setFrame(resized); }, raiseInterfaceAnimationCounter());
}

// Only forwards the tool to the root menu.
void BottomContainerView::addWorkViewWithToolType(int tool) { RootMenu::rootMenu().setNewGlTool(tool); }

ui::ImagePtr BottomContainerView::imageWithView(ui::View& view) { return ui::imageWithView(view); }

void BottomContainerView::updatePanelsForPortraitOrientation(bool portrait) {
  m_toolsView->setFrame({{0, 0}, m_toolsView->frame().size});
  m_mainMenu->updateiPhoneMainMenuBtnsForOrientation(portrait ? ui::InterfaceOrientation::Portrait
                                                              : ui::InterfaceOrientation::LandscapeLeft);
  // The menu and any work view are moved to the top without animation.
  if (m_workView != nullptr) m_workView->setFrame({{0, 0}, m_workView->frame().size});
}

void BottomContainerView::updatePanelsToFitSize(const ui::Size& size) {
  m_toolsView->setFrame({{0, 0}, m_toolsView->frame().size});
  m_mainMenu->updateMainMenuToFitSize(size);
  if (m_workView != nullptr) m_workView->setFrame({{0, 0}, m_workView->frame().size});
}

float BottomContainerView::getSmallScreenSideWidth(bool smaller) {
  return static_cast<float>(menuscreen::smallScreenSideWidth(smaller));
}

bool BottomContainerView::isPortraitOrientation() {
  // The extension asks menuscreen. The app reads the window's orientation and counts a missing
  // application or window as portrait.
  if (isExtensionBuild()) return menuscreen::isPortrait();
  const ui::Application* application = ui::Application::sharedApplication();
  const ui::Window* window = application != nullptr ? application->window() : nullptr;
  return window == nullptr || !ui::isLandscape(window->interfaceOrientation());
}

float BottomContainerView::getMainMenuBtnsTotalWidth() const {
  // Falls back to the container's width when there is no menu.
  return m_mainMenu ? m_mainMenu->getButtonsPanelWidth() : static_cast<float>(bounds().size.width);
}

void BottomContainerView::resetMainMenuButtons() {
  // The extension build leaves the buttons as they are.
  if (!isExtensionBuild()) m_mainMenu->resetButtons();
}
