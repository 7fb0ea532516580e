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
