// What the tools, tiled images and undo records ask of the process-wide editor: references, framebuffers, the draw buffer.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditor.h"
#include "algotest/mathutils/vect.h"

#include <string>

class TDrawBufferRegion;
template <class T>
class TPhotoEditorValueAnimator;

// The tool-facing side of the photo editor. Textures (GL names) and undo files (blob ids) are
// shared by counted references; 0 means none for both, and the release operations set the
// caller's name to 0. The transfers move pixels between textures and undo files and throw
// PEMemoryError or PEDiskSpaceError when GPU memory or the undo store fails.
class PhotoEditorHost : public PhotoEditor {
 public:
  ~PhotoEditorHost() override = default;

  // The two-finger gesture in whole pixels, as the vector form.
  void moveAndScaleImage(int shiftX, int shiftY, int centerX, int centerY, float factor, bool animated) override;
  using PhotoEditor::moveAndScaleImage;

  virtual void incUndoFileRefCount(int undoFile) = 0;
  virtual void releaseUndoFileReference(int& undoFile) = 0;
  virtual int saveTextureToUndoFile(unsigned texture, int size, unsigned char* pixels) = 0;
  virtual int saveTextureToUndoFile(unsigned texture, vect2<int> size, unsigned char* pixels) = 0;
  virtual int saveUndoFile(const void* data, int length) = 0;
  virtual void* mallocAndReadUndoFile(int undoFile, int& length) = 0;
  virtual unsigned loadTextureFromUndoFile(int undoFile, int size) = 0;
  virtual unsigned loadTextureFromUndoFile(int undoFile, vect2<int> size) = 0;
  virtual void loadUndoFileToTexture(unsigned& texture, int undoFile, int size) = 0;
  virtual unsigned findAndCopyTextureReferenceByUndoFile(int undoFile) = 0;
  virtual unsigned allocTextureWithData(int size, void* data) = 0;
  virtual unsigned allocTextureWithData(vect2<int> size, void* data) = 0;
  virtual unsigned copyTextureReference(unsigned texture) = 0;
  virtual void releaseTextureReference(unsigned& texture) = 0;
  virtual void prepareTextureForChanges(unsigned& texture, int size, bool zeroFill) = 0;
  virtual void prepareTextureForRender(unsigned& texture, int size, unsigned framebuffer, bool zeroFill) = 0;
  virtual void linkUndoFileAndTexture(int undoFile, unsigned texture) = 0;
  virtual void prepareTextureForSelfRendering(unsigned& texture, unsigned& out, int size) = 0;

  // Drawing into textures and through the draw buffer.
  virtual void selectTextureFramebuffer(unsigned texture, int size, bool flag) = 0;
  virtual void selectTextureFramebuffer(unsigned texture, int viewportWidth, int viewportHeight, int orthoWidth,
                                        int orthoHeight, bool flag) = 0;
  virtual void selectDefaultFramebuffer() = 0;
  // A frame drawn outside the render loop (a run's screen before it is saved): into the display's
  // framebuffer, the one the last frame went to, never into whatever a drawing into a texture left
  // bound. False, logged, with nothing drawn, when that framebuffer cannot take a frame.
  virtual bool redrawDisplay() = 0;
  virtual int getDrawBufferSize() = 0;
  virtual TDrawBufferRegion getDrawBufferRegion() = 0;
  virtual bool prepareDrawBuffer(int x, int y, int width, int height, ImageSplit* split) = 0;
  virtual void saveDrawBufferToTextures(ImageSplit* split) = 0;
  virtual bool saveLayersToTextures(int x, int y, int width, int height, ImageSplit* destination) = 0;

  // A bundle file read through the user interface into a C buffer the caller frees; null data
  // and size 0 when it is missing or no user interface is set.
  virtual void getResourceData(const std::string& name, void*& data, unsigned long& size) = 0;
  virtual TPhotoEditorValueAnimator<int>* getImageShiftXAnimator() = 0;
  virtual TPhotoEditorValueAnimator<int>* getImageShiftYAnimator() = 0;
  virtual TPhotoEditorValueAnimator<float>* getImageScaleAnimator() = 0;
  virtual int findUndoFileByTexture(unsigned texture) = 0;
  virtual int getTextureRefCounter(unsigned texture) = 0;
  virtual int getTextureCount() = 0;
  virtual void checkAllTexturesAreReleased() = 0;
};

// The one photo editor of the process, created on first use.
PhotoEditorHost* getPhotoEditorHost();
