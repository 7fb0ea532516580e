// The sub-menu container's slides, cross-fade, bounce and rotation.
#include "Retouch/UIMenu/SubMenu/SubMenuContainerView.h"

#include <cstdint>

#include "Retouch/Sources/Controls/CountedAnimation.h"
#include "Retouch/Sources/Controls/CustomTitleIconButton.h"
#include "Retouch/Sources/Controls/InterfaceAnimationCounter.h"
#include "Retouch/Sources/UserInterface/RootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/MenuScreen.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"

namespace {

// The pointer triangle's animation types: a slide-in, and a move to another button.
constexpr int KSubMenuTriangleShow = 1;
// The move type is used when the container switches between two tools while shown. The show type
// is used when a parked container slides back in.
constexpr int KSubMenuTriangleMove = 2;

// Returns 0 when the root menu has no toolbar view.
int subMenuToolbarHeight(RootMenu& rootMenu) {
  const ui::View* toolbar = rootMenu.getToolbarView();
  return toolbar ? static_cast<int>(toolbar->frame().size.height) : 0;
}

// Keyframes move the layer 0, 2, 1 and 0 points along y at 0, 50, 70 and 100 percent of the
// duration. With 0.35 s, the 2-point peak comes at 0.175 s.
ui::LayerAnimation subMenuBounce(double duration) {
  std::vector<ui::AnimatedValue> translations;
  for (const double y : {0.0, 2.0, 1.0, 0.0}) translations.emplace_back(ui::AffineTransform::translation(0, y));
  ui::LayerAnimation bounce =
      ui::LayerAnimation::keyframes(ui::LayerProperty::Transform, std::move(translations), {0, 0.5, 0.7, 1.0}, duration);
  // These two settings keep the last keyframe, the identity transform, on the layer after the
  // animation ends instead of removing it.
  bounce.removedOnCompletion = false;
  bounce.fillsForwards = true;
  return bounce;
}

}  // namespace

SubMenuContainerView::SubMenuContainerView(const ui::Rect& frame, Style style) : BlurView(frame, style) {
  // Taken before any strip is added, so this snapshot holds only the views BlurView made;
  // isKeptAcrossStrips depends on it.
  for (const auto& subview : subviews()) m_backdropViews.push_back(subview.get());
}

