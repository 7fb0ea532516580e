// The editor's selection mask as sorted x runs per row, with brush, polygon and outline operations.
#pragma once

#include <atomic>
#include <vector>

#include "OpenGL/GLUtils/PolygonTessellation.h"
#include "OpenGL/ToolsUtil/SelectionCircleTrace.h"
#include "algotest/mathutils/vect.h"

namespace algotest {
class DebugOutput;
}

// The selection the removal tool paints: for every row of the selection space, the selected pixels
// as sorted, disjoint, inclusive runs [start, end], clipped to a rectangle. Every edit merges the
// runs that touch in the rows it changed, so that no row keeps two runs that could be one; the
// outline builder relies on that. The owner works at eight times the image scale, so the space is
// large: coordinates are 32-bit throughout, outlines included. Not thread-safe; the owner
// serialises use.
class SelectionContour : public PolygonCallbackFunctor {
 public:
  using Row = std::vector<int>;
  using Outline = std::vector<vect3<float>>;

  // Set when an outline build fails; no outlines are built afterwards until an owner clears it.
  static std::atomic<bool> g_was_error;

  // One open or closed outline under construction: a chain of vertices from first to last.
  struct ContourList {
    struct Vertex {
      int x, y;
      Vertex* next;
    };
    class VertexPool;

    VertexPool* pool = nullptr;
    Vertex* first = nullptr;
    Vertex* last = nullptr;
    int count = 0;
  };

  // One empty row at y 0 and the clip rectangle (0, 0, 0, 0).
  SelectionContour();
  ~SelectionContour() override;
  SelectionContour(const SelectionContour&) = delete;
  SelectionContour& operator=(const SelectionContour&) = delete;

  // Sets the number of rows from the first row y on; rows past the new count are dropped.
  void resizeRows(int count);
  // The inclusive rectangle outside which nothing is selected.
  void setClipRect(int x0, int y0, int x1, int y1);
  // Where a failed outline build draws its state (not owned; may be null).
  void setDebugOutput(algotest::DebugOutput* debug) { m_debug = debug; }

  // A filled disc; nothing for radius <= 0.
  void addCircle(vect2<int> centre, int radius);
  void removeCircle(vect2<int> centre, int radius);
  void addTriangle(vect2<int> a, vect2<int> b, vect2<int> c);
  void removeTriangle(vect2<int> a, vect2<int> b, vect2<int> c);
  // A brush segment: discs at both ends and the band between them; nothing for radius <= 0.
  // Adding and removing rasterise the band differently (scanlines, respectively two triangles).
  void addSelectionBrush(vect2<int> p0, vect2<int> p1, int radius);
  void removeSelectionBrush(vect2<int> p0, vect2<int> p1, int radius);
  // Selects the inside of a polygon under the non-zero winding rule.
  void addContour(const std::vector<vect2<int>>& polygon);
  void addContour(const std::vector<float>& xy);
  // Receives the tessellator's triangles, strips and fans during addContour.
  void operator()(const float* xyz, int count, unsigned int type) override;

  // Empties every row; the row count and clip rectangle stay.
  void clear();
  // Merges touching runs in the rows yFrom..yTo (selection-space y, inclusive).
  void optimizeRowsByPoints(int yFrom, int yTo);

  // The outlines of the selection in the rows of the window, every step-th row from the top one;
  // each is closed (its last vertex repeats the first) and keeps the selected pixels on its right.
  std::vector<Outline> getContours(const vect2<int>& topLeft, const vect2<int>& bottomRight, int step) const;
  void buildGLContours(std::vector<Outline>* out, const vect2<int>& topLeft, const vect2<int>& bottomRight,
                       int step) const;
  // Appends one closed chain as a polyline, leaving out the middle vertices of vertical edges.
  void fillGLContour(Outline& out, const ContourList& list) const;
  // One (x, y, length) per run, rows from the top and runs from the left, y counted from the clip
  // rectangle's top.
  std::vector<vect3<int>> getSelection() const;

 private:
  friend class SelectionContourTestApi;
  // The editor selection saves, loads, copies and samples the rows and the clip rectangle directly.
  friend class PhotoEditorSelectionImpl;

  Row* rowAt(int y);
  void editCircle(vect2<int> centre, int radius, bool add);
  void editTriangle(vect2<int> a, vect2<int> b, vect2<int> c, bool add);
  // Adds or removes [start, end] of row y, clipped to the clip rectangle's columns; rows outside
  // the clip rectangle are skipped.
  void editClippedRun(int y, int start, int end, bool add);
  // Merges touching runs in the rows max(y0, min(top, y1)) .. max(y0, min(bottom, y1)).
  void mergeClampedRows(int top, int bottom);

  std::vector<Row> m_rows;
  int m_first_row_y = 0;
  int m_clip_x0 = 0, m_clip_y0 = 0, m_clip_x1 = 0, m_clip_y1 = 0;
  algotest::DebugOutput* m_debug = nullptr;
  SelectionCircleTrace m_circle_trace;
};
