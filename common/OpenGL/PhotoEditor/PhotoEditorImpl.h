// The process-wide photo editor: layers, tools of the menus, view, draw buffer, bookkeeping and sessions.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorDrawBuffer.h"
#include "OpenGL/PhotoEditor/PhotoEditorDrawBufferOwner.h"
#include "OpenGL/PhotoEditor/PhotoEditorTextureManager.h"
#include "OpenGL/PhotoEditor/PhotoEditorViewOwner.h"
#include "OpenGL/PhotoEditor/PhotoEditorViewTransform.h"

#include <memory>

class HistoryProvider;

// The editor every screen drives and every tool draws through. It owns the layer array (and an
// original-image array a caller may swap in), the tool of the active menu, the desktop tool of
// menu 1 that survives switches to other menus, the overlay tool of menu 2 shown above the active
// one, and the user interface. The view transform and the draw buffer are its components: it
// forwards its view and drawing operations to them and answers what they ask of their owner.
//
// Menu switches turn session saving off until a switch succeeds. Touches, undo, redo and
// getPixelsInRectScaled take the GL lock themselves; other operations rely on their caller
// holding it off the main thread.
class PhotoEditorImpl : public PhotoEditorTextureManager, public PhotoEditorViewOwner, public PhotoEditorDrawBufferOwner {
 public:
  // Needs the editing view's GL context current; creates the draw buffer's GL objects.
  PhotoEditorImpl();
  ~PhotoEditorImpl() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  void serialize(SessionStorage* storage) override;

  // The canvas.
  void redraw() override;
  bool needsRedraw() override;
  bool hasStepDueLater() override;
  void onTouch(int x, int y, EGLTouchType type, int touchId, double time) override;
  void onDisplaySettingsChanging() override;
  void onDisplaySettingsChanged() override;

  void setUserInterface(PhotoEditorUserInterface* ui) override;
  PhotoEditorUserInterface* getUserInterface() override;
  double doAction(PhotoEditorAction::Action code, double x, double y) override;
  void switchOriginalImage(bool show, bool fromComparison) override;
  void onNewImageLoaded(ImageSplit* split, PhotoEditorImageTransform::Transform transform) override;
  bool isAnimationInAction() override;
  void performScheduledGLActions() override;
  bool switchToMenu(EActiveMenu menu, bool keepChanges) override;
  EActiveMenu getActiveMenu() override { return m_active_menu; }
  bool hasTemporaryChanges() override;
  bool needSave() override { return !m_image_saved; }
  void notifyImageSaved() override { m_image_saved = true; }
  int getImageWidth() override;
  int getImageHeight() override;

  int getImageShiftX() override { return m_view.getImageShiftX(); }
  int getImageShiftY() override { return m_view.getImageShiftY(); }
  float getImageScale() override { return m_view.getImageScale(); }
  void setImageShiftX(int x, bool animated) override { m_view.setImageShiftX(x, animated); }
  void setImageShiftY(int y, bool animated) override { m_view.setImageShiftY(y, animated); }
  void setImageScale(float scale, bool animated) override { m_view.setImageScale(scale, animated); }

  void onChangeDeviceOrientation(InterfaceOrientation orientation) override;
  void releaseTemporaryResources() override;
  void releaseGLResources() override;
  void recreateGLResources() override;
  void releaseActiveImageResources() override;
  void loadActiveImageResources() override;

  float getZoom() override { return m_view.getZoom(); }
  float getMaximumZoom() override { return m_view.getMaximumZoom(); }
  float getMinimumZoom() override { return m_view.getMinimumZoom(); }
  void getPixelsInRectScaled(void* pixels, int x, int y, int width, int height, int outWidth, int outHeight,
                             int strideBytes, int layerIndex) override;

  void onUndo() override;
  void onRedo() override;
  void switchHistory(bool) override {}
  int getNumHistoryItems() override;
  void getHistoryItem(int index, std::string& name, unsigned char*& pixels, int& width, int& height) override;
  void revertToHistoryItem(int index) override;
  int getCurrentHistoryItemIndex() override;
  void cleanHistory() override;
  void saveStateToSession() override;

  void setMargins(int left, int top, int right, int bottom) override { m_view.setMargins(left, top, right, bottom); }
  void setImageMargins(int left, int top, int right, int bottom) override {
    m_view.setImageMargins(left, top, right, bottom);
  }
  void setFitImageMargins(int left, int top, int right, int bottom) override {
    m_view.setFitImageMargins(left, top, right, bottom);
  }
  bool saveLayersToImage(int x, int y, int width, int height, unsigned char* pixels, int outWidth, int outHeight,
                         int strideBytes) override;

