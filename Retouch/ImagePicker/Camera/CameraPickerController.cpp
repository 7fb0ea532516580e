// The camera screen's views, its buttons and its turns with the interface.
#include "Retouch/ImagePicker/Camera/CameraPickerController.h"

#include "Retouch/ImagePicker/Camera/CameraController.h"
#include "platform/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <numbers>

namespace {

// The screen's geometry and colours.
constexpr double kCameraBarHeight = 36;
// Used both as the cancel button's left inset and as the gap to the right of the rotate button.
constexpr double kCameraButtonSideInset = 36;
constexpr double kCameraCancelFontSize = 12;
constexpr const char* kCameraCancelFontName = "NeoSansW1G-Regular";
const ui::Color kCameraBarColour = ui::Color::rgb(8, 48, 98, 0.23);
const ui::Color kCameraCancelTextColour = ui::Color::rgb(192, 222, 255, 1.0);
// Which preview gravity the screen uses: the picture fills the screen.
constexpr int kCameraPreviewGravityFill = 1;

// The button is sized to its image; a missing image gives a zero-sized button. The pressed look is
// the same name with "_pressed" appended. The returned pointer is owned by parent.
ui::Button* addCameraImageButton(ui::View& parent, const std::string& imageName, double x, double y,
                                 unsigned autoresizing) {
  const std::shared_ptr<const ui::Image> image = ui::Image::imageNamed(imageName);
  const ui::Size size = image ? image->size() : ui::Size{};
  auto button = std::make_unique<ui::Button>(ui::Rect{{x, y}, size});
  button->setImage(image, ui::kControlStateNormal);
  button->setImage(ui::Image::imageNamed(imageName + "_pressed"), ui::kControlStateHighlighted);
  button->setAutoresizingMask(autoresizing);
  return static_cast<ui::Button*>(parent.addSubview(std::move(button)));
}

// Returns 0 for a missing image, so layout still proceeds.
double cameraImageWidth(const std::string& name) {
  const std::shared_ptr<const ui::Image> image = ui::Image::imageNamed(name);
  return image ? image->size().width : 0;
}

double cameraImageHeight(const std::string& name) {
  const std::shared_ptr<const ui::Image> image = ui::Image::imageNamed(name);
  return image ? image->size().height : 0;
}

}  // namespace

CameraPickerController::CameraPickerController() : ui::NavigationController(std::make_unique<ui::ViewController>()) {}

// takeShot registers this picker as a photo delegate. Forgetting it here keeps a later still from
// calling a destroyed picker.
CameraPickerController::~CameraPickerController() { CameraController::forgetPhotoDelegate(this); }

void CameraPickerController::viewDidLoad() {
  ui::NavigationController::viewDidLoad();
  ui::View& root = view();
  auto cameraView = std::make_unique<ui::View>(root.frame());
  cameraView->setBackgroundColor(ui::Color::black());
  cameraView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  // The camera view fills the root and resizes with it; setVideoPreview later puts the preview
  // inside it.
  m_cameraView = root.addSubview(std::move(cameraView));

  m_camController = CameraController::getCameraControllerInstance();
  // Opens the back camera at quality 0 without starting capture; viewWillAppear starts it.
  m_camController->initCapturingDevice();

  navigationBar().setBackgroundColor(ui::Color::clear());
  if (navigationController()) navigationController()->setNavigationBarHidden(true);
  addBottomBar();
}

