// The editor selection over the run-length selection contour, at eight times the image scale.
#pragma once

#include <vector>

#include "OpenGL/GLUtils/PolygonTessellation.h"
#include "OpenGL/ToolsUtil/ContourDrawer.h"
#include "OpenGL/ToolsUtil/PhotoEditorSelection.h"
#include "OpenGL/ToolsUtil/SelectionContour.h"
#include "algotest/algotest/DebugOutput.h"

class EditorViewMapping;

// Scales the tool's image-pixel input into selection units (1/8 pixel), rebuilds the drawn fill
// and outlines only when the selection or the zoom changed and only for the visible rows, samples
// the rows back down to image resolution for object removal, and saves itself as a
// SelectionRawData block. Not thread-safe: the owner edits, draws and reads it on one thread at
// a time.
class PhotoEditorSelectionImpl : public PhotoEditorSelection, public PolygonCallbackFunctor {
 public:
  // Selection units per image pixel.
  static constexpr float KScale = 8;

  // The mapping must outlive the selection.
  explicit PhotoEditorSelectionImpl(EditorViewMapping& view);

  void clear(EClearType what) override;
  void setImageSize(int width, int height) override;
  void setScreenDimensions(int x, int y, int width, int height) override;
  void setDrawMode(ContourDrawer::EDrawMode mode) override;
  ContourDrawer::EDrawMode getDrawMode() override;
  void addSelectionBrush(const vect2<int>& a, const vect2<int>& b, int radius) override;
  void removeSelectionBrush(const vect2<int>& a, const vect2<int>& b, int radius) override;
  void addSelectionContour(const std::vector<vect2<int>>& points) override;
  void addSelectionContour(const std::vector<float>& xy) override;
  void addSelectionTriangle(const vect2<int>& a, const vect2<int>& b, const vect2<int>& c) override;
  void resetCurrentContour() override;
  void addContourPoint(const vect2<int>& p) override;
  void setContourLineColor(unsigned rgba) override;
  void update(float zoom) override;
  void draw(float zoom, bool withContours) override;
  algotest::ImageSelection getSelectionData(int x, int y) override;
  void copy(const PhotoEditorSelection& other) override;
  bool equals(const PhotoEditorSelection& other) override;
  bool isEmpty() override;
  void* rawSave(size_t* size) override;
  bool rawLoad(const void* data, size_t length) override;

  // Stores tessellated primitives by type (GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN).
  void operator()(const float* xyz, int count, unsigned int type) override;

 private:
  friend class PhotoEditorSelectionTestApi;

  struct PrimitiveList {
    std::vector<float> vertices;
    std::vector<int> counts;
  };

  vect2<int> toSelectionUnits(const vect2<int>& p) const;
  int brushRadius(int radius) const;
  void rebuildContours(vect2<float> topLeft, vect2<float> bottomRight, int step);
  void rebuildFill(vect2<float> topLeft, vect2<float> bottomRight, int step);

  EditorViewMapping& m_view;
  SelectionContour m_selection_contour;
  ContourDrawer m_contour_drawer;
  algotest::DebugOutput m_debug;
  PrimitiveList m_triangles;
  PrimitiveList m_triangle_strips;
  PrimitiveList m_triangle_fans;
  std::vector<float> m_fill;
  float m_scale = KScale;
  bool m_dirty = false;
};
