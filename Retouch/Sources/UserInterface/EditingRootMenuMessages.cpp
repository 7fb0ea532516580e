// The information panel over the top bar: read-outs and messages that hide themselves, and the
// wait with its progress and the dimming layer that keeps the screen untouched meanwhile; on the
// save-and-share screen the wait goes to that screen.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <memory>

#include "Retouch/Sources/Application/NewExportScreen.h"
#include "Retouch/Sources/Controls/WaitCancelButton.h"
#include "Retouch/Sources/UserInterface/EditingRootMenuTransientViews.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "platform/ui/FrontMostScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {

// Flexible left margin, width and right margin: the panel spans the root view's width.
constexpr unsigned kEditingRootMenuInfoPanelAutoresizing = 7;
// Flexible width and height: the dimming layer covers the whole root view.
constexpr unsigned kEditingRootMenuDimmingAutoresizing = 18;
constexpr double kEditingRootMenuDimmingAlpha = 0.2;
// The wait's icon.
constexpr int kEditingRootMenuProgressIconType = 3;
// The parent type of a wait on the save-and-share screen.
constexpr int kEditingRootMenuExportParentType = 1;

}  // namespace

void EditingRootMenu::createInfoPanel() {
  const ui::Rect root = m_rootMenuView->frame();
  auto panel = std::make_unique<InfoPanel>(ui::Rect(0, topBarRestingY(), root.size.width, topBarHeight()));
  panel->setAutoresizingMask(kEditingRootMenuInfoPanelAutoresizing);
  m_transientViews->infoPanel =
      EditingRootMenuHeldView<InfoPanel>(static_cast<InfoPanel*>(m_rootMenuView->addSubview(std::move(panel))));
}

NewExportScreen* EditingRootMenu::visibleExportScreen() const {
  ui::NavigationController* navigation = m_delegate ? m_delegate->getNavigationController() : nullptr;
  if (navigation == nullptr) return nullptr;
  return dynamic_cast<NewExportScreen*>(&ui::frontMostScreenOfNavigation(*navigation));
}

void EditingRootMenu::showInfoViewWithTitle(const std::string& title, const std::string& value, int infoType) {
  checkMainThread();
  if (m_isExtension) {
    hideiPadBrushSettingsPanel();
  } else if (m_transientViews->settingsContainer) {
    hideSettingsPanelIfVisible();
  }
  InfoPanel* panel = m_transientViews->infoPanel.get();
  if (panel == nullptr) return;
  panel->setIconWithType(infoType);
  panel->setTitle(title, infoType);
  panel->setValue(value, infoType);
  if (!panel->isPrevAnimationFinished()) panel->setNeedStopAnimation(true);
  panel->showInfoViewWithType(infoType);
  platform::RunLoop& loop = platform::RunLoop::main();
  loop.cancelPreviousPerformRequests({this, "hideInfoView", {}});
  loop.performAfterDelay({this, "hideInfoView", {}},
                         infoType == InfoPanel::kTypeMessage ? KMessageHideDelay : KReadOutHideDelay,
                         [this] { hideInfoView(); });
}

void EditingRootMenu::hideInfoView() {
  checkMainThread();
  // The plug-in has no save-and-share screen.
  if (NewExportScreen* exportScreen = m_isExtension ? nullptr : visibleExportScreen()) exportScreen->hideProgressView();
  if (InfoPanel* panel = m_transientViews->infoPanel.get()) panel->hideInfoView();
}

void EditingRootMenu::hideInfoViewQuickly() {
  if (InfoPanel* panel = m_transientViews->infoPanel.get()) panel->hideInfoViewQuickly();
}

