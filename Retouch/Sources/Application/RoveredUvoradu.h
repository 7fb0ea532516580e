// The window manager: builds the window and the navigation stack, and is the way into the editor from every entry.
#pragma once

#include <memory>
#include <string>

#include "Retouch/Sources/EditingScreen/BackgroundJobs.h"
#include "Retouch/Sources/EditingScreen/EditingScreenHost.h"
#include "Retouch/Sources/ImagePicker/ImagePicker.h"
#include "Retouch/Sources/ImagePicker/ImagePickerDelegate.h"
#include "Retouch/Sources/UserInterface/FirstScreenManager.h"

class AppDelegate;
class FirstScreenViewController;
class HelpScreens;
class MainNavigationController;
class PhotoPickerPresentation;
class RetouchViewController;

namespace platform {
class UserDefaults;
}
namespace ui {
class ViewController;
}

// Owns the editing screen for its whole life: the screen is made once, before it is ever shown,
// and pushed onto and popped off the navigation stack, whose permanent root is the start screen.
// At most one image picker exists at a time. Main thread only, except loadRetouchView (the start
// screen's background thread, which the manager waits for when it goes), which hands the view
// loading to the main thread.
class RoveredUvoradu : public EditingScreenHost, public FirstScreenManager, public ImagePickerDelegate {
 public:
  // The help screens and the defaults (the start screen's welcome flag) outlive the manager.
  RoveredUvoradu(HelpScreens& helpScreens, platform::UserDefaults& defaults);
  // Waits for the jobs, destroys the editor while its view still exists, then both screens.
  ~RoveredUvoradu() override;
  RoveredUvoradu(const RoveredUvoradu&) = delete;
  RoveredUvoradu& operator=(const RoveredUvoradu&) = delete;

  // The window of the device's screen size with the stack in it, handed to the delegate. False,
  // logged, only when no window can be made.
  bool createViewsUsingAppDelegate(AppDelegate& delegate);

  // ---- Entries into the editor ----
  void setPostponedImportImageUrl(const std::string& url);
  // Brings the editing screen forward from whatever shows, draws one frame of the start-screen
  // menu and opens the file; before the editing screen's view has loaded, the file waits for it.
  void openImageUsingUrl(const std::string& url);
  void loadImageFromGallery() override;
  // Always true; only the photo library source (0) is offered.
  bool loadImageFromSource(long long source);
  void restoreLastSession();
  void releaseImagePicker();
  // Back to the start screen, without animation.
  void pushToTheFirstVCIfNeeded();
  // A file that cannot be opened: the editing screen's alert over what shows.
  void showCannotOpenAlert();

  // ---- Life cycle ----
  void applicationDidEnterBackground();
  void applicationDidBecomeActive();
  void logEventForFlury(const std::string& event);

  // ---- EditingScreenHost ----
  void imageWasOpened() override;
  bool imageOpenedFromGallery() override { return m_imageOpenedFromGallery; }
  void setImageOpenedFromGallery(bool fromGallery) override { m_imageOpenedFromGallery = fromGallery; }
  void pushWorkViewController() override;
  bool checkIfSessionIsGoigBeRemoved() override { return m_sessionIsGoingToBeRemoved; }
  void returnToStartScreen() override;
  void lastSessionRestored() override;
  void lastSessionNotRestored() override;
  void sessionsChanged() override;
  // The top of the stack, or the last screen presented over it.
  ui::ViewController* visibleViewController() override;
  std::unique_ptr<ui::ViewController> createInfoScreen() override;

  // ---- FirstScreenManager ----
  void loadRetouchView() override;
  bool canRestoreLastSession() override;
  void continueLastSession() override;

  // ---- ImagePickerDelegate ----
  PhotoPickerParent& getParentViewController() override;
  void openImageUsingImageDescription(const ImageDescription& description) override;
  void imageSelectionCanceled() override;
  void imageLoadingError(int code, const std::optional<platform::PropertyList>& userInfo) override;
  void openImageUsingImageProvider(std::unique_ptr<ImageProvider> provider) override;
  bool isThereAlreadyOpenedImage() const override;

  // ---- State ----
  RetouchViewController& retouchViewController() const { return *m_retouchViewController; }
  FirstScreenViewController* firstViewController() const { return m_firstViewController; }
  MainNavigationController* mainNavigationController() const { return m_mainNavigationController; }
  ImagePicker* imagePicker() const { return m_imagePicker.get(); }
  // Jobs the manager started (the picked provider's opening) and not yet ended.
  int runningJobs() const { return m_jobs.running(); }
  // Returns once the manager's and the editing screen's jobs have ended and no engine work waits
  // for the view's locks, running the main thread's pending work meanwhile (a job may wait for it).
  void waitForJobs();

 private:
  // The visible controller is not a screen of the stack: what it presents is dismissed without
  // animation, then the start screen gives way to the editing screen and the save-and-share screen
  // is popped back to it.
  void checkToDismissVisibleVCByClassName(const std::string& className);
  void showEditingScreenAfterDismissal(ui::ViewController* top);
  // Brings the editing screen forward from whatever shows (the first step of an opening).
  void bringEditingScreenForward();
  void pushEditingScreen(bool animated);
  bool isEditingScreenInStack() const;
  // Switches the engine to the start-screen menu in the editing view's try scope, then draws one
  // frame outside it; nothing before the editing screen's GL start-up has finished.
  void drawStartScreenMenuFrame();
  // The editing screen's render loop stopped, once the picker shows.
  void stopEditingAnimation();

  HelpScreens& m_helpScreens;
  platform::UserDefaults& m_defaults;
  AppDelegate* m_delegate = nullptr;
  // Owned by the manager while it is off the stack; the stack holds it while it is pushed.
  std::unique_ptr<RetouchViewController> m_retouchOwned;
  RetouchViewController* m_retouchViewController = nullptr;
  // Owned by the stack, which the window owns.
  FirstScreenViewController* m_firstViewController = nullptr;
  MainNavigationController* m_mainNavigationController = nullptr;
  std::unique_ptr<PhotoPickerPresentation> m_pickerPresentation;
  std::unique_ptr<ImagePicker> m_imagePicker;
  bool m_sessionIsGoingToBeRemoved = false;
  bool m_imageOpenedFromGallery = false;
  // A push asked for while the editing screen was still sliding off the stack.
  bool m_pushWhenReturned = false;
  // Posted main-thread steps find out through it that the manager is gone.
  std::shared_ptr<RoveredUvoradu*> m_self = std::make_shared<RoveredUvoradu*>(this);
  // Last: destroyed first, after the destructor waited for the jobs.
  BackgroundJobs m_jobs;
};
