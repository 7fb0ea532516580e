// The editor selection the removal tool edits, draws, hands to object removal and keeps in undo files.
#pragma once

#include <cstddef>
#include <vector>

#include "OpenGL/ToolsUtil/ContourDrawer.h"
#include "algotest/algotest/ImageSelection.h"
#include "algotest/mathutils/vect.h"

// What the user has marked with brush, eraser, lasso and tap, in image pixel coordinates. The
// area is kept at eight times the image resolution so that brush edges and lasso outlines stay
// smooth when zoomed in.
class PhotoEditorSelection {
 public:
  // A bit set of what clear() empties.
  enum EClearType : int {
    KClearContourDrawer = 1,
    KClearSelection = 2,
    KClearAll = 3,
  };

  // A new selection over the photo editor's view; the caller owns it.
  static PhotoEditorSelection* createSelection();

  virtual ~PhotoEditorSelection() = default;

  virtual void clear(EClearType what) = 0;
  virtual void setImageSize(int width, int height) = 0;
  virtual void setScreenDimensions(int x, int y, int width, int height) = 0;
  virtual void setDrawMode(ContourDrawer::EDrawMode mode) = 0;
  virtual ContourDrawer::EDrawMode getDrawMode() = 0;
  virtual void addSelectionBrush(const vect2<int>& a, const vect2<int>& b, int radius) = 0;
  virtual void removeSelectionBrush(const vect2<int>& a, const vect2<int>& b, int radius) = 0;
  virtual void addSelectionContour(const std::vector<vect2<int>>& points) = 0;
  // x, y pairs.
  virtual void addSelectionContour(const std::vector<float>& xy) = 0;
  virtual void addSelectionTriangle(const vect2<int>& a, const vect2<int>& b, const vect2<int>& c) = 0;
  // The next lasso point starts a new line.
  virtual void resetCurrentContour() = 0;
  // Extends the lasso line being drawn.
  virtual void addContourPoint(const vect2<int>& p) = 0;
  // 0xRRGGBBAA; the fill takes its red, green and blue.
  virtual void setContourLineColor(unsigned rgba) = 0;
  virtual void update(float zoom) = 0;
  virtual void draw(float zoom, bool withContours) = 0;
  // The selection at image resolution for image rows y to the last, columns relative to x.
  virtual algotest::ImageSelection getSelectionData(int x, int y) = 0;
  // Both throw std::bad_cast when other is of another class.
  virtual void copy(const PhotoEditorSelection& other) = 0;
  virtual bool equals(const PhotoEditorSelection& other) = 0;
  // Inverted on purpose, and relied on by the removal tool: true when something IS selected.
  virtual bool isEmpty() = 0;
  // A block from malloc holding the saved form; its length goes to *size when size is not null.
  virtual void* rawSave(size_t* size) = 0;
  // Replaces the selection by a saved form; false (the selection unchanged) for a damaged block.
  virtual bool rawLoad(const void* data, size_t length) = 0;
};
