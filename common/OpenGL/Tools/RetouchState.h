// The removal tool's state record: what is marked, whether a result waits, and the saved selection.
#pragma once

#include "Sessions/SessionObject.h"

#include <cstdint>
#include <string>

// Snapshotted for every step of the removal tool's undo queue. `selection_undo` names the undo
// file holding the selection of that step; every copy of the record holds its own reference.
struct TRetouchState : public SessionObject {
  TRetouchState() = default;
  TRetouchState(const TRetouchState& other);
  TRetouchState& operator=(const TRetouchState& other);
  ~TRetouchState() override;

  static const std::string& staticTypeName();
  const std::string& typeName() const override { return staticTypeName(); }
  // "selection_panel_visible" stays out of sessions.
  void serialize(SessionStorage* storage) override;
  bool operator==(const TRetouchState& other) const;

  // Zeroes every field and releases the selection's undo file.
  void clear();
  // Replaces the selection's undo file by `undoFile`, whose reference the record takes over.
  void adoptSelectionUndo(int undoFile);
  // The retouch rectangle with min at the image size and max at 0; the selection rectangle at
  // the extreme values of int32.
  void resetRetouchRect(int imageWidth, int imageHeight);
  void resetSelectionRect();
  bool retouchRectEmpty() const { return retouch_min_x >= retouch_max_x || retouch_min_y >= retouch_max_y; }
  bool selectionRectEmpty() const { return selection_min_x >= selection_max_x || selection_min_y >= selection_max_y; }
  // Grows both rectangles, or only the retouch one, by a point.
  void extendRetouchRect(int x, int y);
  void extendSelectionRect(int x, int y);

  int32_t retouch_min_x = 0, retouch_min_y = 0, retouch_max_x = 0, retouch_max_y = 0;
  int32_t selection_min_x = 0, selection_min_y = 0, selection_max_x = 0, selection_max_y = 0;
  bool selection_panel_visible = false;
  bool apply_visible = false;
  bool has_changes = false;
  int32_t no_selection_state_id = 0;
  int32_t selection_undo = 0;

 private:
  void releaseSelectionUndo();
};
