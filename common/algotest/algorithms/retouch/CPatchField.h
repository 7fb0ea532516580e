// The patch search of object removal: a grid of cells over the hole, each assigned a source patch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "algotest/algorithms/retouch/CPatchSearchTree.h"
#include "algotest/algorithms/retouch/CellLock.h"
#include "algotest/algorithms/retouch/PatchRenderField.h"
#include "algotest/algorithms/retouch/PatchWithColor.h"
#include "algotest/algorithms/retouch/RetouchParameters.h"
#include "algotest/algorithms/retouch/TPatchRecord.h"

namespace retouch {

class RetouchAlgorithmImpl;

// Cells 4 pixels apart cover the area to fill; each stands for the 7x7 target patch at its position
// and gets a 7x7 source patch elsewhere, chosen so that overlapping target patches agree. The fill
// grows inward from the known border: every cell carries a priority derived from its neighbours and
// a falling threshold admits deeper cells pass after pass. In each pass an admitted cell jitters its
// source by a pixel, then tries its neighbours' sources shifted by their offset (propagation), and
// falls back to the candidate tree when a shifted source is not usable.
//
// T is image::TPatch (plain patches) or image::PatchWithColor (patches with a colour offset).
// The passes run on worker threads that share cells at chunk borders: the fields a pass changes
// are read and written under the cell's own lock (only those fields are copied out), and no
// operation holds two locks at once; a cell's processing writes its outcome once, at its end.
// Positions and the fill flag are set before the passes and read without a lock.
template <class T>
class CPatchField {
 public:
  CPatchField(RetouchParameters& params, RetouchAlgorithmImpl& run);
  CPatchField(const CPatchField&) = delete;
  CPatchField& operator=(const CPatchField&) = delete;
  ~CPatchField();

  // The whole search; the result is read with GetPatchRenderField.
  void Solve();
  void GetPatchRenderField(PatchRenderField& field) const;

  bool AllocPatchField(int minX, int minY, int maxX, int maxY, int stepX, int stepY);
  void AssignEdgePatches();
  bool AssignPatchUsingLineSplit(TPatchRecord<T>& record);
  void PrepareInterestArray();
  // Forward and backward pass over the cells to fill; returns how many remain unassigned.
  int32_t OptimizeSolution();
  // The assignment a cell's processing works out before it publishes it in the cell's record.
  struct Assignment {
    T patch;
    int32_t energy;
    unsigned char priority;
    // The neighbour whose proposal was taken last; none while no proposal was taken.
    image::TPatch from_cell;
  };
  // Jitters the cell's source, lets every neighbour propose its own shifted source, and only then
  // writes the outcome (or the reset's clearing) into the record, so that a neighbour processed on
  // another thread at the same time never takes over a jitter that the cell itself would undo.
  bool ProcessCell(TPatchRecord<T>& record, int x, int y);
  // The neighbour at (dx, dy) proposes its source shifted by the step (or a tree answer near it);
  // the proposal replaces `cell` when its energy is lower.
  bool TryAssignFrom(int x, int y, int dx, int dy, Assignment& cell) const;
  bool TryAssign(int x, int y, int dx, int dy, T candidate, Assignment& cell) const;
  int32_t GetEnergy(int x, int y, T candidate, int limit) const;
  int32_t GetDistanceFromNeighbor(int x, int y, int dx, int dy, T candidate) const;
  unsigned char GetPriority(int x, int y) const;
  void MarkNeighbours(int x, int y);
  void ClearNeighbours(int x, int y);
  bool HasFillNeighbour(int x, int y) const;
  void ResetWorstCells();

 private:
  friend class CPatchFieldTestApi;

  bool exists(int x, int y) const { return x >= m_x0 && x <= m_x1 && y >= m_y0 && y <= m_y1; }
  int indexOf(int x, int y) const { return (x - m_x0) / m_step_x + m_cols * ((y - m_y0) / m_step_y); }
  // What the passes change in a cell.
  struct CellState {
    T patch;
    int32_t energy;
    unsigned char priority;
    bool reset;
    bool recheck;
  };
  // A copy of what the passes change in an existing cell, taken under its lock.
  CellState read(int x, int y) const;
  // Runs change(record) under the lock of the existing cell (x, y).
  template <class Change>
  void update(int x, int y, Change&& change);
  // A source patch that may be copied: inside the image and valid in the mask.
  bool isUsableSource(image::TPatch p) const;
  // The split segment's distance to a point; false when there is no segment.
  bool splitSegmentDistance(float px, float py, float& distance) const;
  void reportProgress(float p) const;

  int32_t m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
  int32_t m_step_x = 4, m_step_y = 4;
  int32_t m_cols = 0, m_rows = 0;
  int32_t m_threshold = 254;
  // A cell's lock sits beside its record: in an array of their own, many cells' locks would share
  // one cache line, and threads working on distant cells would keep taking it from each other.
  struct Cell {
    TPatchRecord<T> record;
    CellLock lock;
  };
  std::unique_ptr<Cell[]> m_cells;
  std::unique_ptr<CPatchSearchTree> m_tree;
  std::vector<TPatchRecord<T>*> m_interest;
  RetouchParameters& m_params;
  RetouchAlgorithmImpl& m_impl;
};

extern template class CPatchField<image::TPatch>;
extern template class CPatchField<image::PatchWithColor>;

}  // namespace retouch
