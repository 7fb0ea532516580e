// A snapshot of a tool's own settings, kept by undo records and sessions.
#pragma once

#include "Sessions/SessionObject.h"

// The undo queue and its records only copy, compare, store and delete states; they never look
// inside. A state that names an undo file holds a reference on it, taken by clone and released by
// the destructor. Mixing states of different tools is a programming error the tools abort on.
class PhotoEditorToolState : public SessionObject {
 public:
  ~PhotoEditorToolState() override = default;

  // A new independent copy, owned by the caller.
  virtual PhotoEditorToolState* clone() const = 0;
  virtual void copyFrom(const PhotoEditorToolState* other) = 0;
  virtual bool equals(const PhotoEditorToolState* other) const = 0;
};
