// The controller's life, its camera and session, the preview and still photos.
#include "Retouch/ImagePicker/Camera/CameraController.h"

#include "Retouch/ImagePicker/Camera/CameraPresets.h"
#include "Retouch/ImagePicker/Camera/CameraPreviewView.h"
#include "Retouch/ImagePicker/Camera/SwapRedBlue.h"
#include "platform/GLContext.h"
#include "platform/PlatformImage.h"
#include "platform/RunLoop.h"

#include <cstdio>

namespace {

// Function-local statics are built on first call. This mutex guards only the slot below; it is not
// held while the controller itself works.
std::mutex& cameraControllerInstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

// Holds the one controller. getCameraControllerInstance fills it, releaseCameraControllerInstance
// empties it, and forgetPhotoDelegate reaches into it, all under the mutex above.
std::unique_ptr<CameraController>& cameraControllerInstance() {
  static std::unique_ptr<CameraController> instance;
  return instance;
}

constexpr int kCameraPhotoJpegQuality = 90;

// Maps the preview gravity, already range-checked by setVideoPreview, onto a content mode: 1
// fills, 2 stretches, and 0 (or anything else) fits.
ui::ContentMode cameraPreviewContentMode(int gravity) {
  switch (gravity) {
    case 1: return ui::ContentMode::ScaleAspectFill;
    case 2: return ui::ContentMode::ScaleToFill;
    default: return ui::ContentMode::ScaleAspectFit;
  }
}

// The still's pixels in RGBA rows without padding, as the JPEG writer takes them.
std::vector<uint8_t> cameraStillRGBA(const platform::CaptureFrame& frame) {
  // The buffer is tightly packed at width*4 bytes a row, whatever the frame's bytesPerRow is.
  std::vector<uint8_t> rgba(size_t(frame.width) * frame.height * 4);
  // Copies only width*4 bytes of each source row, leaving out row padding. For example, with width
  // 640 and bytesPerRow 2624, row y is read from y*2624 and written to y*2560.
  for (int y = 0; y < frame.height; ++y)
    std::copy_n(&frame.pixels[size_t(y) * frame.bytesPerRow], size_t(frame.width) * 4, &rgba[size_t(y) * frame.width * 4]);
  swapRedBlue(rgba.data(), frame.width, frame.height);
  return rgba;
}

// The metadata always claims orientation 1 and an RGB model, and takes the size from the frame.
platform::PropertyList::Dictionary cameraPhotoMetaData(const platform::CaptureFrame& frame) {
  return {{"PixelWidth", platform::PropertyList::integer(frame.width)},
          {"PixelHeight", platform::PropertyList::integer(frame.height)},
          {"Orientation", platform::PropertyList::integer(1)},
          {"ColorModel", platform::PropertyList::string("RGB")}};
}

}  // namespace

CameraController* CameraController::getCameraControllerInstance() {
  const std::lock_guard<std::mutex> lock(cameraControllerInstanceMutex());
  // Creation happens under the lock, so two first callers cannot both make a controller.
  if (!cameraControllerInstance()) cameraControllerInstance().reset(new CameraController());
  return cameraControllerInstance().get();
}

void CameraController::releaseCameraControllerInstance() {
  // The controller is moved out under the lock but destroyed at the closing brace of the function,
  // after the lock is released. Its destructor therefore runs unlocked, and anything it triggers
  // that calls forgetPhotoDelegate does not block on the same non-recursive mutex.
  std::unique_ptr<CameraController> released;
  {
    const std::lock_guard<std::mutex> lock(cameraControllerInstanceMutex());
    released = std::move(cameraControllerInstance());
  }
}

std::mutex& CameraController::synchronizeCaptureVideoFrame() {
  static std::mutex mutex;
  return mutex;
}

CameraController::~CameraController() {
  // Capture is stopped before the textures go, so no frame handler touches textures being
  // released.
  releaseCapturingDevice();
  releaseGLComponents();
}

bool CameraController::hasCameraAtPosition(int position) const { return getVideoDeviceAtPosition(position).has_value(); }

