// One frame texture of the camera controller.
#pragma once

#include <cstdint>

// An RGBA texture of a fixed size in the current context. Made and destroyed with the controller's
// context current.
class CameraVideoTexture {
 public:
  CameraVideoTexture(int width, int height);
  ~CameraVideoTexture();
  CameraVideoTexture(const CameraVideoTexture&) = delete;
  CameraVideoTexture& operator=(const CameraVideoTexture&) = delete;

  unsigned name() const { return m_name; }
  // Replaces the whole picture with width × height RGBA pixels, rows top first without padding.
  void upload(const uint8_t* rgba);
  // Leaves the name to its share group: the destructor then deletes nothing.
  void forget() { m_name = 0; }

 private:
  unsigned m_name = 0;
  int m_width;
  int m_height;
};
