// Lets the information panel's tests reach the strip and its parts.
#pragma once

#include "Retouch/Sources/Controls/InfoPanel.h"

// Gives tests direct access to InfoPanel's inner parts: the strip, icon, labels, wait line,
// progress bar and visibility flag. The pointer getters return null for a part the panel has not
// made. The reference getters dereference without any check. The wrapped panel must outlive this
// object.
class InfoPanelTestApi {
 public:
  explicit InfoPanelTestApi(InfoPanel& panel) : m_panel(panel) {}

  ui::View& strip() const { return *m_panel.m_panelView; }
  ui::ImageView* icon() const { return m_panel.m_icon; }
  ui::Label& title() const { return *m_panel.m_titleLabel; }
  ui::Label& value() const { return *m_panel.m_valueLabel; }
  ui::Label* waitLine() const { return m_panel.m_waitLabel; }
  ui::ProgressView* bar() const { return m_panel.m_progressView; }
  bool isPanelVisible() const { return m_panel.m_isPanelVisible; }

 private:
  InfoPanel& m_panel;
};
