// What the camera controller tells: still photos, and every frame as pixels or as a GL texture.
#pragma once

#include "platform/PropertyList.h"

#include <cstdint>
#include <vector>

// Both are optional: a delegate answers the forms it wants.
class CapturePhotoDataDelegate {
 public:
  virtual ~CapturePhotoDataDelegate() = default;
  // The photo as JPEG, with its metadata.
  virtual void capturePhoto(const std::vector<uint8_t>& /*jpeg*/, platform::PropertyList::Dictionary& /*metaData*/) {}
  // The photo's pixels (rows of width four-byte pixels, red and blue exchanged for data format 0),
  // valid during the call.
  virtual void capturePhoto(void* /*pixels*/, int /*width*/, int /*height*/,
                            platform::PropertyList::Dictionary& /*metaData*/) {}
};

// Told every frame, on the main thread: BGRA rows of width pixels (the row's whole length, so
// padding counts as width), valid during the call.
class CaptureOutputDelegate {
 public:
  virtual ~CaptureOutputDelegate() = default;
  virtual void captureOutput(char* pixels, int width, int height) = 0;
};

// Told every frame, on the main thread, under the capture-frame lock: the RGBA texture (a name of
// the controller's GL context's share group) holding the newest frame, the size it was made for
// and the frame's size.
class CaptureOutputGLDelegate {
 public:
  virtual ~CaptureOutputGLDelegate() = default;
  virtual void captureOutput(unsigned texture, int texWidth, int texHeight, int imgWidth, int imgHeight) = 0;
};
