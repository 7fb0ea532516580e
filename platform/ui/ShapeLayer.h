// A layer that strokes and fills a path, drawing the stroke only up to an animatable end.
#pragma once

#include "platform/ui/Layer.h"
#include "platform/ui/Path.h"

namespace ui {

enum class LineCap { Butt, Round, Square };

// The path is in the layer's own space. Fill first (none by default), then the stroke (black,
// width 1). strokeEnd (0 to 1) is the fraction of the path's length stroked, from its start; an
// explicit animation of LayerProperty::StrokeEnd draws the stroke growing or shrinking.
class ShapeLayer : public Layer {
 public:
  ShapeLayer();

  const Path& path() const { return m_path; }
  void setPath(Path path);
  void setStrokeColor(const Color& color);
  void setFillColor(const Color& color);
  void setLineWidth(double width);
  void setLineCap(LineCap cap);
  double strokeEnd() const { return m_strokeEnd; }
  void setStrokeEnd(double end);

  void prepareToComposite(double now) override;

 private:
  void drawShape(cairo_t* cr) const;

  Path m_path;
  Color m_strokeColor = Color::black();
  Color m_fillColor;
  double m_lineWidth = 1;
  LineCap m_lineCap = LineCap::Butt;
  double m_strokeEnd = 1;
  // The end the backing image was drawn with: the model value or an animated one.
  double m_shownStrokeEnd = 1;
};

}  // namespace ui
