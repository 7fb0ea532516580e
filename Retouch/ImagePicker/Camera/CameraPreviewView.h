// The camera's live picture in a view.
#pragma once

#include "platform/CaptureSession.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// Shows the newest frame placed by its content mode (the preview's gravity); before the first
// frame it shows its background. Takes no touches: the controls above it do.
class CameraPreviewView final : public ui::View {
 public:
  explicit CameraPreviewView(const ui::Rect& frame, ui::ContentMode mode);

  void showFrame(platform::CaptureFramePtr frame);
  const platform::CaptureFramePtr& frame() const { return m_frame; }
  ui::ContentMode contentMode() const { return m_mode; }

 private:
  void draw(cairo_t* cr, const ui::Rect& bounds) const;

  platform::CaptureFramePtr m_frame;
  ui::ContentMode m_mode;
};
