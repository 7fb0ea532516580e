// What the tools, tiled images and undo records ask of the process-wide editor: texture and undo-file references.
#pragma once

#include "algotest/mathutils/vect.h"

class PhotoEditorUserInterface;

// The tool-facing side of the photo editor. Textures (GL names) and undo files (blob ids) are
// shared by counted references; 0 means none for both, and the release operations set the
// caller's name to 0. The transfers move pixels between textures and undo files and throw
// PEMemoryError or PEDiskSpaceError when GPU memory or the undo store fails.
class PhotoEditorHost {
 public:
  virtual ~PhotoEditorHost() = default;

  // The editor's user interface; reaching it before one was set is a programming error.
  virtual PhotoEditorUserInterface* getUserInterface() = 0;
  // The next id of the editor's layer-id sequence: 1, 2, 3 ...
  virtual int getNewLayerId() = 0;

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

  virtual int findUndoFileByTexture(unsigned texture) = 0;
  virtual int getTextureRefCounter(unsigned texture) = 0;
  virtual int getTextureCount() = 0;
  virtual void checkAllTexturesAreReleased() = 0;
};

// The one photo editor of the process, created on first use.
PhotoEditorHost* getPhotoEditorHost();
