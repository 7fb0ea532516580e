// The phone's loupe settings: a full-screen dark overlay with the live preview above the sliders.
#pragma once

#include "Retouch/Sources/Controls/LoupeSettingsPanel.h"

// Told the applied loupe values; not owned.
class LoupeViewDelegate {
 public:
  virtual ~LoupeViewDelegate() = default;
  virtual void setValueLoupeZoom(float zoom, float radius) = 0;
};

// Created with the root view's frame, it resizes with it. In landscape the preview takes the left
// two fifths and the controls the rest, behind a vertical divider.
class LoupeToolMenu : public LoupeSettingsPanel<ui::View> {
 public:
  explicit LoupeToolMenu(const ui::Rect& frame);

  void rotateToLandscape(int screenWidth, int screenHeight, int topPanelHeight);
  // topPanelHeight is not used.
  void rotateToPortrait(int screenWidth, int screenHeight, int topPanelHeight);

  LoupeViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(LoupeViewDelegate* delegate) { m_delegate = delegate; }

 protected:
  ui::Point outlineOrigin(double side) const override;
  void applied(float zoom, float radius) override;

 private:
  friend class LoupeToolMenuTestApi;

  void placeTitleRow(double x, double y);

  ui::View* m_separatorLandscape = nullptr;
  LoupeViewDelegate* m_delegate = nullptr;
};