  int getWorkAreaLeft() override { return m_view.getWorkAreaLeft(); }
  int getWorkAreaRight() override { return m_view.getWorkAreaRight(); }
  int getWorkAreaTop() override { return m_view.getWorkAreaTop(); }
  int getWorkAreaBottom() override { return m_view.getWorkAreaBottom(); }
  int getWorkAreaWidth() override { return m_view.getWorkAreaWidth(); }
  int getWorkAreaHeight() override { return m_view.getWorkAreaHeight(); }
  int getImageMarginLeft() override { return m_view.getImageMarginLeft(); }
  int getImageMarginRight() override { return m_view.getImageMarginRight(); }
  int getImageMarginTop() override { return m_view.getImageMarginTop(); }
  int getImageMarginBottom() override { return m_view.getImageMarginBottom(); }
  int getFitImageMarginLeft() override { return m_view.getFitImageMarginLeft(); }
  int getFitImageMarginRight() override { return m_view.getFitImageMarginRight(); }
  int getFitImageMarginTop() override { return m_view.getFitImageMarginTop(); }
  int getFitImageMarginBottom() override { return m_view.getFitImageMarginBottom(); }

  int getNewLayerId() override { return ++m_layer_id_sequence; }
  PhotoEditorLayer* getLayer(int index) override;
  PhotoEditorLayer* getCurrentLayer() override;
  PhotoEditorLayerArray* getLayerArray() override { return m_layers; }
  void swapLayerArray(PhotoEditorLayerArray*& array, bool notifyDesktop) override;
  PhotoEditorLayerArray* getOriginalLayerArray() override { return m_original_layers; }
  void swapOriginalLayerArray(PhotoEditorLayerArray*& array) override;
  int getNewHistoryId() override { return ++m_history_id_sequence; }
  PhotoEditorTool* getDesktopTool() override { return m_desktop_tool; }
  void saveHostStateToSession() override;
  bool isRestoredSessionUsable() override;

  vect2<float> imageToScreen(const vect2<float>& point) override { return m_view.imageToScreen(point); }
  vect2<float> imageToScreen(int x, int y) override { return m_view.imageToScreen(x, y); }
  vect3<float> imageToScreen(const vect3<float>& point) override { return m_view.imageToScreen(point); }
  vect2<float> screenToImage(int x, int y) override { return m_view.screenToImage(x, y); }
  vect2<float> screenToImage(const vect2<float>& point) override { return m_view.screenToImage(point); }
  vect3<float> screenToImage(const vect3<float>& point) override { return m_view.screenToImage(point); }
  vect2<float> layerToScreen(PhotoEditorLayer* layer, vect2<float> point) override {
    return m_view.layerToScreen(layer, point);
  }
  vect2<float> screenToLayer(PhotoEditorLayer* layer, vect2<float> point) override {
    return m_view.screenToLayer(layer, point);
  }
  void pushImageTransformation() override { m_view.pushImageTransformation(); }
  using PhotoEditorHost::moveAndScaleImage;
  void moveAndScaleImage(vect2<float> shift, vect2<float> center, float factor, bool animated) override {
    m_view.moveAndScaleImage(shift, center, factor, animated);
  }
  void zoomToFitScreen(PhotoEditorLayer* layer, bool animated) override { m_view.zoomToFitScreen(layer, animated); }
  bool animatedMoveToVisibleArea() override { return m_view.animatedMoveToVisibleArea(); }
  bool animatedMoveToVisibleArea(int margin) override { return m_view.animatedMoveToVisibleArea(margin); }
  bool animatedMoveToVisibleArea(int left, int right, int top, int bottom) override {
    return m_view.animatedMoveToVisibleArea(left, right, top, bottom);
  }

  const float* getBackColor() override;
  EActiveMenu getPreviousMenu() override { return m_previous_menu; }
  TouchHandler* getMainMenu() override { return nullptr; }
  void applyChanges(const std::string& name, double x, double y) override;

  void selectTextureFramebuffer(unsigned texture, int size, bool flag) override {
    m_draw_buffer.selectTextureFramebuffer(texture, size, flag);
  }
  void selectTextureFramebuffer(unsigned texture, int viewportWidth, int viewportHeight, int orthoWidth,
                                int orthoHeight, bool flag) override {
    m_draw_buffer.selectTextureFramebuffer(texture, viewportWidth, viewportHeight, orthoWidth, orthoHeight, flag);
  }
  void selectDefaultFramebuffer() override { m_draw_buffer.selectDefaultFramebuffer(); }
  bool redrawDisplay() override;
  int getDrawBufferSize() override { return m_draw_buffer.getDrawBufferSize(); }
  TDrawBufferRegion getDrawBufferRegion() override { return m_draw_buffer.getDrawBufferRegion(); }
  bool prepareDrawBuffer(int x, int y, int width, int height, ImageSplit* split) override {
    return m_draw_buffer.prepareDrawBuffer(x, y, width, height, split);
  }
  void saveDrawBufferToTextures(ImageSplit* split) override { m_draw_buffer.saveDrawBufferToTextures(split); }
  bool saveLayersToTextures(int x, int y, int width, int height, ImageSplit* destination) override {
    return m_draw_buffer.saveLayersToTextures(x, y, width, height, destination);
  }

