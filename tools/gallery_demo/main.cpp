// gallery_demo [--camera]: shows the picker presenter's own gallery over the user's photo library,
// pictures folders and Documents folder in a window of the device profile's size, and prints each
// answer on stdout: "picked PATH", "cancelled" or "error CODE". With --camera it shows the camera
// screen instead. Obeys the scripted driver like the program. Not part of the product.
//
//   build/gallery_demo
//   MENDORA_DEVICE_PROFILE="phone 320x568@2" build/gallery_demo
//   build/gallery_demo --camera
#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "OpenGL/Tools/UserInterface/MendoraUserInterface.h"
#include "Retouch/ImagePicker/Camera/CameraPickerController.h"
#include "Retouch/Sources/Application/MendoraLaunch.h"
#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "Retouch/Sources/ImagePicker/ImagePicker.h"
#include "Retouch/Sources/ImagePicker/PhotoPickerPresentation.h"
#include "platform/DeviceProfile.h"
#include "platform/GLContext.h"
#include "platform/ProgramName.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A plain page with one button that asks a new presenter for a photo, as the program's start
// screen does for every request; the presenter's answers are printed.
class GalleryDemoClient final : public ImagePickerDelegate {
 public:
  explicit GalleryDemoClient(ui::ViewController& page) : m_presentation(page) {}

  void showImagePicker() {
    if (m_picker) m_picker->hideImagePicker();
    m_picker = std::make_unique<ImagePicker>();
    m_picker->setSourceType(ImagePicker::KSourcePhotoLibrary);
    m_picker->setDelegate(this);
    m_picker->showImagePicker();
  }

  PhotoPickerParent& getParentViewController() override { return m_presentation; }
  void openImageUsingImageDescription(const ImageDescription& description) override {
    const std::string& path = description.fileInfo ? description.fileInfo->fileName : description.fullSizeImagePath;
    answer("picked " + path);
    // The client closes the gallery once it has the photo, as the program does.
    if (m_picker) m_picker->hideImagePicker();
  }
  void imageSelectionCanceled() override { answer("cancelled"); }
  void imageLoadingError(int code, const std::optional<platform::PropertyList>&) override {
    answer("error " + std::to_string(code));
  }
  void openImageUsingImageProvider(std::unique_ptr<ImageProvider>) override {}
  bool isThereAlreadyOpenedImage() const override { return false; }

 private:
  static void answer(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }

  PhotoPickerPresentation m_presentation;
  std::unique_ptr<ImagePicker> m_picker;
};

class GalleryDemoDelegate final : public ui::ApplicationDelegate {
 public:
  explicit GalleryDemoDelegate(bool camera) : m_camera(camera) {}
  ~GalleryDemoDelegate() override { platform::GLContext::setEngineContext(nullptr); }

  void applicationDidFinishLaunching(ui::Application& application, const std::optional<std::string>&) override {
    const platform::DeviceProfile::Points points = platform::DeviceProfile::firstWindowPoints();
    ui::Window* window = application.setWindow(ui::Window::create("gallery_demo", {points.width, points.height}));
    if (!window) return;
    makePhotoEditor(*window);
    auto page = std::make_unique<ui::ViewController>();
    page->view().setBackgroundColor(ui::Color::rgb(34, 39, 53));
    ui::ViewController* shown = window->setRootViewController(std::move(page));
    if (m_camera) {
      shown->presentViewController(std::make_unique<CameraPickerController>(), false);
      return;
    }
    m_client = std::make_unique<GalleryDemoClient>(*shown);
    addChooseButton(shown->view());
    m_client->showImagePicker();
  }

 private:
  // The image providers the Documents thumbnails are made with look at the editor and keep a
  // file's EXIF through its user interface. Only the main thread may make the editor, with the
  // engine's context current: made here, with the program's user interface, before any thumbnail
  // loads.
  void makePhotoEditor(ui::Window& window) {
    m_engineContext = window.glContext().createSharedContext();
    if (!m_engineContext) return;
    platform::GLContext::setEngineContext(m_engineContext.get());
    platform::GLContext::CurrentScope current(*m_engineContext);
    getPhotoEditor()->setUserInterface(MendoraUserInterface::createUserInterface());
  }
  void addChooseButton(ui::View& page) {
    const ui::Rect bounds = page.bounds();
    auto button = std::make_unique<ui::Button>(ui::Rect{{bounds.midX() - 110, bounds.midY() - 22}, {220, 44}});
    button->setTitle("Choose a photo", ui::kControlStateNormal);
    button->setTitleColor(ui::Color::rgb(255, 255, 255), ui::kControlStateNormal);
    button->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin |
                                ui::kAutoresizingFlexibleTopMargin | ui::kAutoresizingFlexibleBottomMargin);
    button->addTarget(this, [this](ui::Control&) { m_client->showImagePicker(); }, ui::kControlEventTouchUpInside);
    page.addSubview(std::move(button));
  }

  bool m_camera;
  std::unique_ptr<platform::GLContext> m_engineContext;
  std::unique_ptr<GalleryDemoClient> m_client;
};

}  // namespace

int main(int argc, char** argv) {
  // The program's folders (its Documents hold the library's photos), fixed before anything reads one.
  platform::ProgramName::fix(KMendoraProgramName);
  const bool camera = argc == 2 && std::strcmp(argv[1], "--camera") == 0;
  if (argc > 2 || (argc == 2 && !camera)) {
    std::fprintf(stderr, "Usage: %s [--camera]\n", argv[0]);
    return 2;
  }
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  platform::SystemClock clock;
  GalleryDemoDelegate delegate(camera);
  auto application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  application->launch(std::nullopt);
  application->run();
  return 0;
}
