// Test access to a side panel's dimming cover.
#pragma once

#include "Retouch/Sources/Controls/SideMenuView.h"

class SideMenuViewTestApi {
 public:
  explicit SideMenuViewTestApi(const SideMenuView& panel) : m_panel(panel) {}
  // The cover while shown, else null.
  ui::View* cover() const { return m_panel.m_bgView; }

 private:
  const SideMenuView& m_panel;
};
