// The removal menu's fixtures: the real editing screen and engine tools with the program's menu
// factory, under the real root menu (engine state) or a recording one (what the menu sends).
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EditingScreenTest.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/UIMenu/RemovalTool/CustomRemovalWorkMenu.h"
#include "Retouch/UIMenu/RemovalTool/RemovalToolMenu.h"

class CustomTitleIconButton;

namespace removal_tool_test {

// A phone or a tablet profile of the given screen (points) and scale.
struct RemovalToolDevice {
  platform::UserInterfaceIdiom idiom;
  double width;
  double height;
  double scale;
  const char* name;
};
std::ostream& operator<<(std::ostream& out, const RemovalToolDevice& device);

inline constexpr RemovalToolDevice kRemovalTablet{platform::UserInterfaceIdiom::Pad, 1024, 768, 2, "tablet"};
inline constexpr RemovalToolDevice kRemovalPhone1{platform::UserInterfaceIdiom::Phone, 320, 480, 1, "phone1"};
inline constexpr RemovalToolDevice kRemovalPhone2{platform::UserInterfaceIdiom::Phone, 320, 568, 2, "phone2"};

// Records every call as the default does; runs engine work in the editing screen's scope; answers
// the work panel the test shows and whether the brush settings are open as the test says.
class RemovalToolRecordingRootMenu : public DefaultRootMenu {
 public:
  void initRootMenuWithView(ui::View& view, RetouchViewControllerDelegate& delegate) override;
  void performInEngineScope(const char* what, std::function<void()> work) override;
  void setCurrentToolMenu(CustomMenu* menu, int menuId, std::uint16_t bottomMenuType,
                          const std::string& title) override;
  ui::View* getWorkPanel() override { return workPanel; }
  ui::View* getCurrentWorkView() override { return workPanel; }
  bool isBrushSettingsPanelVisible() override { return settingsVisible; }

  // The calls recorded since the last take, only those starting with one of the prefixes (all of
  // them without prefixes).
  std::vector<std::string> take(const std::vector<std::string>& prefixes);

  CustomMenu* registeredMenu = nullptr;
  ui::View* workPanel = nullptr;
  bool settingsVisible = false;

 private:
  RetouchViewControllerDelegate* m_screen = nullptr;
  size_t m_taken = 0;
};

// Refuses every undo blob while told to, as the engine's store does on a full disk, and keeps the
// last active session document written.
class RemovalToolSavingUserInterface : public MendoraUserInterfaceImpl {
 public:
  int saveUndoData(const void* data, int length) override;
  void writeSessionDocuments(const std::vector<std::pair<std::string, std::string>>& documents) override;
  static std::string lastActiveDocument();
  static inline std::atomic<bool> refuseBlobs{false};
};

// The screen started on the device profile with the program's tools and menu factory.
class RemovalToolScreenTest : public editing_screen_test::EditingScreenTest {
 protected:
  explicit RemovalToolScreenTest(const RemovalToolDevice& device);
  void SetUp() override;
  void TearDown() override;

  // The engine's answer to a query action, once the queued work has run.
  double query(int action);
  // The row button with the tag in the work panel view; null when there is none.
  static CustomTitleIconButton* rowButton(ui::View* row, int tag);
  // A touch-up inside, as a finger lifted on the button.
  void tap(ui::Control& control);
  // Writes a small photo with a dark square and opens it; the square's centre on screen.
  void openPhotoWithObject();
  // One finger across the dark square's middle, as the engine's touches.
  void strokeOverObject();
  // Whatever the panel started has run its course.
  void settle();

 private:
  SysInfoTestApi::ScopedProfile m_device;
  MenuFactoryManager::Maker m_previousFactory;
};

// The real root menu installed over the screen.
class RemovalToolEngineTest : public RemovalToolScreenTest {
 protected:
  explicit RemovalToolEngineTest(const RemovalToolDevice& device = kRemovalTablet) : RemovalToolScreenTest(device) {}
  void SetUp() override;
  void TearDown() override;

  // Chooses the removal in a mode as the tools menu does.
  void choose(int mode);
  RemovalToolMenu* menu() const { return dynamic_cast<RemovalToolMenu*>(rootMenu.getToolMenu()); }
  CustomTitleIconButton* button(int tag) { return rowButton(rootMenu.getWorkPanel(), tag); }
  CustomButton* goButton() const;

  EditingRootMenu rootMenu;
};

// The recording root menu installed before the screen; the menu made by the bridge of an engine
// switch, its work view built as the root menu would and shown in the parent view.
class RemovalToolRecordingTest : public RemovalToolScreenTest {
 protected:
  explicit RemovalToolRecordingTest(const RemovalToolDevice& device = kRemovalTablet)
      : RemovalToolScreenTest(device) {}
  void SetUp() override;

  // Switches the engine to the removal and builds the mode's work view; the calls so far taken.
  void buildMode(int mode);
  RemovalToolMenu* menu() const { return dynamic_cast<RemovalToolMenu*>(recorder.registeredMenu); }
  CustomTitleIconButton* button(int tag) const { return rowButton(recorder.workPanel, tag); }

  RemovalToolRecordingRootMenu recorder;
};

}  // namespace removal_tool_test
