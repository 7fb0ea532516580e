// The root menu that stands in until the full one with its panels is installed.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Retouch/Sources/UserInterface/RootMenu.h"

class RetouchViewControllerDelegate;

// Forwards processImage to the editing screen's startRetouching, so that a removal runs to its
// end; answers the bar heights of the screen layout (top 44 points, 47 on a 5.5-inch display;
// bottom 47) and a history thumbnail side of 256; records every other call by name, in order.
class DefaultRootMenu : public RootMenu {
 public:
  // The delegate is not owned and must outlive the menu.
  explicit DefaultRootMenu(RetouchViewControllerDelegate& delegate);
  ~DefaultRootMenu() override;

  static constexpr double KTopBarHeight = 44;
  static constexpr double KTopBarHeight5_5Inch = 47;
  static constexpr float KBottomBarHeight = 47;
  static constexpr int KHistoryImageMaxWidth = 256;

  void handleTwoFingersDoubleTap() override;
  void processImage() override;
  ui::View* getToolbarView() override;
  float getCurrentBottomPanelHeight() override;
  int getHistoryImageMaxWidth() override;

  // The recorded calls so far.
  std::vector<std::string> calls() const;

 private:
  void record(const char* call);

  RetouchViewControllerDelegate& m_delegate;
  std::unique_ptr<ui::View> m_toolbar;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_calls;  // guarded by m_mutex
};
