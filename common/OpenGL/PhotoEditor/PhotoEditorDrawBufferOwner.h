// What the draw buffer needs to know of the editor that owns it.
#pragma once

class PhotoEditorLayerArray;

// The editor side of the draw buffer: the picture that flattening draws. The editor may swap its
// layer array at any time, so the draw buffer asks for it on every use instead of keeping it.
class PhotoEditorDrawBufferOwner {
 public:
  virtual ~PhotoEditorDrawBufferOwner() = default;
  // The layers to flatten, in drawing order.
  virtual PhotoEditorLayerArray* getLayerArray() = 0;
  // The size of the editor's picture, which bounds the rectangles that flattening reads.
  virtual int getImageWidth() = 0;
  virtual int getImageHeight() = 0;
};
