// Test access to the loupe panels' preview, labels, sliders and strip.
#pragma once

#include "Retouch/Sources/Controls/LoupeToolMenu.h"
#include "Retouch/Sources/Controls/LoupeToolMenuIPad.h"

#include "platform/ui/Button.h"

// Binds references to the panel's subviews at construction, so every pointer it reads must be
// non-null then and the panel must outlive this object.
class LoupeToolMenuTestApi {
 public:
  explicit LoupeToolMenuTestApi(LoupeToolMenu& panel)
      : m_picture(*panel.m_zoomImageView), m_outline(*panel.m_outRingView), m_clip(*panel.m_inRingView),
        m_largestDisc(*panel.m_ringMaxView), m_title(*panel.m_lblTitle), m_icon(*panel.m_imageViewLoupe),
        m_percent(*panel.m_lblPercent), m_radiusLabel(*panel.m_lblRadius), m_zoomLabel(*panel.m_lblZoom),
        m_radiusSlider(*panel.m_sliderRadius), m_zoomSlider(*panel.m_sliderZoom), m_strip(*panel.m_parentView),
        m_separator(panel.m_separatorLandscape) {}
  // Fills the same accessors from the tablet panel; only the separator comes from a different
  // member.
  explicit LoupeToolMenuTestApi(LoupeToolMenuIPad& panel)
      : m_picture(*panel.m_zoomImageView), m_outline(*panel.m_outRingView), m_clip(*panel.m_inRingView),
        m_largestDisc(*panel.m_ringMaxView), m_title(*panel.m_lblTitle), m_icon(*panel.m_imageViewLoupe),
        m_percent(*panel.m_lblPercent), m_radiusLabel(*panel.m_lblRadius), m_zoomLabel(*panel.m_lblZoom),
        m_radiusSlider(*panel.m_sliderRadius), m_zoomSlider(*panel.m_sliderZoom), m_strip(*panel.m_parentView),
        m_separator(panel.m_separatorTop) {}

  ui::ImageView& picture() const { return m_picture; }
  ui::View& outline() const { return m_outline; }
  ui::View& clip() const { return m_clip; }
  ui::View& largestDisc() const { return m_largestDisc; }
  ui::Label& title() const { return m_title; }
  ui::ImageView& icon() const { return m_icon; }
  ui::Label& percent() const { return m_percent; }
  ui::Label& radiusLabel() const { return m_radiusLabel; }
  ui::Label& zoomLabel() const { return m_zoomLabel; }
  ui::Slider& radiusSlider() const { return m_radiusSlider; }
  ui::Slider& zoomSlider() const { return m_zoomSlider; }
  ui::View& strip() const { return m_strip; }
  // The landscape divider on the phone, the upper divider on the tablet.
  ui::View& separator() const { return *m_separator; }
  // Cancel (0) or Apply (1); the strip itself carries tag 0 too.
  ui::Button* button(int tag) const {
    // Scans only the strip's direct subviews and returns the first Button with the tag, or nullptr
    // if none has it. A subview that is not a Button is skipped even when its tag matches.
    for (const auto& sub : m_strip.subviews())
      if (auto* button = dynamic_cast<ui::Button*>(sub.get()); button && button->tag() == tag) return button;
    return nullptr;
  }

 private:
  ui::ImageView& m_picture;
  ui::View& m_outline;
  ui::View& m_clip;
  ui::View& m_largestDisc;
  ui::Label& m_title;
  ui::ImageView& m_icon;
  ui::Label& m_percent;
  ui::Label& m_radiusLabel;
  ui::Label& m_zoomLabel;
  ui::Slider& m_radiusSlider;
  ui::Slider& m_zoomSlider;
  ui::View& m_strip;
  // Kept as a pointer so construction never dereferences it; only separator() does.
  ui::View* m_separator;
};
