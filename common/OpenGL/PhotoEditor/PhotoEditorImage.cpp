// One image of the editor's desktop: its layers, its own undo history and a small copy of its original.
#include "OpenGL/PhotoEditor/PhotoEditorImage.h"

#include "OpenGL/PhotoEditor/ImageSplit.h"
#include "OpenGL/PhotoEditor/PhotoEditorHost.h"
#include "OpenGL/PhotoEditor/PhotoEditorLayerArray.h"
#include "OpenGL/PhotoEditor/UndoRedoQueue.h"
#include "Sessions/SerializeValue.h"

namespace {

// Reads or writes an owned pointer member; reading stores the object the document names.
template <class T>
void serializeOwned(SessionStorage* storage, const std::string& key, std::unique_ptr<T>& member) {
  T* object = member.get();
  creator<T*> setObject(object);
  storage->serializeCompound(key, object, setObject, false);
  if (object != member.get()) member.reset(object);
}

}  // namespace

PhotoEditorImage::PhotoEditorImage() = default;

PhotoEditorImage::~PhotoEditorImage() { delete layers; }

const std::string& PhotoEditorImage::staticTypeName() {
  static const std::string name = "PhotoEditorImage";
  return name;
}

void PhotoEditorImage::serialize(SessionStorage* storage) {
  serializeValue(storage, "id", id);
  serializeValue(storage, "shift_x", shift_x);
  serializeOwned(storage, "small_orig_image", small_orig_image);
  serializeValue(storage, "orig_width", orig_width);
  serializeValue(storage, "orig_height", orig_height);
  creator<PhotoEditorLayerArray*> setLayers(layers);
  // The desktop's current image works on the editor's layers, which the editor reads first and owns.
  if (storage->isLoading()) setLayers.allowSharing(getPhotoEditorHost()->getLayerArray());
  storage->serializeCompound("layers", layers, setLayers, false);
  if (storage->isLoading()) {
    undo_redo = std::make_unique<UndoRedoQueue>();
    undo_redo->initUndoRedoQueue(getPhotoEditorHost()->getDesktopTool());
  }
  serializeOwned(storage, "undo_redo", undo_redo);
}
