// The photo editor as the screens see it: menus, actions, image loading, view, history and layers.
#pragma once

#include "OpenGL/GLUtils/GLCanvas.h"
#include "OpenGL/PhotoEditor/EActiveMenu.h"
#include "OpenGL/PhotoEditor/InterfaceOrientation.h"
#include "OpenGL/PhotoEditor/PhotoEditorAction.h"
#include "OpenGL/PhotoEditor/PhotoEditorImageTransform.h"
#include "Sessions/SessionObject.h"
#include "algotest/mathutils/vect.h"

#include <string>

class ImageSplit;
class PhotoEditorLayer;
class PhotoEditorLayerArray;
class PhotoEditorTool;
class PhotoEditorUserInterface;
class TouchHandler;

// The one process-wide editor is the canvas the editing view draws and the session object the
// session manager stores. The screens drive it through these operations on the main thread; long
// GL work on background threads holds the GL lock. The operations keep one order for every
// implementation.
class PhotoEditor : public GLCanvas, public SessionObject {
 public:
  ~PhotoEditor() override = default;

  // The editor owns the user interface from now on and deletes it in its destructor.
  virtual void setUserInterface(PhotoEditorUserInterface* ui) = 0;
  // Reaching the user interface before one was set is a programming error that stops the process.
  virtual PhotoEditorUserInterface* getUserInterface() = 0;
  // Routes a numbered action to a tool; PhotoEditorAction::KNoValue when nothing answers.
  virtual double doAction(PhotoEditorAction::Action code, double x, double y) = 0;
  virtual void switchOriginalImage(bool show, bool fromComparison) = 0;
  // Makes the tiled image the picture of a fresh single-layer document, turned by transform. The
  // editor takes over the references the image holds, one per tile; the caller then forgets them
  // (discardTexturesAndUndoFiles) instead of releasing them. When the store refuses an undo file
  // the tile still needs or the new desktop's small original, PEDiskSpaceError reaches the caller
  // with the previous image, its tools, history and menu as they were, and the image still
  // holding its references.
  virtual void onNewImageLoaded(ImageSplit* split, PhotoEditorImageTransform::Transform transform) = 0;
  virtual bool isAnimationInAction() = 0;
  virtual void performScheduledGLActions() = 0;
  // False when the user interface refuses the switch or the menu has no tool.
  virtual bool switchToMenu(EActiveMenu menu, bool keepChanges) = 0;
  virtual EActiveMenu getActiveMenu() = 0;
  virtual bool hasTemporaryChanges() = 0;
  virtual bool needSave() = 0;
  virtual void notifyImageSaved() = 0;
  virtual int getImageWidth() = 0;
  virtual int getImageHeight() = 0;

  virtual int getImageShiftX() = 0;
  virtual int getImageShiftY() = 0;
  virtual float getImageScale() = 0;
  virtual void setImageShiftX(int x, bool animated) = 0;
  virtual void setImageShiftY(int y, bool animated) = 0;
  virtual void setImageScale(float scale, bool animated) = 0;

  virtual void onChangeDeviceOrientation(InterfaceOrientation orientation) = 0;
  virtual void releaseTemporaryResources() = 0;
  virtual void releaseGLResources() = 0;
  virtual void recreateGLResources() = 0;
  virtual void releaseActiveImageResources() = 0;
  virtual void loadActiveImageResources() = 0;

  virtual float getZoom() = 0;
  virtual float getMaximumZoom() = 0;
  virtual float getMinimumZoom() = 0;
  // Takes the GL lock: all layers flattened for a negative layerIndex, else that layer alone.
  virtual void getPixelsInRectScaled(void* pixels, int x, int y, int width, int height, int outWidth,
                                     int outHeight, int strideBytes, int layerIndex) = 0;

  virtual void onUndo() = 0;
  virtual void onRedo() = 0;
  virtual void switchHistory(bool on) = 0;
  // The image history, answered by the desktop tool.
  virtual int getNumHistoryItems() = 0;
  virtual void getHistoryItem(int index, std::string& name, unsigned char*& pixels, int& width, int& height) = 0;
  virtual void revertToHistoryItem(int index) = 0;
  virtual int getCurrentHistoryItemIndex() = 0;
  virtual void cleanHistory() = 0;
  // Writes the editor and the active tool into the session documents.
  virtual void saveStateToSession() = 0;
  // After a session was read: false when its tools lack what their actions need (a damaged
  // session), which is then refused.
  virtual bool isRestoredSessionUsable() = 0;