std::optional<platform::CaptureDevice> CameraController::getVideoDeviceAtPosition(int position) const {
  // Position 1 maps to index 0 of the device list and position 2 to index 1. Any other position,
  // including 0, has no device. The list is queried again on every call.
  if (position != kBackCamera && position != kFrontCamera) return std::nullopt;
  const std::vector<platform::CaptureDevice> devices = platform::captureDevices();
  const size_t index = size_t(position - 1);
  if (index >= devices.size()) return std::nullopt;
  return devices[index];
}

std::optional<std::string> CameraController::getCapturingDeviceQualityString(int quality) {
  const std::optional<CameraPreset> preset = cameraPreset(quality);
  if (!preset) return std::nullopt;
  return preset->name;
}

int CameraController::getCapturingDeviceQualityByString(const std::string& preset) {
  return cameraQualityOfPreset(preset);
}

void CameraController::setCapturingDeviceQuality(int quality) {
  const std::optional<CameraPreset> preset = cameraPreset(quality);
  // The quality is checked against the preset table before the configured check, so a bad quality
  // is logged even with no session.
  if (!preset) {
    std::fprintf(stderr, "CameraController: no capture quality %d\n", quality);
    return;
  }
  // m_quality is stored even when m_session is null, for example after a failed position change,
  // so the next setCapturingDevicePosition builds its session at this size.
  if (!m_sessionConfigured) return;
  m_quality = quality;
  if (m_session) m_session->setFrameSize(preset->width, preset->height);
}

int CameraController::getCapturingDeviceQuality() const { return m_sessionConfigured ? m_quality : -1; }

void CameraController::initCapturingDevice(int position) {
  // Releasing first resets m_quality to -1. The session is then built at preset 0, and
  // setCapturingDeviceQuality(0) records that quality.
  releaseCapturingDevice();
  m_sessionConfigured = true;
  setCapturingDevicePosition(position);
  setCapturingDeviceQuality(0);
}

void CameraController::initCapturingDeviceWithContext(platform::GLContext* context) {
  initCapturingDeviceWithContext(kBackCamera, context);
}

void CameraController::initCapturingDeviceWithContext(int position, platform::GLContext* context) {
  setGLContext(context);
  initCapturingDevice(position);
}

void CameraController::setGLContext(platform::GLContext* context) {
  if (context && context == platform::GLContext::engineContext()) {
    std::fprintf(stderr, "CameraController: frame textures are never made in the engine's context\n");
    return;
  }
  // Setting the current context again keeps the textures.
  if (context == m_context) return;
  // The textures belong to the old context's share group.
  releaseVideoTexture();
  // Zeroing the texture size makes the next frame's size differ, so texureFromSampleBufferRef
  // rebuilds both textures in the new context.
  m_texWidth = m_texHeight = 0;
  m_context = context;
}

void CameraController::setCapturingDevicePosition(int position) {
  if (!m_sessionConfigured) return;
  // The running state is read before the old session is destroyed, so a switch keeps capturing
  // only if capture was already on.
  const bool wasRunning = isCapturing();
  m_session.reset();
  m_device = getVideoDeviceAtPosition(position);
  if (!m_device) {
    std::fprintf(stderr, "Failed to set camera position. : %s\n", "no camera at that position");
    return;
  }
  // After a release m_quality is -1, and preset 0 is used.
  const CameraPreset preset = *cameraPreset(m_quality >= 0 ? m_quality : 0);
  platform::CaptureSessionListener& listener = *this;
  m_session = std::make_unique<platform::CaptureSession>(*m_device, preset.width, preset.height, listener,
                                                         platform::RunLoop::main());
  if (!m_session->isValid()) {
    std::fprintf(stderr, "Failed to set camera position. : %s\n", "the camera's pipeline could not be made");
    m_session.reset();
    // The device is cleared along with the session, so getCapturingDevicePosition reports 0 after
    // a failed switch.
    m_device.reset();
    return;
  }
  if (wasRunning) m_session->start();
}

int CameraController::getCapturingDevicePosition() const {
  if (!m_device) return 0;
  // The device is compared against a fresh enumeration, so it matches only if it still sits at the
  // same index.
  if (m_device == getVideoDeviceAtPosition(kFrontCamera)) return kFrontCamera;
  if (m_device == getVideoDeviceAtPosition(kBackCamera)) return kBackCamera;
  return 0;
}

