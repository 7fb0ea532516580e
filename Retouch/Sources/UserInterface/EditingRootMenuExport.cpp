// The save-and-share screens the root menu opens over the editing screen, and the user's choices
// on them that it answers while the editing screen saves or shares.
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"

#include <utility>

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "Retouch/Sources/Application/NewExportScreen.h"
#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "Retouch/Sources/UserInterface/OrientationSelectors.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace {

// The same name is passed to the maker both as the screen's name and as its second argument.
constexpr const char* kEditingRootMenuExportScreenName = "ExportView";
// The older panels offer no JPEG quality: their saves are of the best.
constexpr int kEditingRootMenuOlderPanelQuality = 100;

// The program installs no maker until the save-and-share screens exist: Export then says so once.
ExportScreensMaker* editingRootMenuExportScreensMaker() {
  ExportScreensMaker* maker = ExportScreensMaker::installed();
  // The flag keeps the error to one log per process. A missing maker is still returned as null on
  // every call.
  static bool told = false;
  if (maker == nullptr && !told) {
    told = true;
    ALGOTEST_LOG_ERROR("The save-and-share screens are not part of this build; Export opens nothing");
  }
  return maker;
}

}  // namespace

// On a phone in landscape a throw-away controller comes and goes first: presenting and dismissing
// it makes the window turn to the portrait the navigation controller now asks for before the
// screen is pushed. The root view covers the screen and turns with the window, so its shape is
// the screen's orientation.
void EditingRootMenu::createExportViewIPhone() {
  checkMainThread();
  // The plug-in's host saves the edit: it has no save-and-share screen.
  if (m_isExtension || editingRootMenuExportScreensMaker() == nullptr || m_delegate == nullptr) return;
  ui::NavigationController* navigation = m_delegate->getNavigationController();
  if (navigation == nullptr) return;
  // Portrait is asked for before the shape is read, so the turn below has an orientation to turn
  // to.
  sendOrientationSelector(navigation, KSetSupportedVCOrientationPortrait);
  const ui::Size root = getParentViewFrame().size;
  // A root that is portrait or square (say 390 x 844) pushes at once. A landscape one (844 x 390)
  // takes the throw-away controller first.
  if (root.width <= root.height) return pushExportViewIPhone();
  // Nothing is presented over a screen that is already presented. The export screen stays closed.
  if (navigation->presentedViewController() != nullptr) {
    ALGOTEST_LOG_ERROR("The navigation presents another screen; the save-and-share screen is not opened");
    return;
  }
  auto turn = std::make_unique<ui::ViewController>();
  turn->view().setBackgroundColor(ui::Color::rgb(26, 30, 41, 0));
  // If the root menu is freed before the dismissal ends, the lock fails and nothing is pushed.
  std::weak_ptr<EditingRootMenu*> self = m_self;
  std::weak_ptr<const void> navigationAlive = navigation->lifetime();
  navigation->presentViewController(std::move(turn), false, [self, navigation, navigationAlive] {
    // The raw navigation pointer is used only while its lifetime token lives.
    if (navigationAlive.expired()) return;
    navigation->dismissViewController(false, [self] {
      if (const auto menu = self.lock()) (*menu)->pushExportViewIPhone();
    });
  });
}

void EditingRootMenu::pushExportViewIPhone() {
  // Here the maker is read without the logging helper, so a missing maker is not logged a second
  // time.
  ExportScreensMaker* maker = ExportScreensMaker::installed();
  ui::NavigationController* navigation = m_delegate ? m_delegate->getNavigationController() : nullptr;
  if (maker == nullptr || navigation == nullptr) return;
  // A screen that is not a NewExportScreen comes back null and nothing is pushed.
  std::unique_ptr<ui::ViewController> screen = keepExportScreen(
      maker->makeExportViewController(kEditingRootMenuExportScreenName, kEditingRootMenuExportScreenName, *this),
      m_exportViewControllerNew);
  if (screen) navigation->pushViewController(std::move(screen), true);
}

// A form sheet over the editing screen; it is no side panel, so nothing slides.
void EditingRootMenu::createExportViewiPad() {
  // Unlike the phone's path, there is no plug-in check and no orientation step.
  ExportScreensMaker* maker = editingRootMenuExportScreensMaker();
  ui::NavigationController* navigation = m_delegate ? m_delegate->getNavigationController() : nullptr;
  if (maker == nullptr || navigation == nullptr) return;
  if (navigation->presentedViewController() != nullptr) {
    ALGOTEST_LOG_ERROR("The navigation presents another screen; the save-and-share screen is not opened");
    return;
  }
  std::unique_ptr<ui::ViewController> screen = keepExportScreen(
      maker->makeExportViewControllerIPad(kEditingRootMenuExportScreenName, kEditingRootMenuExportScreenName, *this),
      m_exportViewControllerNewIPad);
  if (screen == nullptr) return;
  screen->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  navigation->presentViewController(std::move(screen), true);
}

