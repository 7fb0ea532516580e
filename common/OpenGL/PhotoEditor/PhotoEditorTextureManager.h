// Reference counts of GL textures and undo files, their links, and the transfers between them.
#pragma once

#include "OpenGL/PhotoEditor/PhotoEditorHost.h"

#include <pthread.h>

#include <map>

// The editor's bookkeeping of shared textures and undo files. Every holder of a texture or an
// undo file owns one counted reference; the last release deletes the GL texture or, through the
// user interface, the blob. A texture and an undo file holding the same pixels are linked, so
// that loading reuses a live texture and saving reuses an existing blob (copy on write: drawing
// into a texture first unlinks it, or copies it when others share it).
//
// Texture names belong to the GL context generation they were made in: once the context has been
// replaced, every texture count and texture-undo link is forgotten without deleting anything,
// since the new context may reuse the names; undo-file counts stay, and releasing a forgotten name
// does nothing.
//
// The maps are guarded by one recursive mutex: tiled images save blobs from background threads
// while the main thread draws. The GL work itself needs the caller to hold the GL lock.
class PhotoEditorTextureManager : public PhotoEditorHost {
 public:
  PhotoEditorTextureManager();
  ~PhotoEditorTextureManager() override;
  PhotoEditorTextureManager(const PhotoEditorTextureManager&) = delete;
  PhotoEditorTextureManager& operator=(const PhotoEditorTextureManager&) = delete;

  void incUndoFileRefCount(int undoFile) override;
  void releaseUndoFileReference(int& undoFile) override;
  unsigned findAndCopyTextureReferenceByUndoFile(int undoFile) override;
  unsigned copyTextureReference(unsigned texture) override;
  void releaseTextureReference(unsigned& texture) override;
  void linkUndoFileAndTexture(int undoFile, unsigned texture) override;
  int findUndoFileByTexture(unsigned texture) override;
  int getTextureRefCounter(unsigned texture) override;
  int getTextureCount() override;
  void checkAllTexturesAreReleased() override;
  void unlinkTextureFromUndoFile(unsigned texture);

  int saveTextureToUndoFile(unsigned texture, int size, unsigned char* pixels) override;
  int saveTextureToUndoFile(unsigned texture, vect2<int> size, unsigned char* pixels) override;
  int saveUndoFile(const void* data, int length) override;
  void* mallocAndReadUndoFile(int undoFile, int& length) override;
  unsigned loadTextureFromUndoFile(int undoFile, int size) override;
  unsigned loadTextureFromUndoFile(int undoFile, vect2<int> size) override;
  void loadUndoFileToTexture(unsigned& texture, int undoFile, int size) override;
  unsigned allocTextureWithData(int size, void* data) override;
  unsigned allocTextureWithData(vect2<int> size, void* data) override;
  void prepareTextureForChanges(unsigned& texture, int size, bool zeroFill) override;
  void prepareTextureForRender(unsigned& texture, int size, unsigned framebuffer, bool zeroFill) override;
  void prepareTextureForSelfRendering(unsigned& texture, unsigned& out, int size) override;

  // Frees the zero buffer shared by all editors; the next zero-filled texture makes it again.
  static void releaseZeroBuffer();

 protected:
  // The framebuffer that prepareTextureForRender attaches tiles to when given 0.
  virtual unsigned getTextureFramebuffer() = 0;

 private:
  // Forgets the texture names of an ended context; the caller holds the mutex.
  void followContextGeneration();
  // Reads an undo blob of exactly width x height x 4 bytes; throws and frees it otherwise.
  void* readTileBlob(int undoFile, vect2<int> size);

  std::map<int, int> m_undo_file_ref_counts;
  std::map<unsigned, int> m_texture_ref_counts;
  std::map<int, unsigned> m_undo_file_to_texture;
  std::map<unsigned, int> m_texture_to_undo_file;
  pthread_mutex_t m_mutex;
  unsigned m_context_generation;
};