  // Margins in display points.
  virtual void setMargins(int left, int top, int right, int bottom) = 0;
  virtual void setImageMargins(int left, int top, int right, int bottom) = 0;
  virtual void setFitImageMargins(int left, int top, int right, int bottom) = 0;
  // The flattened layers as RGBA bytes, optionally scaled to outWidth x outHeight first.
  virtual bool saveLayersToImage(int x, int y, int width, int height, unsigned char* pixels, int outWidth,
                                 int outHeight, int strideBytes) = 0;

  virtual int getWorkAreaLeft() = 0;
  virtual int getWorkAreaRight() = 0;
  virtual int getWorkAreaTop() = 0;
  virtual int getWorkAreaBottom() = 0;
  virtual int getWorkAreaWidth() = 0;
  virtual int getWorkAreaHeight() = 0;
  virtual int getImageMarginLeft() = 0;
  virtual int getImageMarginRight() = 0;
  virtual int getImageMarginTop() = 0;
  virtual int getImageMarginBottom() = 0;
  virtual int getFitImageMarginLeft() = 0;
  virtual int getFitImageMarginRight() = 0;
  virtual int getFitImageMarginTop() = 0;
  virtual int getFitImageMarginBottom() = 0;

  // The next id of each sequence: 1, 2, 3 ...
  virtual int getNewLayerId() = 0;
  virtual PhotoEditorLayer* getLayer(int index) = 0;
  virtual PhotoEditorLayer* getCurrentLayer() = 0;
  virtual PhotoEditorLayerArray* getLayerArray() = 0;
  // Exchanges the editor's layer array with the caller's; the tools hear onLayersChanged.
  virtual void swapLayerArray(PhotoEditorLayerArray*& array, bool notifyDesktop) = 0;
  virtual PhotoEditorLayerArray* getOriginalLayerArray() = 0;
  virtual void swapOriginalLayerArray(PhotoEditorLayerArray*& array) = 0;
  virtual int getNewHistoryId() = 0;
  virtual PhotoEditorTool* getDesktopTool() = 0;
  virtual void saveHostStateToSession() = 0;

  virtual vect2<float> imageToScreen(const vect2<float>& point) = 0;
  virtual vect2<float> imageToScreen(int x, int y) = 0;
  virtual vect3<float> imageToScreen(const vect3<float>& point) = 0;
  virtual vect2<float> screenToImage(int x, int y) = 0;
  virtual vect2<float> screenToImage(const vect2<float>& point) = 0;
  virtual vect3<float> screenToImage(const vect3<float>& point) = 0;
  virtual vect2<float> layerToScreen(PhotoEditorLayer* layer, vect2<float> point) = 0;
  virtual vect2<float> screenToLayer(PhotoEditorLayer* layer, vect2<float> point) = 0;
  virtual void pushImageTransformation() = 0;
  virtual void moveAndScaleImage(int shiftX, int shiftY, int centerX, int centerY, float factor, bool animated) = 0;
  virtual void moveAndScaleImage(vect2<float> shift, vect2<float> center, float factor, bool animated) = 0;
  virtual void zoomToFitScreen(PhotoEditorLayer* layer, bool animated) = 0;
  virtual bool animatedMoveToVisibleArea() = 0;
  virtual bool animatedMoveToVisibleArea(int margin) = 0;
  virtual bool animatedMoveToVisibleArea(int left, int right, int top, int bottom) = 0;

  // Four floats r, g, b, a in 0..1.
  virtual const float* getBackColor() = 0;
  virtual EActiveMenu getPreviousMenu() = 0;
  // This editor keeps no main-menu object: always null.
  virtual TouchHandler* getMainMenu() = 0;
  virtual void applyChanges(const std::string& name, double x, double y) = 0;
};

// The one editor of the process, created with new on the first call of either.
PhotoEditor* getPhotoEditor();
// The editor's display, null until the editing view set one; creates the editor when needed.
GLDisplay* getPhotoEditorDisplay();
// Deletes the editor, if any; the next getPhotoEditor() builds a new one.
void destroyPhotoEditor();