  void getResourceData(const std::string& name, void*& data, unsigned long& size) override;
  TPhotoEditorValueAnimator<int>* getImageShiftXAnimator() override { return m_view.getImageShiftXAnimator(); }
  TPhotoEditorValueAnimator<int>* getImageShiftYAnimator() override { return m_view.getImageShiftYAnimator(); }
  TPhotoEditorValueAnimator<float>* getImageScaleAnimator() override { return m_view.getImageScaleAnimator(); }

  vect2<float> calculateMoveToVisibleArea(const vect2<int>& position, const vect2<int>& size, int left, int right,
                                          int top, int bottom) {
    return m_view.calculateMoveToVisibleArea(position, size, left, right, top, bottom);
  }
  bool isValidLayerIndex(int index);
  bool selectLayer(int index);
  bool removeLayer(int index);
  // Not available in this editor: a call is a programming error that stops the process.
  void moveAndScaleLayer(PhotoEditorLayer* layer, int shiftX, int shiftY, int centerX, int centerY, float factor,
                         bool animated);
  // A bundle image as a GL texture through the user interface; 0 when it cannot be loaded.
  unsigned getResourceTexture(const std::string& name, int* width, int* height);

  // The view transform's owner.
  int getLayerCanvasWidth() const override;
  int getLayerCanvasHeight() const override;
  void requestRedraw() override { m_redraw_requested = true; }
  bool hasActiveOrOverlayTool() override { return m_active_tool != nullptr || m_overlay_tool != nullptr; }
  void sendActionToOverlayAndActiveTool(PhotoEditorAction::Action action, double x, double y) override;

 protected:
  unsigned getTextureFramebuffer() override { return m_draw_buffer.getTextureFramebuffer(); }

 private:
  friend class PhotoEditorImplTestApi;

  // The tool that receives touches, undo, redo, drawing and most actions: the overlay tool while
  // menu 2 is on, else the active tool; null without either.
  PhotoEditorTool* frontTool() const;
  HistoryProvider* historyProvider() const;
  void detachAndDeleteOverlayTool();
  // Whether switching to menu can give it a tool: the desktop tool, or one the factory makes.
  bool canMakeToolFor(EActiveMenu menu) const;
  // The step of switchToMenu that replaces the active tool; the menu must have a tool.
  void replaceActiveTool(EActiveMenu menu, bool keepChanges);
  // A new desktop tool attached over layers in place of the editor's own, which are set aside
  // meanwhile: its attach stores the new image's small original and first history step. When
  // that fails the tool is gone, the editor's layers are back and the error goes on.
  std::unique_ptr<PhotoEditorTool> attachDesktopToolOver(PhotoEditorLayerArray* layers);
  // After the GL context was replaced the tiles hold names the new context may have given to live
  // textures: they forget them, never release them, and load their pixels again from their undo
  // files. (The bookkeeping and the draw buffer follow the generation themselves.) True when the
  // context had been replaced.
  bool followContextGeneration();
  // Reads the active tool of a loaded session.
  void restoreActiveTool(EActiveMenu previousActiveMenu);

  PhotoEditorLayerArray* m_layers = nullptr;
  PhotoEditorLayerArray* m_original_layers = nullptr;
  PhotoEditorTool* m_active_tool = nullptr;
  PhotoEditorTool* m_desktop_tool = nullptr;
  PhotoEditorTool* m_overlay_tool = nullptr;
  EActiveMenu m_active_menu = KMenuIdle;
  EActiveMenu m_previous_menu = KMenuIdle;
  int m_layer_id_sequence = 0;
  int m_history_id_sequence = 0;
  bool m_global_history = false;
  PhotoEditorDrawBuffer m_draw_buffer;
  PhotoEditorViewTransform m_view;
  PhotoEditorUserInterface* m_ui = nullptr;
  bool m_image_saved = true;
  bool m_saving_host_state = false;
  bool m_redraw_requested = false;
  float m_back_color[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  bool m_back_color_known = false;
  bool m_apply_button_for_original = false;
  unsigned m_context_generation = 0;  // of the context the tiles' names belong to
};
