// The camera screen: the live picture with cancel, shutter and switch buttons.
#pragma once

#include "Retouch/ImagePicker/Camera/CameraDelegates.h"
#include "platform/ui/NavigationController.h"

class CameraController;

// Starts the back camera when it loads and shows it filling the screen when it appears. The
// shutter has no action; the switch exists only when there is a front camera. Cancelling releases
// the process-wide controller and dismisses the screen.
class CameraPickerController final : public ui::NavigationController, public CapturePhotoDataDelegate {
 public:
  CameraPickerController();
  ~CameraPickerController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didReceiveMemoryWarning() override {}
  void dismissModalViewControllerAnimated(bool animated);
  void rotateCameraBtnPress();
  void didRotateFromInterfaceOrientation(ui::InterfaceOrientation /*from*/) override {}
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  unsigned supportedInterfaceOrientations() const override { return ui::kInterfaceOrientationMaskAll; }
  bool shouldAutorotate() const override { return true; }
  // The screen keeps no photos.
  void capturePhoto(const std::vector<uint8_t>& /*jpeg*/, platform::PropertyList::Dictionary& /*metaData*/) override {}
  void takeShot();
  void cancelBtnPressed();

  ui::View* cameraView() const { return m_cameraView; }

 private:
  void addBottomBar();

  CameraController* m_camController = nullptr;
  ui::View* m_cameraView = nullptr;
};
