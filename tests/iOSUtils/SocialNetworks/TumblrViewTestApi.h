// Test access to the Tumblr panel's views and its listener's port.
#pragma once

#include "iOSUtils/SocialNetworks/TumblrView.h"
#include "platform/LoopbackListener.h"
#include "platform/ui/NavigationController.h"

#include <cstdint>

class TumblrViewTestApi {
 public:
  static ui::View* loginView(TumblrView& panel) { return panel.m_loginView; }
  static ui::View* postView(TumblrView& panel) { return panel.m_postView; }
  static ui::TableView* contentTableView(TumblrView& panel) { return panel.m_contentTableView; }
  static ui::TextView* placeholder(TumblrView& panel) { return panel.m_placeholderMessageTxtView; }
  static ui::NavigationController& navigation(TumblrView& panel) { return *panel.m_navigation; }
  // 0 while no listener is open.
  static uint16_t listenerPort(TumblrView& panel) { return panel.m_listener ? panel.m_listener->port() : 0; }
};
