// The image rectangle that the editor's draw buffer currently holds.
#include "OpenGL/PhotoEditor/TDrawBufferRegion.h"

#include "Sessions/SerializeValue.h"

const std::string& TDrawBufferRegion::staticTypeName() {
  static const std::string name = "TDrawBufferRegion";
  return name;
}

void TDrawBufferRegion::serialize(SessionStorage* storage) {
  serializeValue(storage, "draw_buffer_x", x);
  serializeValue(storage, "draw_buffer_y", y);
  serializeValue(storage, "draw_buffer_w", w);
  serializeValue(storage, "draw_buffer_h", h);
}
