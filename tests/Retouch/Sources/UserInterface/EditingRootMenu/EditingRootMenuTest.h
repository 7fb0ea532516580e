// The root menu's fixture: the real editing screen and engine tools, with menu bridges whose tool
// menus record what the root menu asks of them.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EditingScreenTest.h"
#include "OpenGL/Tools/IMenuFactory.h"
#include "OpenGL/Tools/MenuFactoryManager.h"
#include "Retouch/Sources/UserInterface/EditingRootMenu.h"
#include "Retouch/UIMenu/UIToolsMenu/CustomMenu.h"

namespace editing_root_menu_test {

// What the tool menus were asked, in order, one line per call.
class EditingRootMenuToolLog {
 public:
  static EditingRootMenuToolLog& shared();
  void add(std::string line);
  std::vector<std::string> take();

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

// A tool menu as a bridge makes it: records the root menu's calls and builds a plain work view.
// Its onAction answers 5, which the root menu must not pass on.
class EditingRootMenuTestMenu : public CustomMenu {
 public:
  static constexpr double KActionAnswer = 5;

  std::unique_ptr<ui::View> createWorkViewWithTitle(const std::string& title, int parameterId) override;
  void createToolWithoughtPanelWithParam(int parameterId) override;
  void clearSelection() override { record("clearSelection"); }
  void hideAdditionalPanels() override { record("hideAdditionalPanels"); }
  void handleStartDrawAction() override { record("handleStartDrawAction"); }
  void handleFinishDrawAction() override { record("handleFinishDrawAction"); }
  void handleOnEditToolChanged(int editTool, int brushSize) override;
  void setDefaultToolParameters() override { record("setDefaultToolParameters"); }
  void afterProcessRetouch() override { record("afterProcessRetouch"); }
  double onAction(unsigned action, double param1, double param2) override;
  void fitScreenWithSize(const ui::Size& size) override;

 private:
  static void record(std::string line) { EditingRootMenuToolLog::shared().add(std::move(line)); }
};

// Bridges over the recording menu for the removal (3) and the clone stamp (4), registering as the
// program's bridges do; the plain bridge for every other menu. Installed for its lifetime.
class EditingRootMenuTestMenuFactory : public IMenuFactory {
 public:
  PhotoEditorToolMenu* create(EActiveMenu menu) override;
};

class EditingRootMenuTest : public editing_screen_test::EditingScreenTest {
 protected:
  EditingRootMenuTest();
  void SetUp() override;
  void TearDown() override;

  // What the engine's active menu is once queued work has run.
  int activeEngineMenu();
  // Chooses a tool as the bottom container does, then lets the switch settle.
  void choose(int tool, int parameter);
  // Switches the engine on its own, as a session restore does.
  void switchEngineTo(int menu);

  EditingRootMenu rootMenu;

 private:
  MenuFactoryManager::Maker m_previousFactory;
};

// The engine's tools record here (desktop, start screen, removal), with no menu bridges.
class EditingRootMenuOverRecordingTools : public EditingRootMenuTest {
 protected:
  EditingRootMenuOverRecordingTools() { recordingTools = true; }
};

}  // namespace editing_root_menu_test
