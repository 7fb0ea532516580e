// The editing screen: hosts the GL view, answers the engine and the root menu, and starts every job that touches the image.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/Sources/EditingScreen/BackgroundJobs.h"
#include "Retouch/Sources/EditingScreen/EngineCalls.h"
#include "Retouch/Sources/EditingScreen/ScreenImageProviderEnvironment.h"
#include "Retouch/Sources/UserInterface/ExportDestinations.h"
#include "Retouch/Sources/UserInterface/RetouchMainView.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "algotest/mathutils/vect.h"
#include "iOSUtils/ImageProvider/ImageProviderDelegates.h"
#include "iOSUtils/SocialNetworks/SocialDelegate.h"
#include "platform/DocumentInteraction.h"
#include "platform/DesktopPortal.h"
#include "platform/GLContext.h"
#include "platform/PlatformImage.h"
#include "platform/ReadCancel.h"
#include "platform/ui/ViewController.h"

namespace ui {
class AlertController;
}
class EditingScreenHost;
class OpenGLRetouchView;
class PhotoEditorUserInterface;
class RootMenu;

// The one editing screen of the process (g_RetouchMainView points to it from construction on).
//
// Threads: everything runs on the main thread except the GL start-up after the view is built and
// the jobs (opening, splitting, loading, removal, the engine's background actions, history
// revert, session restore), each on a thread of its own inside the GL view's blocking scope,
// except the removal run and a tap's removal step, which take the GL lock themselves only around
// their tile reads and write-backs. The main thread never blocks on the view's locks: its calls
// into the engine go through the view's queued try scope. Every engine call catches
// PhotoEditorError; a job that meets one ends its chain (wait cursor off, rotation allowed, timer
// restarted) and an alert says what happened; a memory failure outside a chain shows the memory
// alert.
//
// Destroy the screen only once its jobs have ended (runningJobs() is 0): a job may be waiting for
// the main thread.
class RetouchViewController : public ui::ViewController,
                              public RetouchMainView,
                              public RetouchViewControllerDelegate,
                              public ImageProviderOpeningDelegate,
                              public ImageProviderSavingDelegate,
                              public ExportDestinations,
                              public SocialDelegate,
                              public platform::DocumentInteractionDelegate {
 public:
  // The engine's context for the GL view: a context of the window context's share group in the
  // application, a headless one in tests.
  using ContextMaker = std::function<std::unique_ptr<platform::GLContext>()>;
  // The engine's user interface the GL start-up installs (the editor owns it).
  using UserInterfaceMaker = std::function<PhotoEditorUserInterface*()>;
  static PhotoEditorUserInterface* makeEngineUserInterface();

  // What to do once GL initialisation finishes.
  static constexpr unsigned KAfterGLInitRestoreSession = 0;
  static constexpr unsigned KAfterGLInitRemoveSessions = 1;
  static constexpr unsigned KAfterGLInitNothing = 2;
  // The engine's menus this screen switches to.
  static constexpr int KMenuIdle = 1;
  static constexpr int KMenuStartScreen = 2;
  static constexpr int KMenuRemoval = 3;

  // The host is not owned and outlives the screen.
  RetouchViewController(EditingScreenHost& host, ContextMaker makeContext,
                        UserInterfaceMaker makeUserInterface = makeEngineUserInterface);
  ~RetouchViewController() override;

  // ---- View life (main thread) ----
  // A view of the device's screen size.
  void loadView() override;
  // Builds the views here and starts the GL start-up (context, framebuffer, programs, the
  // engine's user interface, menu 2) on a background thread; the end of GL initialisation then
  // runs on the main thread.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;
  bool prefersStatusBarHidden() const override { return true; }
  // Nothing while rotation is blocked; lays the GL view out when the presets' "LandscapeMode" is
  // on or the window is not landscape.
  void fitToScreen();
  void didReceiveMemoryWarning() override;
  // Escape closes the open brush settings.
  bool performKeyCommand(ui::KeyCommand command) override;

  // ---- State ----
  OpenGLRetouchView* retouchView() const { return m_retouchView; }
  int activeMenu() const { return m_activeMenu.load(); }
  bool canRotate() const { return m_canRotate.load(); }
  void blockAutoRotate() { m_canRotate = false; }
  void unblockAutoRotate() { m_canRotate = true; }
  bool isOpenGLInitializationFinished() const { return m_openGLInitializationFinished; }
  unsigned afterGLInitAction() const { return m_afterGLInitAction; }
  const std::optional<std::string>& postponedImportImageUrl() const { return m_postponedImportImageUrl; }
  bool getImageWasOpened() const { return m_imageWasOpened.load(); }
  void setImageWasOpened(bool opened) override { m_imageWasOpened = opened; }
  // "JPG", "PNG" (also with no image open), "TIFF", the upper-case extension of a system image.
  std::string getCurrentImageProvider() override;
  // Jobs started and not yet ended.
  int runningJobs() const { return m_jobs.running(); }

  // ---- From the window manager (main thread unless said otherwise) ----
  // A file handed over by path or "file://" URL. False for another kind of URL and for a file no
  // provider opens. Before GL initialisation finished the URL is kept and opened afterwards. An
  // opening running still ends here: the new one has the wait and its Cancel. overTheStartScreen:
  // the start screen showed when the file came, and a cancelled or failed opening goes back to it.
  bool openImageFromURL(const std::string& url, bool overTheStartScreen = false);
  void setPostponedImportImageUrl(const std::string& url) { m_postponedImportImageUrl = url; }
  // Background thread (the manager's): the provider is reduced to the memory limit, split and
  // loaded; the manager showed the wait cursor and pushed the screen.
  void openImageUsingImageProvider(std::unique_ptr<ImageProvider> provider);
  void performAfterBackgroundAction();
  void restoreLastSession();
  void removeUnactiveSessions();
  // The session whose id Settings remembers as the last one is listed by the undo store and both
  // of its documents can be read and hold at least 80 bytes.
  static bool canRestoreLastSession();
  // Called with every recorded opened state, on the thread that reported it (the application
  // rebuilds its quick actions).
  void setQuickActionHook(std::function<void(bool)> hook) { m_quickActionHook = std::move(hook); }

  // ---- From the root menu (main thread) ----
  void startRetouching() override;
  // An engine failure of the work ends the editing chain, as with the screen's own engine calls.
  void performInEngineScope(const char* what, std::function<void()> work) override;
  bool tryInEngineScope(const char* what, const std::function<void()>& work) override;
  // Asks a running removal to stop, in the view's scope like every engine call (queued while a
  // job holds the locks); the removal tool's wait lends the run the GL lock and context. Nothing
  // when the removal tool is not the engine's menu.
  void cancelRemoval();
  void revertToHistoryItem(int index) override;
  ui::NavigationController* getNavigationController() override { return navigationController(); }
  void presentController(std::unique_ptr<ui::ViewController> controller) override {
    presentViewController(std::move(controller), true);
  }
  void onUndo();
  void onRedo();
  // Presents the settings-and-help table titled "Settings & Help" in a plain navigation stack with a
  // black translucent bar; nothing when the build has no table or a screen is already presented.
  void onInfoButton();
  static constexpr const char* KInfoScreenTitle = "Settings & Help";

  // ---- Saving (main thread unless said otherwise) ----
  // The photo as a new file of the library, in the format, size and quality chosen on the
  // save-and-share screen (a JPEG of quality 100 on a tablet).
  void saveToLibrary() override;
  // The photo's library file replaced by the edit, its original and the edit's record kept.
  void saveWithHistory() override;
  ExportDestinations* getExportDestinations() override { return this; }
  // Entry points nothing in the program sends. A new JPEG of quality 95 in the library.
  void saveWithHistoryFailed();
  // A background thread: the provider's rendering at size (negative: the editor's) as a new photo
  // of the library, reported to the provider's saving delegate.
  void saveImageUsingImageProvider(const std::shared_ptr<ImageProvider>& provider, vect2<int> size);
  // A background thread: the editor's picture with its long side at most side, proportions kept;
  // none when it cannot be read.
  std::shared_ptr<platform::PlatformImage> createSmallImageFromTextures(int side);
  // In a scope of the view: the editor's size times the coefficient; (-1, -1), the editor's own
  // size, for exactly 1 and (logged) for a coefficient outside (0, 1].
  static vect2<int> getNewScaledImageSize(float coefficient);
  // The provider of the last save, kept until the next one; any thread.
  std::shared_ptr<ImageProvider> lastExportImageProvider() const;
  // Saves as edits completed in this process: the data of the next edit's record.
  static uint64_t historySaveCounter();

  // ---- Sharing (main thread unless said otherwise) ----
  // The photo prepared as a JPEG for mail and handed to the user's mail program.
  void sendEmail() override;
  // Prepares the photo for a sharing option (1 to 9) on a job and hands it to its destination.
  void postToSocialNetwork(int option) override;
  bool canShowOpenInMenuForInstagram() override;
  std::string getExportImageFilePath() override;
  std::string getFilePathToShare() override;
  // Entry point nothing in the program sends: the photo as a JPEG file handed to other programs.
  void sendToOtherApp();
  // The encoded photo waiting for its destination, set by the preparation job and taken by the
  // destination or dropped by a memory warning; any thread.
  void setExportImageData(std::vector<uint8_t> data);
  std::optional<std::vector<uint8_t>> takeExportImageData();
  bool hasExportImageData() const;
  void dropExportImageData();

  // ---- The open-in hand-over's end (main thread) ----
  // A program took the file: it stays in the outbox for the program to open.
  void documentInteractionController(platform::DocumentInteractionController& controller,
                                     const std::string& application) override;
  void documentInteractionControllerDidDismissOpenInMenu(platform::DocumentInteractionController& controller) override;

  // ---- Host of the sharing back-ends (main thread) ----
  void DisplayWaitingCursorForSocialWithTitle(const std::string& title, std::function<void()> onCancel) override;
  void RemoveWaitingCursorForSocial() override;
  ui::View* socialView() override { return &view(); }
  // The root menu's progress view over the editing screen, for a back-end's page that loads.
  void DisplayWaitingCursorWithTitle(const std::string& title) override;

  // ---- Wait cursors and messages (main thread) ----
  void displayWaitCursorWithTitle(const std::string& title, int parentViewType);
  void displayOpeningWaitCursor();
  void displayRenderMessage();
  void removeRenderMessage();
  void displayInfoText(const std::string& text);

  // ---- RetouchMainView ----
  void setUndoEnabled(bool enabled) override;
  void setRedoEnabled(bool enabled) override;
  void onEditToolChanged(int editTool, int brushSize) override;
  bool canSwitchToMenu(int menu) override;
  void activeMenuChanged(int menu) override;
  void onApplyChangesFinished() override;
  void updateSlidersMaxSize() override;
  void notifyZoomChanged() override;
  void setImageOpenedState(bool opened) override;
  void hideWorkPanelsOnStartDraw() override;
  void handleOnFinishDrawing() override;
  void createNewBackgroundThread(const BackgroundAction& action) override;
  void createNewBackgroundThreadWithGlContext(const BackgroundAction& action) override;
  void displayProcessingWaitCursor() override;
  void removeWaitCursor() override;
  void notifyProgress(double progress) override;
  void startAnimation() override;
  void stopAnimation() override;
  void onChangeNotSavedDiskFull() override;
  void onChangeCannotBeUndone() override;
  std::shared_ptr<ImageProvider> imageProvider() override;
  void setImageProvider(std::shared_ptr<ImageProvider> provider) override;

  // ---- Image providers' progress (main thread) ----
  void openingImageWithProgress(int progress) override;
  void savingImageWithProgress(int progress) override;
  // Any thread: the end of a library save.
  void didFinishSavingImageToLibraryWithError(const std::string* error) override;

  // Presents an alert over the presenter with the localised text of the key and an OK button;
  // logged and not shown when the presenter already presents another screen.
  static void presentAlert(ui::ViewController& presenter, const std::string& key);
  static void presentAlert(ui::ViewController& presenter, const std::string& title, const std::string& message);
  static void presentAlert(ui::ViewController& presenter, std::unique_ptr<ui::AlertController> alert);

  // The alert texts (keys of the strings tables).
  static constexpr char KDiskFullText[] = "Not enough disk space. Your last change was not saved.";
  static constexpr char KCannotBeUndoneText[] = "This change cannot be undone.";
  static constexpr char KCannotOpenText[] = "This file cannot be opened.";
  static constexpr char KNotEnoughMemoryText[] = "Not enough memory. Your last change was not completed.";
  // The title of a failed save's alert, whose message is the reason; the reason of a save as an
  // edit of a photo that is not in the library.
  static constexpr char KSaveFailedText[] = "The photo could not be saved.";
  static constexpr char KCannotSaveWithHistoryText[] = "Can`t save with history.";
  // Sharing: the wait cursor, a hand-over that failed (its title and message), mail that cannot be
  // sent before the photo is prepared and when the message is to be written, the text a post or a
  // mail starts with, and the caption a Tumblr post is opened with.
  static constexpr char KPreparingPhotoText[] = "Preparing the photo...";
  static constexpr char KErrorText[] = "Error";
  static constexpr char KMailingErrorTitle[] = "Mailing Error";
  static constexpr char KCannotSendMailText[] = "You can’t send mail. Please check if you have an email account set up.";
  static constexpr char KCannotSendMailNowText[] =
      "You can’t send mail. Please, check if you have an email account set up.";
  static constexpr char KShareText[] = "#mendora";
  static constexpr char KTumblrCaptionText[] = "Type your text here";

 private:
  friend class RetouchViewControllerHandOversTestApi;

  // Re-centres the image in the view.
  static constexpr int KActionCenterImage = 109;

  // Which text an engine failure of a chain shows.
  enum class ChainKind { Opening, Editing };
  // The kind an opening ends with when the provider refused its picture as too large to open
  // (the editor's own kinds, PhotoEditorError's, are positive; an opening's other failures are 0).
  static constexpr int KPictureTooLargeKind = -1;

  // GL start-up and its end.
  void startGLInBackground(const ui::Size& size);
  void finishViewLoading();
  void onOpenGLInitializationFinished();
  void layoutGLViewAsSquare(double side);
  // The one layout for a size, on a size change and when the screen appears: the bars, the GL
  // view, the engine's margins, and the photo fitted again when the size is not the one it was
  // laid out for.
  void layoutForSize(const ui::Size& size);
  // The whole photo as large as the engine's margins (the bars) allow.
  void fitPhotoBetweenTheBars();

  // Opening.
  // Raised by the Cancel of an opening's wait or by a newer opening: the opening stops at its next
  // step, its read at its next part.
  using OpeningCancel = std::shared_ptr<platform::ReadCancel>;
  // Whether the opening is the one whose wait shows (main thread): a newer one ended it otherwise,
  // and its end leaves the screen to the newer one.
  bool isOpeningOnScreen(const OpeningCancel& cancel) const { return cancel == m_openingOnScreen; }
  // On the job: reads the file into its provider and splits it, unless the opening is cancelled.
  void splitImageInBackground(const std::string& path, const OpeningCancel& cancel);
  // Splits the provider's picture into the editor's tiles at a size within the megapixel limit and
  // free memory, reporting progress to this screen; false (logged) when it cannot, with errorKind
  // KPictureTooLargeKind when the picture's size was why.
  bool splitForOpening(ImageProvider& provider, int& errorKind);
  void openImageInMainThread(std::shared_ptr<ImageProvider> provider, const OpeningCancel& cancel);
  // cancel: null for the manager's provider, which offers no Cancel.
  void loadImageToPhotoEditor(std::shared_ptr<ImageProvider> provider, const OpeningCancel& cancel);
  void performAfterOpenImageActions(std::shared_ptr<ImageProvider> provider, const OpeningCancel& cancel);
  // Once the new photo's session documents are on disk: its session becomes the last one and the
  // earlier sessions are removed. Until then a failed or interrupted opening leaves them as they were.
  void retireEarlierSessionsOnceSaved();
  // The split failed, the editor refused the image or the person cancelled: the new provider goes,
  // the previous image comes back, on the start screen when the opening began there or when there
  // was no image, and the chain ends, with an alert unless cancelled (no error kind).
  void abandonOpening(std::shared_ptr<ImageProvider> provider, std::optional<int> errorKind);

  // Removal.
  void startRetouchAlgorithm();
  void processRetouchInBackground();
  void afterProcessRetouch();
  // The engine's background actions.
  void runMethodInBackgroundThread(const BackgroundAction& action, bool withGlContext);
  // History.
  void revertToHistoryItemInBackground(int index);
  void revertToHistoryItemDone();
  // Saving. The choices as the save uses them (the quality already the one it encodes with).
  struct ExportChoices {
    std::string format;
    int quality = 100;
    float coefficient = 1;
  };
  ExportChoices readExportChoices() const;
  static int writableJpegQuality(int quality);
  void displaySavingWaitCursor();
  void startLibrarySave(const ExportChoices& choices);
  void saveImage(const ExportChoices& choices);
  void saveImageWithHistory(const ExportChoices& choices);
  void saveJpegWithHistoryUsingProvider(const std::shared_ptr<ImageProvider>& provider, vect2<int> size);
  // Main thread: stops the render timer and runs the editor's before-save action in the view's
  // scope; done hears whether it ran.
  void performBeforeSaveActions(std::function<void(bool)> done);
  void performAfterSaveActions();
  // A save job: the before-save actions on the main thread, waited for; false when they failed
  // (the chain has ended) or the screen went.
  bool runBeforeSaveActionsAndWait();
  void setLastExportImageProvider(std::shared_ptr<ImageProvider> provider);
  static void rememberLibraryAsset(ImageProvider& provider);
  void showAlert(const std::string& title, const std::string& message);
  // Presents the alert where the user looks now.
  void showAlert(std::unique_ptr<ui::AlertController> alert);

  // Sharing: the preparation job and the hand-overs. The choices are read on the main thread, as
  // the root menu answers only there.
  ExportChoices readSharingChoices() const;
  void prepareSmallImageWithOption(int option, const ExportChoices& choices);
  // A job: runs step on the main thread and waits for it; false when the screen went first.
  bool runOnMainThreadAndWait(std::function<void()> step);
  void emailDone();
  // The mail program closed its message (or the portal gave up on it).
  void mailComposeControllerDidFinish(platform::PortalResponse response, const std::string& attachment);
  void shareImg(int option);
  void sharePicture(int service);
  void shareProcessedImageToFlickr();
  void shareProcessedImageToInstagramm();
  void shareProcessedImageToClipboard();
  void shareProcessedImageToTumblr();
  // A written file (a path) or the waiting export data (none) offered to other programs.
  void shareProcessImageToOtherAppsWithFileName(const std::optional<std::string>& path);
  void saveImageForAnotherApp();
  void dismissSaveDialog();
  // Hands the written file to the phone's save-and-share screen when the user sees it, else shows
  // the open-in menu for it; option is the sharing option it came for.
  void handOverWrittenFile(const std::string& path, const std::string& typeIdentifier, int option);
  // A hand-over that did not happen: the option's refusal marker, and the alert when asked.
  void handOverRefused(int option, bool alert);

  // Sessions.
  void restoreLastSessionInBackground();
  // restored: whether the editor took the session (else it stays in a new one).
  void performAfterRestoreSessionActions(bool restored);
  // Main thread: the last session failed to restore; it is no longer offered and the host hears of it.
  void forgetUnrestorableLastSession();

  // Main thread: runs work in the view's try scope (queued while a job holds the locks); an
  // engine failure ends the chain of kind.
  void performInViewScope(const char* what, std::function<void()> work, ChainKind kind = ChainKind::Editing);
  // Main thread: the end of a chain that met an engine failure of errorKind.
  void endChainAfterError(int errorKind, ChainKind kind);
  // Main thread: an engine failure outside any chain (a touch, a frame, queued work); a memory
  // failure shows its alert, the view has logged the others.
  void onEngineFailure(int errorKind);
  // Any thread: runs step on the main thread without waiting, unless the screen is gone by then.
  void postToMainThread(std::function<void()> step);
  void showAlert(const std::string& key);

  EditingScreenHost& m_host;
  ContextMaker m_makeContext;
  UserInterfaceMaker m_makeUserInterface;
  OpenGLRetouchView* m_retouchView = nullptr;  // owned by the view tree
  // The root menu the screen installed; null when one was installed before it.
  std::unique_ptr<RootMenu> m_rootMenu;
  ScreenImageProviderEnvironment m_providerEnvironment;

  mutable std::mutex m_providerMutex;
  std::shared_ptr<ImageProvider> m_imageProvider;  // guarded by m_providerMutex
  std::shared_ptr<ImageProvider> m_lastExportImageProvider;  // guarded by m_providerMutex
  mutable std::mutex m_exportImageDataMutex;
  std::optional<std::vector<uint8_t>> m_exportImageData;  // guarded by m_exportImageDataMutex
  // The open-in hand-over in progress, one at a time, and its file (main thread only).
  std::unique_ptr<platform::DocumentInteractionController> m_docController;
  std::string m_filePathToShare;

  std::atomic<int> m_activeMenu{KMenuStartScreen};
  std::atomic<bool> m_canRotate{true};
  std::atomic<bool> m_imageWasOpened{false};
  bool m_setNeedsLayout = false;
  // The view size the screen was last laid out for (its size at the GL start-up before that).
  ui::Size m_laidOutSize;
  bool m_openGLInitializationFinished = false;
  unsigned m_afterGLInitAction = KAfterGLInitNothing;
  std::optional<std::string> m_postponedImportImageUrl;
  // The handed-over file's opening whose wait shows, null when none runs (main thread), and whether
  // the start screen showed when it, or the opening it ended, began.
  OpeningCancel m_openingOnScreen;
  bool m_openingOverTheStartScreen = false;
  struct EngineWork {
    const char* what;
    std::function<void()> work;
  };
  // The root menu's engine work asked before the GL start-up finished (main thread only).
  std::vector<EngineWork> m_engineWorkBeforeGL;
  std::function<void()> m_afterBackgroundStep;
  std::function<void(bool)> m_quickActionHook;
  // The controller's monitor: one image load at a time.
  std::mutex m_monitor;
  // Steps posted to the main thread find out through it that the screen is gone.
  std::shared_ptr<RetouchViewController*> m_self;
  // Last: destroyed first, so that the jobs have ended before anything they use goes.
  BackgroundJobs m_jobs;
};
