// The plug-in's editing controller: the editing screen inside a host that hands over one photo and takes back the edit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "Retouch/Sources/EditingScreen/BackgroundJobs.h"
#include "Retouch/Sources/UserInterface/RetouchMainView.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "extension/SendalixRenderedContent.h"
#include "iOSUtils/ImageProvider/ImageProviderDelegates.h"
#include "iOSUtils/ImageProvider/JpegBandEncoder.h"
#include "platform/AdjustmentData.h"
#include "platform/GLContext.h"
#include "platform/PropertyList.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/ViewController.h"

class ImageProvider;
class OpenGLRetouchView;
class PhotoEditorUserInterface;
namespace platform {
class ContentEditingInput;
class ContentEditingOutput;
}  // namespace platform

// The photo-editing plug-in's controller. A host makes it, shows its view (the editing screen of
// the plug-in's build variant: the root menu made on demand, the plug-in's menu factory), hands it
// one photo, then asks it to finish or cancel and takes the output. It is the engine's user
// interface (g_RetouchMainView from viewDidLoad until it goes) and the root menu's delegate.
//
// Threads: everything runs on the main thread except the jobs: the opening's split and load, the
// removal run, the engine's background actions and the finish step, each on a thread of its own.
// The main thread never blocks on the GL view's locks; its engine calls go through the view's
// queued scope. The controller waits for its jobs before it tears the engine down, so a second
// controller in the same process starts from a new editor, program table, resource manager and
// root menu.
class SendalixViewController : public ui::ViewController,
                               public RetouchMainView,
                               public RetouchViewControllerDelegate,
                               public ImageProviderOpeningDelegate {
 public:
  // The engine's context for the GL view: of the window context's share group in a host, a
  // headless one in tests.
  using ContextMaker = std::function<std::unique_ptr<platform::GLContext>()>;
  // The engine's user interface viewDidLoad installs (the editor owns it).
  using UserInterfaceMaker = std::function<PhotoEditorUserInterface*()>;
  static PhotoEditorUserInterface* makeEngineUserInterface();
  // What the finish step hands back: an output made for the input, with or without the edit.
  using CompletionHandler = std::function<void(std::unique_ptr<platform::ContentEditingOutput>)>;

  // The root view's colour.
  static constexpr int KBackgroundRed = 26;
  static constexpr int KBackgroundGreen = 30;
  static constexpr int KBackgroundBlue = 41;

  explicit SendalixViewController(ContextMaker makeContext, UserInterfaceMaker makeUserInterface = makeEngineUserInterface);
  // The teardown (main thread): waits for the jobs, then frees the engine, its programs and
  // resources and the root menu. Release the controller only once runningJobs() is 0: the opening's
  // load job waits for the main thread.
  ~SendalixViewController() override;

  // ---- View life and layout (main thread) ----
  // A view of the device's screen size.
  void loadView() override;
  // Builds the editing screen: the square GL view with its display, the root menu, the engine's
  // user interface on the start screen's menu, the margins a new photo keeps free, one frame.
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewDidAppear(bool animated) override;
  void viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) override;
  void didReceiveMemoryWarning() override;
  // Escape closes the open brush settings.
  bool performKeyCommand(ui::KeyCommand command) override;
  bool shouldAutorotate() const override { return _canRotate.load(); }
  unsigned supportedInterfaceOrientations() const override { return ui::kInterfaceOrientationMaskPortrait; }
  ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
    return ui::InterfaceOrientation::Portrait;
  }
  // Lays the GL view out again, unless rotation is blocked.
  void fitToScreen();
  void notifyGLAboutRotation();
  void notifyGLAboutFinishRotation();
  void blockAutoRotate() { _canRotate = false; }
  void unblockAutoRotate() { _canRotate = true; }
  // The height of the host's bar over the screen, read from the guide view placed below it.
  double getExtensionTopBarHeight() override;

  // ---- The host's window hidden or minimised, and shown again (main thread) ----
  void appDidEnterBackground();
  void appWillEnterForeground();

  // ---- State ----
  OpenGLRetouchView* glView() const { return _glView; }
  int activeMenu() const { return _activeMenu.load(); }
  bool canRotate() const { return _canRotate.load(); }
  bool isProcessing() const { return _processing.load(); }
  // The view the host places right below its own bar (not owned; may be null).
  ui::View* topLayoutGuideView() const { return topLayoutGuideView_; }
  void setTopLayoutGuideView(ui::View* view) { topLayoutGuideView_ = view; }
  const platform::PropertyList& inputMetaData() const { return _inputMetaData; }
  void setInputMetaData(platform::PropertyList metaData) { _inputMetaData = std::move(metaData); }
  const platform::PropertyList& outputMetaData() const { return _outputMetaData; }
  void setOutputMetaData(platform::PropertyList metaData) { _outputMetaData = std::move(metaData); }
  std::shared_ptr<const platform::ContentEditingInput> input() const;
  void setInput(std::shared_ptr<const platform::ContentEditingInput> input);
  // Jobs started and not yet ended.
  int runningJobs() const { return m_jobs.running(); }

  // ---- Opening the photo ----
  // What the host does with the rendered content (Photo until set); set before the start.
  void setRenderedContent(sendalix::RenderedContent kind) { m_renderedContent = kind; }
  sendalix::RenderedContent renderedContent() const { return m_renderedContent; }
  // Main thread: reads the photo's properties, chooses the full-size file or the display-size
  // rendition by the megapixel limit (always the full-size file when the host takes pixels), and
  // splits and loads it on two jobs.
  void startContentEditingWithInput(std::shared_ptr<const platform::ContentEditingInput> input);
  // Main thread: 0 when the full-size image's properties were read, 1 when not.
  int loadImageMetadata();
  // The properties of the full-size image become the input's and a deep copy the output's.
  void loadImageMetaData(const platform::PropertyList& properties);
  static platform::PropertyList createDictionaryCopy(const platform::PropertyList& dictionary);
  // Provider progress from 0 to 100.
  void openingImageWithProgress(int progress) override;

  // ---- Finishing the edit ----
  // Returns at once; the finish step runs on a job and calls the handler there.
  void finishContentEditingWithCompletionHandler(CompletionHandler handler);
  void cancelContentEditing();
  bool shouldShowCancelConfirmation() const { return false; }
  // Never: the host always hands over the photo as it is.
  bool canHandleAdjustmentData(const platform::AdjustmentData&) const { return false; }
  // The output properties updated for the editor's picture of width x height.
  void setMetaDataUsingImageSize(double width, double height);

  // ---- The root menu's delegate (main thread) ----
  void startRetouching() override;
  void performInEngineScope(const char* what, std::function<void()> work) override;
  bool tryInEngineScope(const char* what, const std::function<void()>& work) override;

  // ---- Wait cursors and notices (main thread) ----
  void displayWaitCursorWithTitle(const std::string& title, int parentViewType);
  void displayInfoText(const std::string& text);
  // The zoom notice's text: the zoom as a whole percentage ("150%" for 1.5).
  static std::string zoomText(float zoom);

  // ---- Drawing timer (main thread) ----
  void startAnimationWithDelay();

  // ---- The object removal run ----
  // The argument of the design is ignored.
  void onProcessImageSelected();
  void startRetouchAlgorithm();

  // ---- RetouchMainView ----
  void setUndoEnabled(bool enabled) override;
  void setRedoEnabled(bool enabled) override;
  void onEditToolChanged(int editTool, int brushSize) override;
  // Yes for every menu: the plug-in never refuses a switch.
  bool canSwitchToMenu(int menu) override;
  void activeMenuChanged(int menu) override;
  void onApplyChangesFinished() override;
  void updateSlidersMaxSize() override;
  void notifyZoomChanged() override;
  void setImageOpenedState(bool) override {}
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

 private:
  // Opening, on its two jobs and back on the main thread.
  void splitImageInBackgroundWithImageProvider(std::shared_ptr<ImageProvider> provider);
  void loadImageToPhotoEditor();
  void performAfterOpenImageActions();

  // The removal run's background and main-thread ends.
  void processRetouchInBackground();
  void afterProcessRetouch();
  // The engine's background actions and their main-thread ends.
  void runMethodInBackgroundThread(const BackgroundAction& action);
  void backgroundThreadEnded(const BackgroundAction& action);
  void runMethodInBackgroundThreadWithGlContext(const BackgroundAction& action);
  void backgroundThreadWithGlContextEnded(const BackgroundAction& action);

  // Main thread: the end of a chain whose engine call failed: wait cursor off, drawing on again,
  // the removal no longer running, and the alert of the failure.
  void endChainAfterError(int errorKind);
  void showAlert(const std::string& key);
  // Any thread: runs step on the main thread without waiting, unless the controller is gone by then.
  void postToMainThread(std::function<void()> step);
  // Main thread: runs step after delay seconds, unless the controller is gone by then.
  void performAfterDelay(const char* name, double delay, std::function<void()> step);
  void registerHostNotifications();
  void removeHostNotifications();
  void tearDownEngine();

  ContextMaker m_makeContext;
  UserInterfaceMaker m_makeUserInterface;

  // Fields of the design, in its order.
  // Cleared while a wait cursor shows or a background run with the GL context works; read by the
  // host's rotation questions and by fitToScreen.
  std::atomic<bool> _canRotate{false};
  // Set by a cancel; read by the finish step's job.
  std::atomic<bool> _cancelEditing{false};
  // A removal is scheduled or running; the finish step's job waits while it is set.
  std::atomic<bool> _processing{false};
  ui::View* topLayoutGuideView_ = nullptr;
  bool _setNeedsLayout = false;
  std::atomic<int> _activeMenu{KMenuStartScreen};
  platform::PropertyList _inputMetaData;
  platform::PropertyList _outputMetaData;
  OpenGLRetouchView* _glView = nullptr;  // owned by the view tree
  mutable std::mutex m_providerMutex;
  std::shared_ptr<ImageProvider> _imageProvider;  // guarded by m_providerMutex
  mutable std::mutex m_inputMutex;
  std::shared_ptr<const platform::ContentEditingInput> _input;  // guarded by m_inputMutex

  // ---- Opening and finishing ----
 public:
  // The machine's physical memory in bytes, read at every start for the megapixel limit; null
  // puts the platform's figure back. Tests answer with a figure of their own.
  using PhysicalMemoryReader = std::function<uint64_t()>;
  static void setPhysicalMemoryReader(PhysicalMemoryReader reader);
  // The largest picture, in millions of pixels, edited from the full-size file: 12 until a start
  // sets it from the physical memory.
  static float megapixelLimit();
  // Hears each GL step of the opening's and the finishing's jobs on the job's thread as the step
  // starts: "splitting the photo", then "reading a band" once per band; null for none. Set it
  // while no job runs; tests check with it that each step holds the view's scope.
  using GLStepWitness = std::function<void(const char* step)>;
  static void setGLStepWitness(GLStepWitness witness);
  // The alert a host shows when an edit came back without its rendered photo (a key of the
  // strings tables).
  static constexpr char KEditNotSavedText[] = "The edit could not be saved.";

 private:
  // Main thread: the split or the load failed; the provider goes, the editor keeps the start
  // screen's menu and the alert says the file cannot be opened.
  void abandonOpening(std::shared_ptr<ImageProvider> provider, int errorKind);
  // The finish step's job: waits while a removal runs, then hands back an output made for the
  // input (null when no input was ever handed over).
  void finishContentEditing(const CompletionHandler& handler);
  // Encodes the editor's picture into the output's rendered content: a JPEG with the output
  // properties, or a lossless PNG when the host takes pixels; false (logged) when it cannot be
  // written.
  bool writeRenderedContent(const platform::ContentEditingOutput& output);
  bool writeRenderedPixels(const platform::ContentEditingOutput& output, vect2<int> size,
                           const image_saving::BandReader& readBand);
  static void witnessGLStep(const char* step);
  // The controller's own lock: one load into the editor at a time.
  std::mutex m_loadMonitor;
  // Set on the main thread before the start, read by its jobs.
  sendalix::RenderedContent m_renderedContent = sendalix::RenderedContent::Photo;
  // ---- end of opening and finishing ----

  // Steps posted to the main thread find out through it that the controller is gone.
  std::shared_ptr<SendalixViewController*> m_self;
  // Last: destroyed first, so that the jobs have ended before anything they use goes.
  BackgroundJobs m_jobs;
};
