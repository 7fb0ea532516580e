// What both loupe settings panels share: the live preview, the two sliders and the Cancel/Apply strip.
#pragma once

#include "Retouch/Sources/Controls/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <string>

// The loupe's radius and zoom are slider values from 1 to 100 with 50 neutral: a circle outline
// grows and shrinks with the radius and a sample picture inside it with the zoom, shown as a
// percentage (50 is "100%"). Apply hands both values on; Cancel only hides the panel. Backdrop is
// the panel's base view (a plain view on the phone, the blurred card on the tablet); the panel
// lays the parts out itself.
template <class Backdrop>
class LoupeSettingsPanel : public Backdrop {
 public:
  static constexpr float kNeutralValue = 50;
  static constexpr double kStripHeight = 46;
  static constexpr int kCancelTag = 0;
  static constexpr int kApplyTag = 1;

  // Applies the radius, then the zoom, to the preview and sets both sliders.
  void setLoupeZoom(float zoom, float radius);
  // Unhides a hidden panel.
  void showPanel();
  // The outline's and the clipping circle's sides for the radius, the outline placed by the panel.
  void setLoupeRadius(float radius);
  // The percentage and the sample picture's size.
  void setLoupeZoom(float zoom);
  void onApplyCancelBntPressed(ui::Button& button);

  float radiusValue() const { return static_cast<float>(m_sliderRadius->value()); }
  float zoomValue() const { return static_cast<float>(m_sliderZoom->value()); }

 protected:
  // The sizes and looks that differ between phone and tablet.
  struct Metrics {
    double outlineSide;      // at the neutral radius
    double clipSide;         // the clipping circle inside the outline
    double growthRange;      // what the outline gains or loses from the neutral radius to either end
    double largestDiscSide;  // the fixed disc marking the largest radius
    double cancelMargin, applyMargin;
    ui::Font titleFont, labelFont, buttonFont;
  };

  LoupeSettingsPanel(const ui::Rect& frame, const Metrics& metrics);

  // Where the outline of that side goes.
  virtual ui::Point outlineOrigin(double side) const = 0;
  virtual void applied(float zoom, float radius) = 0;

  void createApplyCancelPanelWithFrame(const ui::Rect& frame);
  // The label sized to its text at the point.
  static void placeLabel(ui::Label& label, double x, double y);
  static double verticalCentre(const ui::View& view) { return view.frame().midY(); }

  Metrics m_metrics;
  ui::ImagePtr m_zoomImage;
  ui::ImageView* m_zoomImageView = nullptr;
  ui::View* m_ringMaxView = nullptr;
  ui::View* m_outRingView = nullptr;
  ui::View* m_inRingView = nullptr;
  ui::Label* m_lblTitle = nullptr;
  ui::ImageView* m_imageViewLoupe = nullptr;
  ui::Label* m_lblPercent = nullptr;
  ui::Label* m_lblRadius = nullptr;
  ui::Label* m_lblZoom = nullptr;
  ui::Slider* m_sliderRadius = nullptr;
  ui::Slider* m_sliderZoom = nullptr;
  ui::View* m_parentView = nullptr;

 private:
  ui::Label* addLabel(const std::string& key, const ui::Font& font, const ui::Color& colour);
  ui::Slider* addSlider(void (LoupeSettingsPanel::*changed)(float));
  void centrePicture(const ui::Size& size);
};

extern template class LoupeSettingsPanel<ui::View>;
extern template class LoupeSettingsPanel<BlurView>;