void CameraPickerController::addBottomBar() {
  ui::View& root = view();
  const ui::Rect bounds = root.bounds();
  // The bar's first height is provisional; it is reset to the cancel image's height further down.
  auto bar = std::make_unique<ui::View>(
      ui::Rect{{0, bounds.size.height - kCameraBarHeight}, {bounds.size.width, kCameraBarHeight}});
  bar->setBackgroundColor(kCameraBarColour);
  bar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleRightMargin |
                           ui::kAutoresizingFlexibleTopMargin);
  ui::View* barView = root.addSubview(std::move(bar));

  const double shotHeight = cameraImageHeight("camera_shot_btn");
  // The shot button sits flush with the right edge and is centred vertically.
  addCameraImageButton(root, "camera_shot_btn", bounds.size.width - cameraImageWidth("camera_shot_btn"),
                       std::floor((bounds.size.height - shotHeight) * 0.5),
                       ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin |
                           ui::kAutoresizingFlexibleBottomMargin);

  const double cancelHeight = cameraImageHeight("camera_cancel_btn");
  ui::Button* cancel = addCameraImageButton(
      root, "camera_cancel_btn", kCameraButtonSideInset, std::floor(bounds.size.height - cancelHeight),
      ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin);
  // The lambda captures this, so the button must not outlive the picker.
  cancel->addTarget(this, [this](ui::Control&) { cancelBtnPressed(); }, ui::kControlEventTouchUpInside);
  auto label = std::make_unique<ui::Label>(cancel->bounds());
  label->setText(platform::Bundle::mainBundle().localizedString("Cancel"));
  label->setTextColor(kCameraCancelTextColour);
  label->setBackgroundColor(ui::Color::clear());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::fontWithName(kCameraCancelFontName, kCameraCancelFontSize)
                     .value_or(ui::Font::systemFont(kCameraCancelFontSize)));
  // With interaction off, touches on the label reach the cancel button underneath.
  label->setUserInteractionEnabled(false);
  cancel->addSubview(std::move(label));
  // Bottom-aligns the bar and gives it the cancel image's height, so it lines up with the buttons.
  barView->setFrame({{0, bounds.size.height - cancelHeight}, {bounds.size.width, cancelHeight}});

  // The rotate button is added only when a front camera exists.
  if (!m_camController->hasCameraAtPosition(CameraController::kFrontCamera)) return;
  const double rotateWidth = cameraImageWidth("camera_rotate_btn");
  // The rotate button's right edge sits kCameraButtonSideInset from the screen edge. For example,
  // width 480 and a 60-wide image give x 384.
  ui::Button* rotate = addCameraImageButton(
      root, "camera_rotate_btn", std::floor(bounds.size.width - rotateWidth - kCameraButtonSideInset),
      std::floor(bounds.size.height - cameraImageHeight("camera_rotate_btn")),
      ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleTopMargin);
  rotate->addTarget(this, [this](ui::Control&) { rotateCameraBtnPress(); }, ui::kControlEventTouchUpInside);
}

void CameraPickerController::viewWillAppear(bool animated) {
  ui::NavigationController::viewWillAppear(animated);
  if (m_camController) {
    // setVideoPreview replaces any earlier preview, so repeated appearances do not stack previews.
    m_camController->setVideoPreview(m_cameraView, kCameraPreviewGravityFill);
    m_camController->startCapturing();
  }
  setNavigationBarHidden(true);
}

void CameraPickerController::rotateCameraBtnPress() {
  if (!m_camController) return;
  const int position = m_camController->getCapturingDevicePosition();
  // Position 0, meaning no working device, leaves the camera unchanged.
  if (position != CameraController::kBackCamera && position != CameraController::kFrontCamera) return;
  const int other = position == CameraController::kBackCamera ? CameraController::kFrontCamera
                                                              : CameraController::kBackCamera;
  // Switching keeps capture running only if it was already running.
  if (m_camController->hasCameraAtPosition(other)) m_camController->setCapturingDevicePosition(other);
}

void CameraPickerController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to,
                                                                       double /*duration*/) {
  switch (to) {
    case ui::InterfaceOrientation::Portrait:
      m_cameraView->setTransform(ui::AffineTransform::rotation(0));
      break;
    case ui::InterfaceOrientation::PortraitUpsideDown:
      m_cameraView->setTransform(ui::AffineTransform::rotation(-std::numbers::pi));
      break;
    case ui::InterfaceOrientation::LandscapeLeft:
      m_cameraView->setTransform(ui::AffineTransform::rotation(-std::numbers::pi / 2));
      break;
    case ui::InterfaceOrientation::LandscapeRight:
      m_cameraView->setTransform(ui::AffineTransform::rotation(std::numbers::pi / 2));
      break;
  }
  // Sets the frame after the transform so the rotated camera view still covers the root's bounds.
  m_cameraView->setFrameAroundTransform(view().bounds());
}

void CameraPickerController::takeShot() {
  if (m_camController) m_camController->takeAPhoto(this, 0);
}

void CameraPickerController::cancelBtnPressed() {
  // The device is released before the instance, and the pointer is nulled because the controller
  // it named is now destroyed. Later calls check it for null.
  if (m_camController) m_camController->releaseCapturingDevice();
  CameraController::releaseCameraControllerInstance();
  m_camController = nullptr;
  dismissViewController(true);
}

void CameraPickerController::dismissModalViewControllerAnimated(bool animated) {
  // Only stops capture here; the instance's destructor releases the device.
  if (m_camController) m_camController->stopCapturing();
  CameraController::releaseCameraControllerInstance();
  m_camController = nullptr;
  dismissViewController(animated);
}
