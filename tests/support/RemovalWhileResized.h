// A removal that runs while its window is grown or maximised, as both programs' end-to-end tests drive it: the ways to mark the object, the ways the window takes its new size, and the steps up to the result shown at that size.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DrivenProcess.h"
#include "tests/support/WindowManagerOnDisplay.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/XDisplayConnection.h"
#include "tests/support/XvfbDisplay.h"

namespace testsupport {

// How the object is marked: the tool chosen as a person chooses it, then the marking. The lasso's
// removal starts with Go; the Quick Brush's starts as the stroke is released.
struct RemovalMarking {
  const char* name;
  std::vector<std::string> choose;
  bool (*mark)(DrivenProcess&);
  bool needsGo;
};

// How the window takes a new size while the removal runs: the program's window grown past the
// screen as a window manager's resize does, or maximised by a real window manager.
enum class WindowResize { Grown, Maximised };

struct RemovalResizeCase {
  RemovalMarking marking;
  WindowResize resize;
};

// Each marking with each resize.
std::vector<RemovalResizeCase> removalResizeCases();
// "lasso_grown", "quick_brush_maximised", ...
std::string removalResizeCaseName(const testing::TestParamInfo<RemovalResizeCase>& info);
void PrintTo(const RemovalResizeCase& removalCase, std::ostream* stream);

// A program on a private X display (managed by openbox when the window is maximised), the object
// photo to open, and the user folders of its processes.
class RemovalWhileResized : public testing::TestWithParam<RemovalResizeCase> {
 protected:
  void SetUp() override;

  // A program's environment on the display, with a tablet's device profile.
  std::vector<std::pair<std::string, std::string>> programEnvironment() const;
  // From the photo loaded in the child to the removal's result shown at the window's new size: the
  // tool chosen and the object marked, the removal started; once its run has saved the screen at
  // the old size, the window is resized, and the child takes the new size before the removal
  // ends. Then the object's centre shows the removal, and a screenshot (named after the program
  // and the case) has the window's new size. Fails fatally where a step did not happen.
  void removeWhileResizing(DrivenProcess& child, const std::string& program);

  XvfbDisplay display;
  WindowManagerOnDisplay windowManager;
  TemporaryFolder folder;
  const std::string photo = folder.file("photo.jpg");

 private:
  // Resizes the child's window as the case says; the size it gets, or nullopt when it got none.
  std::optional<XWindowSize> resizeWindow(DrivenProcess& child);
};

}  // namespace testsupport
