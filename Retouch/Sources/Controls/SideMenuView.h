// The base of the tablet's side panels: a named show/hide announcement and a dimming cover.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform {
struct Notification;
}

// A panel that slides in beside the editing screen. The root menu slides it and calls
// showSideMenu / hideSideMenu around the slide. While shown, a cover dims the screen below the
// root menu's top toolbar; a tap on the cover closes the panel and tells the root menu, as a
// second press of the panel's toolbar button would. Every show and hide is posted under the
// panel's name with the user-info key "ShowSideMenu"; the panel observes its own name (from any
// sender) and hands what it hears to the root menu. Main thread only.
class SideMenuView : public ui::View {
 public:
  static constexpr const char* KShowSideMenuKey = "ShowSideMenu";
  static constexpr double KCoverAlpha = 0.2;

  // A named panel covering frame; it observes its name until it is destroyed. An empty name makes
  // an unnamed panel.
  SideMenuView(const ui::Rect& frame, std::string notificationName);
  // An unnamed panel covering backgroundFrame, with a content view at frame (in the panel's
  // coordinates); it posts and observes nothing.
  SideMenuView(const ui::Rect& frame, const ui::Rect& backgroundFrame);
  // Leaves the notification centre and takes its cover off the screen.
  ~SideMenuView() override;

  // Posts the panel's name with "ShowSideMenu" = shown; an unnamed panel posts nothing.
  void postNotificationWithFlag(bool shown);
  // The cover, visible, then the announcement.
  void showSideMenu();
  // The cover goes into the root menu's parent view just below its top toolbar, so that the
  // toolbar stays bright and usable. A cover already shown is replaced: a panel has one at most.
  void showBgView();
  void hideBgView();
  // Removes the cover, not visible, then the announcement (also on a panel never shown).
  void hideSideMenu();
  // Closes the panel as a tap on its cover does.
  void hideManuallySideMenu();

  // The top-toolbar tag of the button that opens this panel; 0 unless the root menu sets one.
  int panelType() const { return m_panelType; }
  void setPanelType(int type) { m_panelType = type; }
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible) { m_visible = visible; }
  // The content view of an unnamed panel, else null.
  ui::View* mainView() const { return m_mainView; }

 private:
  friend class SideMenuViewTestApi;

  void onTapGesture();
  void useNotificationWithString(const platform::Notification& notification);

  ui::View* m_mainView = nullptr;
  std::string m_notificationName;
  // The cover while shown, else null; owned by the root menu's parent view.
  ui::View* m_bgView = nullptr;
  // Expires with the cover, which its parent view may destroy before this panel goes.
  std::weak_ptr<const void> m_bgViewLifetime;
  bool m_visible = false;
  int m_panelType = 0;
};
