// The idle tool of menus 0 and 1: the image desktop, its per-image histories and the history provider.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolMenuInterface.h"
#include "OpenGL/Tools/PhotoEditorToolWithState.h"

#include <memory>

class PhotoEditorImage;
class PhotoEditorImageArray;
class PhotoEditorLayerArray;
class UndoRedoQueue;

// The editor keeps one desktop tool alive as its menu-1 tool even while another tool is active.
// It owns the opened images, each with its own layer array (the current image's array is the
// editor's, which the editor owns), undo queue and small copy of its original for the
// before/after view, and it answers the history requests of the history panel. It has no menu
// bridge and leaves touches and navigation to the base.
class DesktopPhotoEditorTool : public TPhotoEditorToolWithState<TDesktopState>, public PhotoEditorToolMenuInterface {
 public:
  DesktopPhotoEditorTool();
  ~DesktopPhotoEditorTool() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // The base's keys under "parent", then "images", "images_shift_y", "last_detached_image_index",
  // "images_count" and "change_layer_array_block_flag".
  void serialize(SessionStorage* storage) override;

  bool canUseTool(PhotoEditorHost*) override { return true; }
  bool onAttachToPhotoEditor(PhotoEditorHost* host) override;
  void onDetachFromPhotoEditor(bool keepChanges) override;
  void onUndo(bool save) override;
  void onRedo(bool save) override;
  void addChangedLayerActions(double from, double to) override;
  void releaseTempResources() override;
  void drawTool(bool magnifier) override;
  double doToolAction(PhotoEditorAction::Action code, double x, double y) override;
  void applyChanges(const std::string& name, double x, double y) override;
  void cleanHistory() override;
  void onLayersChanged() override;
  void updateToolControls() override;
  int getGlobalHistoryIndex() override { return 0; }
  void setGlobalHistoryIndex(int) override {}
  // Every image needs its history's initial layers: the original view shows them.
  bool isRestoredStateUsable() const override;

  int getNumHistoryItems() const override;
  bool getHistoryItemData(int index, std::string& name, unsigned char*& pixels, int& width,
                          int& height) const override;
  int getCurrentHistoryItemIndex() const override;
  void revertToHistoryItem(int index) override;

  int menuQueryValue() override { return 0; }

  PhotoEditorImageArray& images() { return *m_images; }
  bool keepsPosition() const { return m_keep_position; }

 private:
  UndoRedoQueue* currentQueue() const;
  void sendUndoRedoAvailability();
  void checkForNewArray();
  // A new image over the array with a fresh queue and the next id; not yet in the desktop.
  PhotoEditorImage* makeImage(PhotoEditorLayerArray* layers);
  void addNewImage(ImageSplit* split);
  void saveSmallOriginalImageToUndoFile(PhotoEditorImage* image);
  void setCurrentImageIndex(int index);
  void updateOriginalImage(bool show, bool force);
  void loadVisibleTextures(PhotoEditorLayerArray* array);
  // Swaps the array into the editor (a no-op for the editor's own) with the block flag set.
  void swapIntoEditor(PhotoEditorLayerArray*& array);

  std::unique_ptr<PhotoEditorImageArray> m_images;
  int m_images_shift_y = 0;
  PhotoEditorLayerArray* m_last_detached_array = nullptr;
  int m_last_detached_image_index = -1;
  int m_images_count = 0;
  bool m_change_layer_array_block_flag = false;
  bool m_keep_position = false;
  PhotoEditorHost* m_made_for = nullptr;
};
