// An image view on which regions of a photo are marked by brush, lasso or eraser, with numbered step files.
#pragma once

#include "platform/ui/BezierPath.h"
#include "platform/ui/ImageView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {
class Timer;
}

class TapDetectingImageView;

// Told of taps on the view and of whether the saved steps allow undo and redo.
class TapDetectingImageViewDelegate {
 public:
  virtual ~TapDetectingImageViewDelegate() = default;
  virtual void tapDetectingImageViewGotSingleTapAtPoint(TapDetectingImageView&, const ui::Point&) {}
  virtual void tapDetectingImageViewGotDoubleTapAtPoint(TapDetectingImageView&, const ui::Point&) {}
  virtual void tapDetectingImageViewGotTwoFingerTapAtPoint(TapDetectingImageView&, const ui::Point&) {}
  virtual void setUndoEnabled(bool enabled) = 0;
  virtual void setRedoEnabled(bool enabled) = 0;
};

// The marks are painted in opaque red on a half-transparent overlay image view above the photo:
// a brush line, a dashed lasso outline that is filled once it closes, or an eraser that clears
// squares of marks. Every finished stroke saves a step: the overlay's pixels as a raw file
// "blank<n>" in the documents folder (premultiplied RGBA, top row first, the overlay's size in
// points, no header), beside the names "original<n>" and "main<n>", which are registered but not
// written. A lasso that stops at the edge waits half a second for the finger to come back and
// carry on from just outside the picture; without it, the pending outline is discarded and the
// current step restored. Taps are told apart from strokes: one finger, a double tap and a
// two-finger tap. The pending tap and lasso timers are run-loop timers that end with the view.
class TapDetectingImageView : public ui::ImageView {
 public:
  enum Tool : int32_t { KBrush = 0, KLasso = 1, KEraser = 2 };
  static constexpr double KOverlayAlpha = 0.5;
  static constexpr double KSingleTapDelay = 0.35;
  static constexpr double KLassoWaitDelay = 0.5;
  // The lasso's dash length and line width, in screen points: divided by the zoom scale, but no
  // less than these in picture points.
  static constexpr double KLassoDash = 5;
  static constexpr double KLassoMinimumWidth = 1.25;
  static constexpr double KLassoScreenWidth = 2;
  // The band along the edges, in screen points, in which a lasso waits for its continuation.
  static constexpr double KEdgeBand = 10;

  // The photo shown, and the unmarked photo; an empty overlay.
  TapDetectingImageView(ui::ImagePtr image, ui::ImagePtr originalImage);
  // The same with the overlay's first picture.
  TapDetectingImageView(ui::ImagePtr image, ui::ImagePtr blankImage, ui::ImagePtr originalImage);
  ~TapDetectingImageView() override;

  // Paints one segment from lastPoint to the point with the selected tool.
  void DrawLineToPoint(const ui::Point& point);

  void touchesBegan(const ui::TouchSet& touches) override;
  void touchesMoved(const ui::TouchSet& touches) override;
  void touchesEnded(const ui::TouchSet& touches) override;
  void touchesCancelled(const ui::TouchSet& touches) override;

  void handleSingleTap();
  void handleDoubleTap();
  void handleTwoFingerTap();
  // Drops a lasso left waiting at the edge (unless its continuation began) and restores the
  // current step's files.
  void clearLassoLineAfterDelay();
  // Writes the files of step numberOfFile.
  void saveBlankImage();
  // Registers the name in tempFiles (moved to the end) and writes the data atomically into the
  // documents folder; false when there is no data or it could not be written.
  bool writeApplicationData(const std::optional<std::string>& data, const std::string& fileName);
  // The file's contents; none when it cannot be read.
  std::optional<std::string> applicationDataFromFile(const std::string& fileName) const;
  void RemoveFile(const std::string& fileName);
  // Deletes every file registered in tempFiles and forgets them.
  void RemoveAllTempFiles();
  static int Sign(int value) { return value < 0 ? -1 : 1; }

  TapDetectingImageViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(TapDetectingImageViewDelegate* delegate) { m_delegate = delegate; }
  ui::ImageView& BlankImgView() { return *m_blankImgView; }
  const ui::ImagePtr& OriginalImage() const { return m_originalImage; }
  ui::Point tapLocation() const { return m_tapLocation; }
  ui::Point lastPoint() const { return m_lastPoint; }
  void setLastPoint(const ui::Point& point) { m_lastPoint = point; }
  float scale() const { return m_scale; }
  void setScale(float scale) { m_scale = scale; }
  float offsetX() const { return m_offsetX; }
  void setOffsetX(float offset) { m_offsetX = offset; }
  float offsetY() const { return m_offsetY; }
  void setOffsetY(float offset) { m_offsetY = offset; }
  int32_t selectedTool() const { return m_selectedTool; }
  void setSelectedTool(int32_t tool) { m_selectedTool = tool; }
  int32_t selectedToolRadius() const { return m_selectedToolRadius; }
  void setSelectedToolRadius(int32_t radius) { m_selectedToolRadius = radius; }
  // The box around everything brush and lasso painted, widened by half the radius.
  float startPointX() const { return m_startPointX; }
  float startPointY() const { return m_startPointY; }
  float endPointX() const { return m_endPointX; }
  float endPointY() const { return m_endPointY; }
  const std::vector<std::string>& tempFiles() const { return m_tempFiles; }
  int32_t numberOfFile() const { return m_numberOfFile; }
  void setNumberOfFile(int32_t number) { m_numberOfFile = number; }
  bool changesWere() const { return m_changesWere; }
  double timeTouchesEnded() const { return m_timeTouchesEnded; }
  // Where the current lasso began.
  ui::Point firstPoint() const { return m_firstPoint; }
  bool isNearToTheEdge() const { return m_isNearToTheEdge; }
  float correctX() const { return m_correctX; }
  float correctY() const { return m_correctY; }
  bool correctXY() const { return m_correctXY; }
  bool touchBegan() const { return m_touchBegan; }
  bool clearLassoLineHappened() const { return m_clearLassoLineHappened; }

  // The lasso's line width and dash length at the zoom scale.
  static double lassoLineWidth(float scale);
  static double lassoDashLength(float scale);

 private:
  void paintSegment(cairo_t* cr, const ui::Point& from, const ui::Point& to);
  void widenPaintedBox(const ui::Point& from, const ui::Point& to);
  void eraseSegment(cairo_t* cr, const ui::Point& from, const ui::Point& to) const;
  void setLassoLine(cairo_t* cr) const;
  // Ends a lasso stroke at the location: waits at the edge band or closes and fills the outline.
  void endLassoStroke(const ui::Point& location);
  void closeLasso();
  void saveStep();
  void reportTaps(const ui::TouchSet& touches);
  // The step's raw file as a picture of the size; none (logged when the file exists) when the
  // file's length does not match the size.
  std::shared_ptr<const platform::PlatformImage> stepPicture(const std::string& fileName, ui::Size size) const;
  static std::string stepFileName(const char* kind, int32_t step);
  std::string documentsPath(const std::string& fileName) const;
  bool stepIsRegistered(int32_t step) const;
  void cancelTimer(std::shared_ptr<platform::Timer>& timer);

  TapDetectingImageViewDelegate* m_delegate = nullptr;
  ui::Point m_tapLocation;
  bool m_multipleTouches = false;
  bool m_twoFingerTapIsPossible = true;
  ui::ImageView* m_blankImgView = nullptr;
  ui::ImagePtr m_originalImage;
  ui::Point m_lastPoint;
  bool m_mouseSwiped = false;
  float m_scale = 1;
  float m_offsetX = 0, m_offsetY = 0;
  int32_t m_selectedTool = KBrush;
  int32_t m_selectedToolRadius = 0;
  float m_startPointX = 0, m_startPointY = 0, m_endPointX = 0, m_endPointY = 0;
  std::vector<std::string> m_tempFiles;
  int32_t m_numberOfFile = 0;
  bool m_changesWere = false;
  double m_timeTouchesEnded = 0;
  ui::Point m_firstPoint;
  std::optional<ui::BezierPath> m_path;
  bool m_isNearToTheEdge = false;
  float m_correctX = 0, m_correctY = 0;
  bool m_correctXY = false;
  bool m_touchBegan = false;
  bool m_clearLassoLineHappened = false;
  // The fingers on the view now, by identifier.
  std::set<int> m_touchesOnView;
  std::shared_ptr<platform::Timer> m_singleTapTimer;
  std::shared_ptr<platform::Timer> m_lassoTimer;
};