int CameraController::deviceToCameraOrientation(int deviceOrientation) {
  // Keeps 2, exchanges 3 and 4, and turns every other value into 1.
  switch (deviceOrientation) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 3;
    default: return 1;
  }
}

void CameraController::setOrientation(int /*deviceOrientation*/) {
  // A desktop camera stays as it is mounted: its frames take no orientation.
  m_isVideoOrientationSupported = false;
}

void CameraController::setVideoPreview(ui::View* view, int gravity) {
  if (!view) return;
  if (gravity < 0 || gravity > 2) {
    std::fprintf(stderr, "Failed video gravity\n");
    return;
  }
  // The weak lifetime says whether the raw m_preview still exists; the old preview is removed only
  // if its superview has not already destroyed it.
  if (!m_previewLifetime.expired()) m_preview->removeFromSuperview();
  auto preview = std::make_unique<CameraPreviewView>(view->bounds(), cameraPreviewContentMode(gravity));
  // The parent view owns the preview; the controller keeps only a raw pointer guarded by
  // m_previewLifetime.
  m_preview = static_cast<CameraPreviewView*>(view->addSubview(std::move(preview)));
  m_previewLifetime = m_preview->lifetime();
}

void CameraController::releaseCapturingDevice() {
  stopCapturing();
  m_session.reset();
  m_sessionConfigured = false;
  m_quality = -1;
  m_device.reset();
  // Delegates still waiting for a photo are dropped without being told.
  m_pendingPhotos.clear();
}

void CameraController::startCapturing() {
  if (m_session) m_session->start();
}

void CameraController::stopCapturing() {
  if (m_session) m_session->stop();
}

void CameraController::takeAPhoto(CapturePhotoDataDelegate* delegate, int dataFormat) {
  if (!m_session) {
    std::fprintf(stderr, "CameraController: no camera to take a photo with\n");
    return;
  }
  // Each call queues one entry, and the next still answers every queued entry at once.
  m_pendingPhotos.push_back({delegate, dataFormat});
  m_session->requestStill();
}

void CameraController::forgetPhotoDelegate(const CapturePhotoDataDelegate* delegate) {
  // Locks the instance mutex rather than m_mutex. This lets it run from a delegate's destructor
  // with or without a live controller.
  const std::lock_guard<std::mutex> lock(cameraControllerInstanceMutex());
  if (cameraControllerInstance())
    std::erase_if(cameraControllerInstance()->m_pendingPhotos,
                  [delegate](const PendingPhoto& photo) { return photo.delegate == delegate; });
}

void CameraController::captureSessionDidCaptureStill(const platform::CaptureFramePtr& still) {
  std::vector<PendingPhoto> photos;
  // The queue is emptied before any delegate runs. A takeAPhoto made during a callback therefore
  // waits for the next still, and a forgetPhotoDelegate made then leaves this loop untouched.
  photos.swap(m_pendingPhotos);
  for (const PendingPhoto& photo : photos) {
    if (!photo.delegate) continue;
    // Each entry gets its own copy because format 0 swaps red and blue in place.
    platform::CaptureFrame frame = *still;
    platform::PropertyList::Dictionary metaData = cameraPhotoMetaData(frame);
    const std::vector<uint8_t> rgba = cameraStillRGBA(frame);
    const std::shared_ptr<platform::PlatformImage> image =
        platform::PlatformImage::fromRGBA(rgba.data(), frame.width, frame.height, 0, platform::ImageOrientation::Up);
    // If the image cannot be made, the delegate still gets the JPEG callback, but with an empty
    // vector.
    const std::vector<uint8_t> jpeg = image ? image->encodeJPEG(kCameraPhotoJpegQuality) : std::vector<uint8_t>{};
    // The pixel callback counts row padding as width. For example, bytesPerRow 2608 gives width
    // 652 even for a 640-pixel frame.
    const int width = frame.bytesPerRow / 4;
    if (photo.dataFormat == 0) swapRedBlue(frame.pixels.data(), width, frame.height);
    photo.delegate->capturePhoto(jpeg, metaData);
    photo.delegate->capturePhoto(frame.pixels.data(), width, frame.height, metaData);
  }
}
