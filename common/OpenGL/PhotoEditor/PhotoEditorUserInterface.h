// The callback interface through which the engine reaches the platform: undo blobs and generic commands.
#pragma once

// Implemented once by the tools' subsystem and handed to the editor, which owns it. Undo blobs
// are stored, read and deleted by id; generic commands travel as a numbered code with two
// numbers (code 48 reports the progress 0..1 of a long operation). Buffers returned by
// loadUndoData come from the C allocator and are freed with free().
//
// Only the operations the editor's bookkeeping and tiled images call are declared so far; the
// rest of the interface joins them in the editor facade.
class PhotoEditorUserInterface {
 public:
  virtual ~PhotoEditorUserInterface() = default;

  // The largest double means no value.
  virtual double doUICommand(int code, double x, double y) = 0;
  // Stores a blob; the id (> 0) names it from then on.
  virtual int saveUndoData(const void* data, int length) = 0;
  // A new buffer with the blob, or null when it cannot be read.
  virtual void* loadUndoData(int id, int& length) = 0;
  virtual void deleteUndoData(int id) = 0;
};

// The generic command that reports the progress of a long engine operation.
constexpr int KUICommandProgress = 48;