// The tablet sheet is dismissed without animation, and only while it is the very screen the
// navigation presents.
void EditingRootMenu::closeExportSheetOfPreviousPhoto() {
  ui::ViewController* sheet = m_exportViewControllerNewIPad.controller.get();
  ui::NavigationController* navigation = m_delegate ? m_delegate->getNavigationController() : nullptr;
  if (sheet == nullptr || navigation == nullptr || navigation->presentedViewController() != sheet) return;
  navigation->dismissViewController(false);
}

std::unique_ptr<ui::ViewController> EditingRootMenu::keepExportScreen(std::unique_ptr<ui::ViewController> controller,
                                                                      KeptExportScreen& kept) {
  // The cast is the check that the maker made a NewExportScreen. Anything else is logged and
  // dropped.
  auto* screen = dynamic_cast<NewExportScreen*>(controller.get());
  if (screen == nullptr) {
    ALGOTEST_LOG_ERROR("The save-and-share screen's maker made no save-and-share screen; nothing is opened");
    return nullptr;
  }
  // The pointer is kept together with the controller's lifetime, while the navigation takes
  // ownership of the controller itself.
  kept.controller.set(controller.get(), controller->lifetime());
  kept.screen = screen;
  // Choices from the older panels are dropped. Once the kept screen is gone, the getters fall back
  // to empty and zero rather than to old choices.
  m_olderPanelChoices.reset();
  return controller;
}

void EditingRootMenu::useExportPanelChoices(const ExportPanelChoices& choices) {
  checkMainThread();
  // The choices are kept until keepExportScreen records the next screen.
  m_olderPanelChoices = choices;
}

std::string EditingRootMenu::getExportViewIPhoneFormat() {
  checkMainThread();
  // The kept phone screen answers first, then the older panels' choices, and otherwise an empty
  // string.
  if (NewExportScreen* screen = m_exportViewControllerNew.get()) return screen->getCurrenFileFormatSave();
  return m_olderPanelChoices ? m_olderPanelChoices->format : std::string();
}

std::string EditingRootMenu::getExportViewIPadFormat() {
  checkMainThread();
  if (NewExportScreen* screen = m_exportViewControllerNewIPad.get()) return screen->getCurrenFileFormatSave();
  return m_olderPanelChoices ? m_olderPanelChoices->format : std::string();
}

float EditingRootMenu::getExportViewIPhoneCoef() {
  checkMainThread();
  if (NewExportScreen* screen = m_exportViewControllerNew.get()) return screen->getCoefForImage();
  return m_olderPanelChoices ? m_olderPanelChoices->coefficient : 0;
}

float EditingRootMenu::getExportViewIPadCoef() {
  checkMainThread();
  if (NewExportScreen* screen = m_exportViewControllerNewIPad.get()) return screen->getCoefForImage();
  return m_olderPanelChoices ? m_olderPanelChoices->coefficient : 0;
}

int EditingRootMenu::getExportViewIPhoneHPGQuality() {
  checkMainThread();
  if (NewExportScreen* screen = m_exportViewControllerNew.get()) return screen->getExportViewIPhoneHPGQuality();
  // With older-panel choices the quality is 100, and without any answer it is 0.
  return m_olderPanelChoices ? kEditingRootMenuOlderPanelQuality : 0;
}

// The tablet's screen answers the phone's question.
int EditingRootMenu::getExportViewIPadHPGQuality() {
  checkMainThread();
  if (NewExportScreen* screen = m_exportViewControllerNewIPad.get()) return screen->getExportViewIPhoneHPGQuality();
  return m_olderPanelChoices ? kEditingRootMenuOlderPanelQuality : 0;
}

float EditingRootMenu::getCurrenAticropFrameWidth() {
  checkMainThread();
  // The width stays 0 when there is no delegate or the engine scope does not run the lambda.
  int width = 0;
  if (m_delegate)
    m_delegate->tryInEngineScope("reading the image width", [&width] { width = getPhotoEditor()->getImageWidth(); });
  return static_cast<float>(width);
}

float EditingRootMenu::getCurrenAticropFrameHeight() {
  checkMainThread();
  int height = 0;
  if (m_delegate)
    m_delegate->tryInEngineScope("reading the image height",
                                 [&height] { height = getPhotoEditor()->getImageHeight(); });
  return static_cast<float>(height);
}

std::string EditingRootMenu::getCurrentImageProvider() {
  checkMainThread();
  // In the plug-in the provider is the fixed extension constant, whatever the delegate holds.
  if (m_isExtension) return KExtensionImageProvider;
  return m_delegate ? m_delegate->getCurrentImageProvider() : std::string();
}

ui::Rect EditingRootMenu::getExportBtnFrame() {
  checkMainThread();
  // An empty rect comes back in the plug-in, or when there is no bar, button or root view.
  CustomButton* button = m_topToolBar && !m_isExtension ? m_topToolBar->getExportBtnView() : nullptr;
  if (button == nullptr || m_rootMenuView == nullptr) return {};
  // The button's own origin is converted into root coordinates and its size is kept. A button at
  // (300, 10) in a bar placed at (0, 20) gives origin (300, 30).
  return ui::Rect(m_rootMenuView->convertPointFrom({0, 0}, button), button->frame().size);
}
