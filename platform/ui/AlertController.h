// Alerts and action sheets: a modal box with a title, a message and buttons over a dark backdrop.
#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <string>
#include <vector>

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };
enum class AlertControllerStyle { Alert, ActionSheet };

struct AlertAction {
  std::string title;
  AlertActionStyle style = AlertActionStyle::Default;
  std::function<void()> handler;
};

// Presented over the whole window without taking the presenter off screen. An alert is a box in
// the middle (two actions side by side, more stacked); an action sheet sits at the bottom with the
// cancel action last, or, given the popover style before its view loads, is the popover itself. A press dismisses the alert, then runs its action's handler. Cancel actions
// are drawn bold, destructive ones red.
class AlertController : public ViewController {
 public:
  static constexpr double kAlertWidth = 270;
  static constexpr double kButtonHeight = 44;

  AlertController(std::string title, std::string message, AlertControllerStyle style);

  void addAction(AlertAction action);
  const std::vector<AlertAction>& actions() const { return m_actions; }
  const std::string& message() const { return m_message; }
  AlertControllerStyle preferredStyle() const { return m_style; }

  void loadView() override;
  // Runs the press of one action, as a tap on its button does.
  void pressAction(size_t index);
  // Dismiss presses the cancel action, or the only action of an alert with one (a popover closes
  // as a touch outside closes it, running no action); an alert with several actions and no cancel
  // stays.
  bool performKeyCommand(KeyCommand command) override;

 private:
  std::string m_message;
  AlertControllerStyle m_style;
  std::vector<AlertAction> m_actions;
};

}  // namespace ui
