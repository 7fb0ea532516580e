// The image rectangle that the editor's draw buffer currently holds.
#pragma once

#include <string>

#include "Sessions/SessionObject.h"

// Where the draw buffer's pixel (0, 0) lies in the image and how much of the buffer is in use;
// all zero while nothing is prepared. The editor keeps it in its session so that a tool restored
// from a session can finish its stroke.
class TDrawBufferRegion : public SessionObject {
 public:
  TDrawBufferRegion() = default;
  TDrawBufferRegion(int x, int y, int w, int h) : x(x), y(y), w(w), h(h) {}

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
