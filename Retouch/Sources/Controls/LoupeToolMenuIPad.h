// The tablet's loupe settings: a card on the blurred backdrop with the preview above the sliders.
#pragma once

#include "Retouch/Sources/Controls/BlurView.h"
#include "Retouch/Sources/Controls/LoupeSettingsPanel.h"

// Told the applied loupe values; not owned.
class LoupeViewIPadDelegate {
 public:
  virtual ~LoupeViewIPadDelegate() = default;
  virtual void setValueLoupeZoom(float zoom, float radius) = 0;
};

// Made 325 x 569; the sliders sit between two thin dividers above the Cancel/Apply strip.
class LoupeToolMenuIPad : public LoupeSettingsPanel<BlurView> {
 public:
  static constexpr double kWidth = 325;
  static constexpr double kHeight = 569;

  explicit LoupeToolMenuIPad(const ui::Rect& frame);

  LoupeViewIPadDelegate* delegate() const { return m_delegate; }
  void setDelegate(LoupeViewIPadDelegate* delegate) { m_delegate = delegate; }

 protected:
  ui::Point outlineOrigin(double side) const override;
  void applied(float zoom, float radius) override;

 private:
  friend class LoupeToolMenuTestApi;

  ui::View* m_separatorTop = nullptr;
  ui::View* m_separatorBot = nullptr;
  LoupeViewIPadDelegate* m_delegate = nullptr;
};
