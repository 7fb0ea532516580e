// The editor's typed errors, thrown by value when GPU memory or undo storage fails under an operation.
#pragma once

// A failure the tools and screens that started the operation catch and report; the kind says which.
class PhotoEditorError {
 public:
  explicit PhotoEditorError(int kind) : m_kind(kind) {}
  int kind() const { return m_kind; }

 private:
  int m_kind;
};

// A texture or an undo blob could not be made or read.
class PEMemoryError : public PhotoEditorError {
 public:
  PEMemoryError() : PhotoEditorError(1) {}
};

// An undo blob could not be stored, or came back with the wrong length: the store is full or damaged.
class PEDiskSpaceError : public PhotoEditorError {
 public:
  PEDiskSpaceError() : PhotoEditorError(2) {}
};

// The undo file a change reads its old pixels from is missing or not the length it was written
// with: the change is refused, since what it would record could never be undone. Not a full
// disk, and told to the user as its own message.
class PEUndoFileDamagedError : public PhotoEditorError {
 public:
  PEUndoFileDamagedError() : PhotoEditorError(3) {}
};
