// A running camera: a GStreamer pipeline from the camera to BGRA frames of a chosen size, whose
// newest frame reaches the main run loop.
#pragma once

#include "platform/CaptureSessionDevices.h"

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _GstElement GstElement;

namespace platform {

class RunLoop;

// One frame: rows of BGRA pixels (bytes B, G, R, A), bytesPerRow apart. Listeners may change the
// pixels of the frame they are handed.
struct CaptureFrame {
  int width = 0;
  int height = 0;
  int bytesPerRow = 0;
  std::vector<uint8_t> pixels;
};
using CaptureFramePtr = std::shared_ptr<CaptureFrame>;

// Told on the main thread, and only while the session that tells it exists.
class CaptureSessionListener {
 public:
  virtual ~CaptureSessionListener() = default;
  // The newest frame; frames that came while the main thread was busy are skipped.
  virtual void captureSessionDidOutputFrame(const CaptureFramePtr& frame) = 0;
  // The first frame after requestStill(), a copy of its own.
  virtual void captureSessionDidCaptureStill(const CaptureFramePtr& frame) = 0;
};

// What the streaming thread shares with the main thread. Posts hold it weakly: once the session
// drops it, nothing that was posted reaches the listener.
struct CaptureSessionChannel;

// Made on the main thread for one camera; captures nothing until started. The destructor sets the
// pipeline to NULL first, which joins GStreamer's threads.
class CaptureSession {
 public:
  CaptureSession(const CaptureDevice& device, int frameWidth, int frameHeight, CaptureSessionListener& listener,
                 RunLoop& mainLoop);
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  // False when GStreamer lacks an element the pipeline needs (logged).
  bool isValid() const { return m_pipeline != nullptr; }
  // False (logged) when GStreamer refuses the state change at once; a camera that fails later
  // logs GStreamer's error.
  bool start();
  void stop();
  bool isRunning() const { return m_running; }

  // Frames are scaled to this size from the next one on (the camera's picture keeps its aspect,
  // with borders).
  void setFrameSize(int width, int height);
  int frameWidth() const { return m_frameWidth; }
  int frameHeight() const { return m_frameHeight; }

  // The next frame is also delivered as a still.
  void requestStill();

 private:
  std::shared_ptr<CaptureSessionChannel> m_channel;
  GstElement* m_pipeline = nullptr;
  GstElement* m_sizeFilter = nullptr;  // owned by the pipeline
  int m_frameWidth;
  int m_frameHeight;
  bool m_running = false;
};

}  // namespace platform
