// Draws the outlines of the editor selection: textured bands of constant screen width or thin lines.
#pragma once

#include <memory>
#include <vector>

#include "OpenGL/PhotoEditor/PhotoEditorResourceTextures.h"
#include "algotest/mathutils/matr4.h"
#include "algotest/mathutils/vect.h"

class EditorViewMapping;

// The lasso line while the user draws it and, in the modes that show them, the outlines of the
// whole selection. Contours are kept in image coordinates. The textured style draws each contour
// as a band whose screen width is the height of the resource image "selection_edge.png"; the
// line style draws one-pixel polylines in the contour line colour. The edge texture is loaded
// lazily and forgotten (not released) when the GL context it was made in has gone.
class ContourDrawer {
 public:
  using Contour = std::vector<vect3<float>>;
  using ContourSet = std::vector<Contour>;

  // Bit 1 textured bands, bit 4 lines, 256 with 1: only the current contour.
  enum EDrawMode : int {
    KDrawNothing = 0,
    KDrawTextured = 1,
    KDrawLines = 4,
    KDrawCurrentTextured = 257,
  };

  // The mapping must outlive the drawer.
  explicit ContourDrawer(EditorViewMapping& view);
  ~ContourDrawer();
  ContourDrawer(const ContourDrawer&) = delete;
  ContourDrawer& operator=(const ContourDrawer&) = delete;

  // Appends (x, y, 0) to contour `index`, or to the current contour when index is negative (a
  // new one is started when there is none). A non-negative index must name an existing contour.
  void addPoint(const vect2<int>& p, int index);
  // Exchanges the contour set with the caller's; the caller owns what it gets back. A null set
  // given in is replaced by an empty one. No contour is current afterwards.
  void swapInternalContours(std::unique_ptr<ContourSet>& other);
  // Rebuilds the line copies from the contours.
  void syncGlContour();
  // Empties every contour (the set keeps its size); no contour is current afterwards.
  void clear();
  void draw(float zoom);

  void setDrawMode(EDrawMode mode);
  EDrawMode getDrawMode() const { return m_draw_mode; }
  void setCurrentContourIndex(int index) { m_current_contour = index; }
  // 0xRRGGBBAA.
  void setContourLineColor(unsigned rgba);
  unsigned getContourLineColor() const;
  // The orthographic projection of the screen rectangle, for the band vertices.
  void setScreenDimensions(int x, int y, int width, int height);

  // The band of one contour as a triangle strip in clip coordinates; empty for fewer than two
  // points. A contour whose first and last points are equal is closed.
  void calcContourVertices(const Contour& points, std::vector<vect3<float>>& strip) const;
  void drawTexturedContour(const std::vector<vect3<float>>& strip) const;

 private:
  friend class ContourDrawerTestApi;

  // Loads the edge texture when none is held for the current GL context; false when it cannot.
  bool ensureTexture();
  void releaseTexture();
  void dropLineCopies() { m_line_copies.clear(); }
  void drawTexturedContours();
  void drawLines(float zoom);

  EditorViewMapping& m_view;
  int m_current_contour = -1;
  std::unique_ptr<ContourSet> m_contours;
  std::vector<std::vector<float>> m_line_copies;
  EDrawMode m_draw_mode = KDrawLines;
  PhotoEditorResourceTextures::ResourceTextures m_resource_texture = PhotoEditorResourceTextures::KSelectionEdgeTexture;
  unsigned m_texture = 0;
  unsigned m_texture_generation = 0;
  int m_texture_width = 0;
  int m_texture_height = 0;
  int m_texture_width_pow2 = 0;
  int m_texture_height_pow2 = 0;
  unsigned char m_line_color[4] = {255, 0, 0, 255};
  matr4 m_projection;
  float m_last_zoom = 1;
};