void EditingRootMenu::showProgressViewWithTitle(const std::string& title, const std::string& value, int type,
                                                int parentViewType) {
  checkMainThread();
  // The host's bar may have changed since the last wait.
  if (m_isExtension) readExtensionTopBarHeight();
  if (parentViewType == kEditingRootMenuExportParentType) {
    NewExportScreen* exportScreen = m_isExtension ? nullptr : visibleExportScreen();
    if (exportScreen) exportScreen->showProgressViewWithTitle(title, value);
    return;
  }
  InfoPanel* panel = m_transientViews->infoPanel.get();
  if (panel == nullptr) return;
  // A read-out or the end of the last wait may still be up, fading or with its hide pending: the
  // wait takes the strip over, rather than leaving the job without its wait state and dimming layer.
  platform::RunLoop::main().cancelPreviousPerformRequests({this, "hideInfoView", {}});
  if (!panel->isPrevAnimationFinished()) {
    panel->removeAllAnimations();
    panel->hideInfoViewQuickly();
  }
  panel->setIconWithType(kEditingRootMenuProgressIconType);
  panel->setTitle(title, type);
  panel->setValue(value, type);
  if (!panel->isInfoViewVisible()) panel->setHidden(true);
  panel->setNewOrigin(ui::Point(0, topBarRestingY()));
  m_rootMenuView->bringSubviewToFront(panel);
  // The bars are not covered while they slide.
  if (m_isTopBarAnimating) return;
  panel->showInfoViewWithType(InfoPanel::kTypeProgress);
  if (ui::View* old = m_transientViews->progressTransparentView.get()) old->removeFromSuperview();
  // The layer takes the touches while the wait shows.
  auto dimming = std::make_unique<ui::View>(ui::Rect(ui::Point(0, 0), m_rootMenuView->frame().size));
  dimming->setBackgroundColor(ui::Color::black().withAlpha(kEditingRootMenuDimmingAlpha));
  dimming->setAutoresizingMask(kEditingRootMenuDimmingAutoresizing);
  m_transientViews->progressTransparentView =
      EditingRootMenuHeldView<ui::View>(m_rootMenuView->addSubview(std::move(dimming)));
}

void EditingRootMenu::offerProgressCancel(std::function<void()> onCancel) {
  checkMainThread();
  if (NewExportScreen* exportScreen = m_isExtension ? nullptr : visibleExportScreen()) {
    exportScreen->offerProgressCancel(std::move(onCancel));
    return;
  }
  ui::View* dimming = m_transientViews->progressTransparentView.get();
  const InfoPanel* panel = m_transientViews->infoPanel.get();
  if (dimming && panel) addWaitCancelButton(*dimming, panel->frame().maxY(), std::move(onCancel));
}

void EditingRootMenu::hideProgressView() {
  checkMainThread();
  NewExportScreen* exportScreen = m_isExtension ? nullptr : visibleExportScreen();
  if (exportScreen) exportScreen->hideProgressView();
  hideProgressViewOnWorkView();
}

void EditingRootMenu::hideProgressViewOnWorkView() {
  EditingRootMenuTransientViews& views = *m_transientViews;
  if (ui::View* dimming = views.progressTransparentView.get()) {
    views.progressTransparentView = {};
    const EditingRootMenuHeldView<ui::View> fading(dimming);
    ui::View::animate(KProgressDimmingFadeDuration, [dimming] { dimming->setAlpha(0); }, [fading](bool) {
      if (ui::View* gone = fading.get()) gone->removeFromSuperview();
    });
  }
  if (InfoPanel* panel = views.infoPanel.get()) panel->hideProgress();
  platform::NotificationCenter::defaultCenter().post(InfoPanel::kBecomeUnvisibleNotification, this);
  platform::RunLoop& loop = platform::RunLoop::main();
  loop.cancelPreviousPerformRequests({this, "hideInfoView", {}});
  loop.performAfterDelay({this, "hideInfoView", {}}, KProgressHideDelay, [this] { hideInfoView(); });
  if (m_isApplyCancelBtnPressed) afterApplyCancelActions();
}

void EditingRootMenu::setProgressValue(double value) {
  checkMainThread();
  if (NewExportScreen* exportScreen = m_isExtension ? nullptr : visibleExportScreen()) {
    exportScreen->setProgressValue(value);
    return;
  }
  // Only a wait on screen shows progress: one reported after it ended (the engine's, as the image
  // comes back after a cancelled opening) would bring the fading strip's last value back.
  if (m_transientViews->progressTransparentView.get() == nullptr) return;
  if (InfoPanel* panel = m_transientViews->infoPanel.get()) panel->setProgressValue(value);
}