SubMenuContainerView::~SubMenuContainerView() {
  // A tool switch still waiting goes with the container (its raise of the count with it).
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

void SubMenuContainerView::showSubMenuWithTriangleType(int triangleType, int tool, bool bouncing) {
  RootMenu& rootMenu = RootMenu::rootMenu();
  rootMenu.setCurrentSubmenu(tool);
  // Uses the frame-based isHidden, so "hidden" here means parked below the parent view.
  if (isHidden()) {
    showNewSubMenuPanelForTool(tool, triangleType, bouncing);
    // Must come after showNewSubMenuPanelForTool, which compares the tool with the previous
    // current tool type.
    rootMenu.setCurrentToolType(tool);
    // While open, the image's bottom margin is the container's height; the closing branch uses the
    // main-menu buttons' height instead.
    rootMenu.setNewImageTopMargin(subMenuToolbarHeight(rootMenu), 0, static_cast<int>(frame().size.height), 0);
    rootMenu.animateTriangleOnPosition(rootMenu.getMainMenuActiveBtnFrame(), triangleType);
  } else if (tool == rootMenu.getCurrentToolType()) {
    rootMenu.setNewImageTopMargin(subMenuToolbarHeight(rootMenu), 0,
                                  static_cast<int>(rootMenu.getMainMenuBtnsFrame().height), 0);
    hideSubmenu();
  } else {
    rootMenu.setCurrentToolType(tool);
    showNewSubMenuForTool(tool, triangleType);
    rootMenu.animateTriangleOnPosition(rootMenu.getMainMenuActiveBtnFrame(), KSubMenuTriangleMove);
  }
}

void SubMenuContainerView::showNewSubMenuPanelForTool(int tool, int /*triangleType*/, bool bouncing) {
  m_enableSubMenuBouncing = bouncing;
  RootMenu& rootMenu = RootMenu::rootMenu();
  const bool newTool = tool != rootMenu.getCurrentToolType();
  if (!newTool) {
    // The same tool reuses its strip and only clears the buttons' highlighted state.
    if (SubMenuScrollView* strip = firstStrip()) strip->setNormalStateForAllButtons();
  } else {
    removeCurrentSubMenuView();
    makeStripForTool(tool);
    // Clears the view layer's own hidden flag; the frame-based isHidden declared by this class
    // does not do this.
    ui::View::setHidden(false);
  }
  const ui::Rect shown = shownFrame();
  animateCounted(KSlideDuration, 0, ui::kAnimationOptionCurveEaseOut, [this, shown] { setFrame(shown); },
                 [this, alive = lifetime()](bool) {
                   // The weak lifetime check skips the bounce when the container is gone by the
                   // time the slide ends.
                   if (!alive.expired() && m_enableSubMenuBouncing) showBouncingAnimationForSubMenu();
                 });
  // The engine changes tool at once here, while the slide starts. In the cross-fade path it
  // changes only after a delay.
  if (newTool) setNewGlTool(tool);
}

void SubMenuContainerView::showNewSubMenuForTool(int tool, int /*triangleType*/) {
  std::vector<ui::View*> leaving;
  for (const auto& subview : subviews()) {
    if (!isKeptAcrossStrips(*subview)) leaving.push_back(subview.get());
  }
  bool hadStrip = false;
  for (ui::View* view : leaving) {
    // A built strip is recognised by KBuiltTag.
    hadStrip = hadStrip || view->tag() == SubMenuScrollView::KBuiltTag;
    animateCounted(KFadeOutDuration, 0, 0, [view] { view->setAlpha(0); },
                   [view, alive = view->lifetime()](bool) {
                     if (!alive.expired()) view->removeFromSuperview();
                   });
  }
  // With no strip to replace, the leaving views fade out and nothing else happens: no new strip
  // and no engine tool change.
  if (!hadStrip) return;

  SubMenuScrollView* strip = makeStripForTool(tool);
  strip->setAlpha(0);
  animateCounted(KFadeInDuration, 0, ui::kAnimationOptionCurveEaseOut, [strip] { strip->setAlpha(1); });
  // The engine's tool follows the cross-fade.
  platform::RunLoop::main().performAfterDelay(
      {this, "setNewGlTool", static_cast<int64_t>(tool)}, KToolSwitchDelay,
      [this, tool, lower = raiseInterfaceAnimationCounter()] {
        lower(true);
        setNewGlTool(tool);
      });
}

void SubMenuContainerView::showHiddedSubMenu() {
  const ui::Rect shown = shownFrame();
  animateCounted(KSlideDuration, 0, ui::kAnimationOptionCurveEaseOut, [this, shown] { setFrame(shown); });
  RootMenu& rootMenu = RootMenu::rootMenu();
  rootMenu.animateTriangleOnPosition(rootMenu.getMainMenuActiveBtnFrame(), KSubMenuTriangleShow);
}

void SubMenuContainerView::hideSubmenu() {
  // Parked means the top edge sits at the parent's height, just off its bottom.
  const ui::Rect parked = parkedFrame();
  animateCounted(KSlideDuration, 0, ui::kAnimationOptionCurveEaseIn, [this, parked] { setFrame(parked); });
  RootMenu::rootMenu().hideTriangle();
}

void SubMenuContainerView::showBouncingAnimationForSubMenu() {
  const ui::Rect shown = shownFrame();
  animateCounted(KSlideDuration, 0, ui::kAnimationOptionCurveEaseOut, [this, shown] { setFrame(shown); },
                 [this, alive = lifetime()](bool) {
                   if (alive.expired()) return;
                   // The bounce holds its own raise of the animation count, separate from the
                   // slide's.
                   layer().addAnimation(KBounceAnimationKey, subMenuBounce(KBounceDuration),
                                        raiseInterfaceAnimationCounter());
                 });
}

void SubMenuContainerView::updateSubMenuPanelForInterfaceOrientation(ui::InterfaceOrientation orientation) {
  const bool landscape = ui::isLandscape(orientation);
  if (!menuscreen::isTablet()) {
    // On a phone the height is 74 in landscape, otherwise 122 on a 5.5-inch display and 157 on
    // others. Tablets keep their height.
    const double height = landscape                       ? KPhoneLandscapeHeight
                          : SysInfo::is5_5InchDisplay() ? KPhonePortraitHeight5_5Inch
                                                        : KPhonePortraitHeight;
    const ui::Rect current = frame();
    // A parked container keeps its y and so stays off screen. A shown one is pinned to the bottom:
    // for a parent 667 tall in portrait, top = 667 − 157 = 510.
    const double top = isHidden() ? current.origin.y : parentHeight() - height;
    setSubMenuFrame({current.origin.x, top, current.size.width, height});
  }
  if (auto* strip = dynamic_cast<SubMenuScrollView*>(viewWithTag(SubMenuScrollView::KBuiltTag))) {
    strip->updateSubMenuPanelForInterfaceOrientation(orientation);
  }
  // Runs on tablets and phones, even when no strip exists.
  RootMenu::rootMenu().updateTrianglePositionForPortrait(!landscape);
}

void SubMenuContainerView::removeCurrentSubMenuView() {
  std::vector<ui::View*> leaving;
  for (const auto& subview : subviews()) {
    if (!isKeptAcrossStrips(*subview)) leaving.push_back(subview.get());
  }
  // Views are collected first and removed afterwards, because removing a view changes subviews()
  // while it is being walked.
  for (ui::View* view : leaving) view->removeFromSuperview();
}

void SubMenuContainerView::animateTriangleOnPosition(const ui::Rect& frame, int animationType) {
  RootMenu::rootMenu().animateTriangleOnPosition(frame, animationType);
}

void SubMenuContainerView::hideTriangle() { RootMenu::rootMenu().hideTriangle(); }

void SubMenuContainerView::setNewGlTool(int tool) { RootMenu::rootMenu().setNewGlTool(tool); }

void SubMenuContainerView::onSubMenuButtonPressed(CustomTitleIconButton& button) {
  RootMenu::rootMenu().onSubMenuButtonPressed(button);
}

bool SubMenuContainerView::isPortraitOrientation() { return menuscreen::isPortrait(); }

void SubMenuContainerView::setNewSize(const ui::Size& size) { setFrame({frame().origin, size}); }

// For example, with a parent 667 tall, y = 667 is parked and y = 510 is shown.
bool SubMenuContainerView::isHidden() const { return frame().origin.y >= parentHeight(); }

bool SubMenuContainerView::isKeptAcrossStrips(const ui::View& view) const {
  if (dynamic_cast<const ui::Label*>(&view)) return true;
  for (const ui::View* backdrop : m_backdropViews) {
    if (backdrop == &view) return true;
  }
  return false;
}

SubMenuScrollView* SubMenuContainerView::makeStripForTool(int tool) {
  // The strip spans the parent's width and the container's height minus the main-menu buttons'
  // height.
  const ui::Rect frame{0, 0, RootMenu::rootMenu().getParentViewFrame().size.width,
                       this->frame().size.height - RootMenu::rootMenu().getMainMenuBtnsFrame().height};
  auto strip = std::make_unique<SubMenuScrollView>(frame, tool, isPortraitOrientation());
  strip->setFrame(frame);
  strip->setSubMenuScrollViewDelegate(this);
  // Finishing the build already tags the strip with KBuiltTag; setting it again here makes that
  // tag not depend on the strip's constructor.
  strip->setTag(SubMenuScrollView::KBuiltTag);
  m_hasSubMenuScrollView = true;
  // The container takes ownership; the pointer returned is the one addSubview keeps.
  return static_cast<SubMenuScrollView*>(addSubview(std::move(strip)));
}

SubMenuScrollView* SubMenuContainerView::firstStrip() const {
  for (const auto& subview : subviews()) {
    if (auto* strip = dynamic_cast<SubMenuScrollView*>(subview.get())) return strip;
  }
  return nullptr;
}

double SubMenuContainerView::parentHeight() const { return RootMenu::rootMenu().getParentViewFrame().size.height; }

ui::Rect SubMenuContainerView::shownFrame() const {
  const ui::Size size = frame().size;
  // x is 0 and the bottom edge lies on the parent's bottom edge; the size stays the same.
  return {0, parentHeight() - size.height, size.width, size.height};
}

ui::Rect SubMenuContainerView::parkedFrame() const {
  const ui::Size size = frame().size;
  return {0, parentHeight(), size.width, size.height};
}
