// One image of the editor's desktop: its layers, its own undo history and a small copy of its original.
#pragma once

#include "Sessions/SessionObject.h"

#include <memory>

class ImageSplit;
class PhotoEditorLayerArray;
class UndoRedoQueue;

// What the desktop tool keeps per opened image. The image array finds images by id; everything
// else belongs to the desktop tool. The image owns all three objects; the layer array is a plain
// pointer because the desktop tool swaps it with the editor's (the editor then owns the other).
class PhotoEditorImage : public SessionObject {
 public:
  // Id 0, no layers, no queue, no small original, all numbers 0.
  PhotoEditorImage();
  // Deletes the queue and the layers, and releases the small original's textures and undo files.
  ~PhotoEditorImage() override;
  PhotoEditorImage(const PhotoEditorImage&) = delete;
  PhotoEditorImage& operator=(const PhotoEditorImage&) = delete;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // "id", "shift_x", "small_orig_image", "orig_width", "orig_height", "layers", "undo_redo". Reading
  // makes a new queue bound to the editor's history provider just before "undo_redo" is read into it.
  void serialize(SessionStorage* storage) override;

  int id = 0;
  PhotoEditorLayerArray* layers = nullptr;
  std::unique_ptr<UndoRedoQueue> undo_redo;
  int shift_x = 0;
  std::unique_ptr<ImageSplit> small_orig_image;
  int orig_width = 0;
  int orig_height = 0;
};
