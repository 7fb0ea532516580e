// Every frame to the preview, the pixel listeners and the texture listeners.
#include "Retouch/ImagePicker/Camera/CameraController.h"

#include "Retouch/ImagePicker/Camera/CameraPreviewView.h"
#include "platform/GLContext.h"

#include <GLES2/gl2.h>

#include <algorithm>

void CameraController::captureSessionDidOutputFrame(const platform::CaptureFramePtr& frame) {
  // The mutex is recursive: a listener told below may call addDelegate or deleteDelegate, which
  // lock it again on the same thread.
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Order per frame: the preview, then the pixel listeners, then the texture listeners.
  if (!m_previewLifetime.expired()) m_preview->showFrame(frame);
  dataBufferFromSampleBufferRef(*frame);
  texureFromSampleBufferRef(*frame);
}

void CameraController::dataBufferFromSampleBufferRef(const platform::CaptureFrame& frame) {
  if (m_delegateArray.empty()) return;
  // Each listener gets the frame as it came, whatever an earlier one did to its copy.
  std::vector<uint8_t> pixels = frame.pixels;
  sendMessageToDelegate(reinterpret_cast<char*>(pixels.data()), frame.bytesPerRow / 4, frame.height);
}

void CameraController::sendMessageToDelegate(char* pixels, int width, int height) {
  // A listener may remove itself while being told.
  const std::vector<CaptureOutputDelegate*> delegates = m_delegateArray;
  // A listener added during this loop is first told about the next frame.
  for (CaptureOutputDelegate* delegate : delegates) delegate->captureOutput(pixels, width, height);
}

void CameraController::texureFromSampleBufferRef(const platform::CaptureFrame& frame) {
  // Without a context the texture path is skipped entirely, and pixel listeners are still served.
  if (m_glDelegateArray.empty() || !m_context) return;
  const platform::GLContext::CurrentScope scope(*m_context);
  // If the context cannot be made current, this frame is dropped for texture listeners.
  if (!scope.isCurrent()) return;
  const int width = frame.width;
  const int height = frame.height;
  if (width != m_texWidth || height != m_texHeight) {
    m_imgWidth = width;
    m_imgHeight = height;
    initVideoTexture();
  }
  // A zero-sized frame leaves initVideoTexture without textures, and the frame is skipped here.
  if (!m_videoMainTextureActive) return;
  m_uploadPixels.resize(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = &frame.pixels[size_t(y) * frame.bytesPerRow];
    uint8_t* to = &m_uploadPixels[size_t(y) * width * 4];
    // Exchanges bytes 0 and 2 of each pixel (BGRA to RGBA) and drops row padding, so the upload
    // buffer is packed at width*4.
    for (int x = 0; x < width; ++x, from += 4, to += 4) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = from[3];
    }
  }
  m_videoMainTextureActive->upload(m_uploadPixels.data());
  // Listeners draw the texture in other contexts of the share group.
  glFlush();
  const std::lock_guard<std::mutex> frameLock(synchronizeCaptureVideoFrame());
  // The newest frame lands in the Res texture, which listeners get. The next frame is written into
  // the other texture, so the one listeners hold is not overwritten while they use it.
  std::swap(m_videoMainTextureActive, m_videoMainTextureRes);
  // The frame lock stays held until this returns, so listeners are told under it.
  sendMessageToGlDelegate(m_videoMainTextureRes->name(), m_texWidth, m_texHeight, width, height);
}

void CameraController::sendMessageToGlDelegate(unsigned texture, int texWidth, int texHeight, int imgWidth,
                                               int imgHeight) {
  // The list is copied so a listener removing itself does not disturb the iteration.
  const std::vector<CaptureOutputGLDelegate*> delegates = m_glDelegateArray;
  for (CaptureOutputGLDelegate* delegate : delegates)
    delegate->captureOutput(texture, texWidth, texHeight, imgWidth, imgHeight);
}

void CameraController::addDelegate(CaptureOutputDelegate* delegate) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Null and duplicate listeners are ignored, so each listener is told once per frame.
  if (delegate && std::find(m_delegateArray.begin(), m_delegateArray.end(), delegate) == m_delegateArray.end())
    m_delegateArray.push_back(delegate);
}

void CameraController::deleteDelegate(CaptureOutputDelegate* delegate) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  std::erase(m_delegateArray, delegate);
}

void CameraController::addGLDelegate(CaptureOutputGLDelegate* delegate) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (!delegate || std::find(m_glDelegateArray.begin(), m_glDelegateArray.end(), delegate) != m_glDelegateArray.end())
    return;
  m_glDelegateArray.push_back(delegate);
  // Only the first texture listener switches GL components on.
  if (m_glDelegateArray.size() == 1) initGlConponents();
}

void CameraController::deleteGLDelegate(CaptureOutputGLDelegate* delegate) {
  const std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // Textures are released only if a listener was actually removed and none remain; erasing an
  // unknown pointer changes nothing.
  if (std::erase(m_glDelegateArray, delegate) && m_glDelegateArray.empty()) releaseGLComponents();
}

void CameraController::initGlConponents() {
  // The textures themselves are made for the first frame's size.
  m_glComponents = true;
}

void CameraController::releaseGLComponents() {
  releaseVideoTexture();
  m_texWidth = m_texHeight = 0;
  // Swapping with an empty vector frees the buffer's capacity, which clear() would keep.
  std::vector<uint8_t>().swap(m_uploadPixels);
  m_glComponents = false;
}

void CameraController::initVideoTexture() {
  if (m_imgWidth == 0 || m_imgHeight == 0) return;
  // Both textures are made together at the image size, so they can be swapped freely.
  if (m_imgWidth != m_texWidth || m_imgHeight != m_texHeight || !m_videoMainTextureActive) {
    releaseVideoTexture();
    m_videoMainTextureActive = std::make_unique<CameraVideoTexture>(m_imgWidth, m_imgHeight);
    m_videoMainTextureRes = std::make_unique<CameraVideoTexture>(m_imgWidth, m_imgHeight);
  }
  m_texWidth = m_imgWidth;
  m_texHeight = m_imgHeight;
}

void CameraController::releaseVideoTexture() {
  if (!m_videoMainTextureActive && !m_videoMainTextureRes) return;
  // Textures are only made while there is a context.
  const platform::GLContext::CurrentScope scope(*m_context);
  // Taking the frame lock means a texture listener drawing under it never has these textures
  // deleted mid-draw.
  const std::lock_guard<std::mutex> frameLock(synchronizeCaptureVideoFrame());
  if (!scope.isCurrent()) {
    // Deleting now would delete whatever the current context calls by these names.
    m_videoMainTextureActive->forget();
    m_videoMainTextureRes->forget();
  }
  m_videoMainTextureActive.reset();
  m_videoMainTextureRes.reset();
}
