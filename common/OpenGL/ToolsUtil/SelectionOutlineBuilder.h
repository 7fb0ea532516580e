// The sweep that turns the runs of a selection contour into closed outlines.
#pragma once

#include <memory>
#include <vector>

#include "OpenGL/ToolsUtil/SelectionContour.h"

// Outline vertices come from blocks of 40,000 instead of one allocation each; all are freed
// together when the build ends.
class SelectionContour::ContourList::VertexPool {
 public:
  Vertex* allocate(int x, int y);

 private:
  static constexpr size_t KVerticesPerBlock = 40000;
  std::vector<std::unique_ptr<Vertex[]>> m_blocks;
  size_t m_used_in_last = KVerticesPerBlock;
};

// Compares the sampled rows of a contour from top to bottom, each with the one sampled before it,
// and grows open outlines along the boundary between them: every run of the row above has an open
// chain with its head at the run's left side and its tail at the run's right side. Chains keep the
// selected pixels on their right (top edges toward larger x, left sides upward); a chain closes
// when its tail meets its head, and goes to the output at once.
class SelectionOutlineBuilder {
 public:
  SelectionOutlineBuilder(const SelectionContour& contour, std::vector<SelectionContour::Outline>* out);

  // Compares runs `above` (the row at yAbove) with runs `below` (the row at y). False when an edge
  // finds no open chain to continue; the failure is drawn into `debug` when it is set.
  bool compareRows(const SelectionContour::Row& above, const SelectionContour::Row& below, int yAbove, int y,
                   algotest::DebugOutput* debug);
  // The chains still open; none may be left when the sweep has passed the last row.
  const std::vector<SelectionContour::ContourList>& openChains() const { return m_open; }

 private:
  using ContourList = SelectionContour::ContourList;

  // How a horizontal edge began at its left end.
  enum class LeftEnd { NewSide, ChainEnd };
  // The band that alone is selected along an open horizontal edge.
  enum class OpenEdge { None, Top, Bottom };

  ContourList* findChain(int x, int y);
  ContourList newChain(int x0, int y0, int x1, int y1);
  void append(ContourList& chain, int x, int y);
  void prepend(ContourList& chain, int x, int y);
  // Appends head's chain to tail's chain and drops head's entry; when both are the same chain the
  // outline closes instead.
  void joinOrClose(ContourList* tail, ContourList* head);
  void close(ContourList* chain);
  void drawFailure(algotest::DebugOutput* debug, int x, int y) const;

  const SelectionContour& m_contour;
  std::vector<SelectionContour::Outline>* m_out;
  ContourList::VertexPool m_pool;
  // Open chains; pointers into it are used only until the next insertion or removal.
  std::vector<ContourList> m_open;
};
