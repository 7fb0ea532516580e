// Doubles for the top toolbar's tests: a delegate and a root menu that write what they hear into
// one log, so that the order between them shows.
#pragma once

#include "Retouch/Sources/Controls/CustomButton.h"
#include "Retouch/Sources/Controls/TopToolBarView.h"
#include "tests/support/DefaultRootMenu.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/GestureRecognizer.h"

#include <string>
#include <utility>
#include <vector>

struct TopToolBarEventLog {
  std::vector<std::string> events;
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

// Records every report with the tag of its button; a press also records whether the Export
// button was still active then (the phone resets the buttons' states before it reports).
class TopToolBarRecordingDelegate : public TopToolBarDelegate {
 public:
  explicit TopToolBarRecordingDelegate(TopToolBarEventLog& log) : m_log(log) {}
  void watchActiveState(CustomButton* button) { m_watched = button; }

  void onTopMainToolbarBtnPressed(ui::View& button) override {
    std::string entry = "pressed " + std::to_string(button.tag());
    if (m_watched != nullptr && m_watched->getCurrentState() != CustomButton::kStateNormal) entry += " (active left)";
    m_log.events.push_back(entry);
  }
  void onTopMainToolbarBtnReleased(ui::View& button) override { m_log.events.push_back("released " + std::to_string(button.tag())); }
  void onTopWorkToolbarBtnpressed(ui::View& button) override { m_log.events.push_back("work pressed " + std::to_string(button.tag())); }
  void onTopWorkToolbarBtnReleased(ui::View& button) override { m_log.events.push_back("work released " + std::to_string(button.tag())); }
  void onActionHistoryOpen(ui::View& button) override { m_log.events.push_back("history " + std::to_string(button.tag())); }
  void onTopMainToolBarLongPressed(ui::GestureRecognizer& recognizer) override {
    m_log.events.push_back("long press " + std::to_string(recognizer.view() != nullptr ? recognizer.view()->tag() : 0));
  }

 private:
  TopToolBarEventLog& m_log;
  CustomButton* m_watched = nullptr;
};

// The editing screen the stand-in root menu is made for: the toolbar's tests start no removal.
struct TopToolBarNoRetouching : RetouchViewControllerDelegate {
  void startRetouching() override {}
  static TopToolBarNoRetouching& shared() {
    static TopToolBarNoRetouching screen;
    return screen;
  }
};

// The stand-in root menu, installed for the length of a test over a parent view of the given
// frame; its settings-panel hide goes into the log.
class TopToolBarRecordingRootMenu : public DefaultRootMenu {
 public:
  TopToolBarRecordingRootMenu(TopToolBarEventLog& log, const ui::Rect& parentFrame)
      : DefaultRootMenu(TopToolBarNoRetouching::shared()), m_log(log), m_parent(parentFrame) {
    initRootMenuWithView(m_parent, TopToolBarNoRetouching::shared());
    RootMenu::setRootMenu(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, TopToolBarView::kButtonPressedNotification, [this](const platform::Notification&) { m_log.events.push_back("notification"); });
  }
  ~TopToolBarRecordingRootMenu() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    RootMenu::setRootMenu(nullptr);
  }
  void hideSettingsPanelIfVisible() override { m_log.events.push_back("hideSettingsPanelIfVisible"); }

 private:
  TopToolBarEventLog& m_log;
  ui::View m_parent;
};
