// The scroll bars a tool may show over the image, and their factory.
#pragma once

#include <memory>

class PhotoEditorHost;

// A scroll bar would be a touch handler that a tool consults before its own touch handling.
// No screen has one, so the factory answers null and tools skip every scroll-bar step.
class PhotoEditorScrollBar {
 public:
  virtual ~PhotoEditorScrollBar() = default;

  static std::unique_ptr<PhotoEditorScrollBar> createScrollBar(PhotoEditorHost* host);
};
