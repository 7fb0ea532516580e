// The application's own camera layer: one process-wide controller over a capture session.
#pragma once

#include "Retouch/ImagePicker/Camera/CameraDelegates.h"
#include "Retouch/ImagePicker/Camera/CameraVideoTexture.h"
#include "platform/CaptureSession.h"
#include "platform/CaptureSessionControls.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class GLContext;
}
namespace ui {
class View;
}
class CameraPreviewView;

// Owns the capture session of one camera (positions: 1 the first camera listed, the back one; 2
// the second, the front one), shows it in a preview, hands every frame to pixel and texture
// listeners and takes still photos. Settings are the camera's V4L2 controls; modes are 0, 1 and 2
// (locked/off, once/on, continuous/auto). Lives on the main thread; frames arrive there.
class CameraController final : private platform::CaptureSessionListener {
 public:
  // The one controller, made on first use.
  static CameraController* getCameraControllerInstance();
  // Destroys the one controller (stopping its camera) and forgets it.
  static void releaseCameraControllerInstance();
  // Held while the frame textures are exchanged and the texture listeners are told: a listener
  // drawing the result texture under it never sees the texture replaced meanwhile.
  static std::mutex& synchronizeCaptureVideoFrame();

  ~CameraController() override;
  CameraController(const CameraController&) = delete;
  CameraController& operator=(const CameraController&) = delete;

  // Settings (a camera without the control answers false or the logged default).
  bool isFocusPointOfInterestSupported() const { return false; }
  void setFocusMode(int mode);
  int getFocusMode();
  void setFocusPointOfInterest(const ui::Point&) {}
  ui::Point getFocusPointOfInterest() const { return kCentrePointOfInterest; }
  bool isFlashSuported() const;
  void setFlashMode(int mode);
  int getFlashMode();
  bool isFlashActive() const;
  bool isExposurePointOfInterestSupported() const { return false; }
  void setExposureMode(int mode);
  int getExposureMode();
  void setExposurePointOfInterest(const ui::Point&) {}
  ui::Point getExposurePointOfInterest() const { return kCentrePointOfInterest; }
  bool isTorchSuported() const;
  void setTorchMode(int mode);
  int getTorchMode();
  // 0 to 1 of the torch's range; 0 without a torch.
  float getTorchLevel() const;
  bool isWhiteBalanceSuported(int mode) const;
  void setWhiteBalanceMode(int mode);
  int getWhiteBalanceMode();

  // Devices and session.
  bool hasCameraAtPosition(int position) const;
  std::optional<platform::CaptureDevice> getVideoDeviceAtPosition(int position) const;
  // The preset name of a quality 0 to 8; none outside.
  static std::optional<std::string> getCapturingDeviceQualityString(int quality);
  // The quality of a preset name; -1 for a name outside the table.
  static int getCapturingDeviceQualityByString(const std::string& preset);
  void setCapturingDeviceQuality(int quality);
  // -1 without a session.
  int getCapturingDeviceQuality() const;
  void initCapturingDevice() { initCapturingDevice(kBackCamera); }
  void initCapturingDevice(int position);
  void initCapturingDeviceWithContext(platform::GLContext* context);
  void initCapturingDeviceWithContext(int position, platform::GLContext* context);
  // The context frame textures are made in: one of the compositor's share group, never the
  // engine's (refused, logged).
  void setGLContext(platform::GLContext* context);
  void setCapturingDevicePosition(int position);
  // 1 back, 2 front, 0 none.
  int getCapturingDevicePosition() const;
  static int deviceToCameraOrientation(int deviceOrientation);
  void setOrientation(int deviceOrientation);
  // Adds a preview covering the view (replacing an earlier preview); gravity 0 fits the picture,
  // 1 fills the view with it, 2 stretches it.
  void setVideoPreview(ui::View* view, int gravity = 0);
  void releaseCapturingDevice();
  void startCapturing();
  void stopCapturing();

  // The next frame as a photo: JPEG and pixels to the delegate, on the main thread. The delegate
  // stays until then or forgets its photos.
  void takeAPhoto(CapturePhotoDataDelegate* delegate, int dataFormat);
  // Drops the photos the delegate still waits for from the one controller, if there is one: a
  // delegate going away calls it.
  static void forgetPhotoDelegate(const CapturePhotoDataDelegate* delegate);

  // Listeners, kept once each; not owned.
  void addDelegate(CaptureOutputDelegate* delegate);
  void deleteDelegate(CaptureOutputDelegate* delegate);
  void addGLDelegate(CaptureOutputGLDelegate* delegate);
  void deleteGLDelegate(CaptureOutputGLDelegate* delegate);

  // Accessors.
  const std::optional<platform::CaptureDevice>& device() const { return m_device; }
  platform::GLContext* context() const { return m_context; }
  bool hasGLComponents() const { return m_glComponents; }
  int texWidth() const { return m_texWidth; }
  int texHeight() const { return m_texHeight; }
  int imgWidth() const { return m_imgWidth; }
  int imgHeight() const { return m_imgHeight; }
  bool isVideoOrientationSupported() const { return m_isVideoOrientationSupported; }
  bool isCapturing() const { return m_session && m_session->isRunning(); }

  static constexpr int kBackCamera = 1;
  static constexpr int kFrontCamera = 2;

 private:
  static constexpr ui::Point kCentrePointOfInterest{0.5, 0.5};

  CameraController() = default;

  void captureSessionDidOutputFrame(const platform::CaptureFramePtr& frame) override;
  void captureSessionDidCaptureStill(const platform::CaptureFramePtr& frame) override;

  // Frames.
  void dataBufferFromSampleBufferRef(const platform::CaptureFrame& frame);
  void texureFromSampleBufferRef(const platform::CaptureFrame& frame);
  void sendMessageToDelegate(char* pixels, int width, int height);
  void sendMessageToGlDelegate(unsigned texture, int texWidth, int texHeight, int imgWidth, int imgHeight);
  void initGlConponents();
  void releaseGLComponents();
  void initVideoTexture();
  void releaseVideoTexture();

  // Settings: the control of the current camera.
  platform::CaptureSessionControls controls() const;
  // Sets a control with the design's failure lines; mode is already in range.
  void setControl(platform::CaptureControl control, int value, const char* failureLine);

  std::recursive_mutex m_mutex;  // the listener lists and the frame handlers
  std::optional<platform::CaptureDevice> m_device;
  std::unique_ptr<platform::CaptureSession> m_session;
  bool m_sessionConfigured = false;
  int m_quality = -1;
  platform::GLContext* m_context = nullptr;
  std::vector<CaptureOutputDelegate*> m_delegateArray;
  std::vector<CaptureOutputGLDelegate*> m_glDelegateArray;
  bool m_glComponents = false;
  std::vector<uint8_t> m_uploadPixels;  // the frame in RGBA, reused between frames
  std::unique_ptr<CameraVideoTexture> m_videoMainTextureActive;
  std::unique_ptr<CameraVideoTexture> m_videoMainTextureRes;
  int m_texWidth = 0;
  int m_texHeight = 0;
  int m_imgWidth = 0;
  int m_imgHeight = 0;
  bool m_isVideoOrientationSupported = false;
  CameraPreviewView* m_preview = nullptr;
  std::weak_ptr<const void> m_previewLifetime;
  struct PendingPhoto {
    CapturePhotoDataDelegate* delegate;
    int dataFormat;
  };
  std::vector<PendingPhoto> m_pendingPhotos;
};
