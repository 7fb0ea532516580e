// A tool over the common base for tests: counts the per-finger callbacks and answers its own actions.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolCommon.h"

#include <string>
#include <vector>

namespace mendora_test {

// The base's behaviour runs unchanged: every callback is counted, then handed to the base.
class BaseTestTool : public PhotoEditorToolCommon {
 public:
  // With a menu bridge of the removal menu from the installed menu factory.
  explicit BaseTestTool(bool withBridge = false);

  bool canUseTool(PhotoEditorHost*) override { return true; }
  void drawTool(bool magnifier) override { magnifier ? ++magnifierDraws : ++draws; }
  double doToolAction(PhotoEditorAction::Action code, double, double) override {
    toolActions.push_back(code);
    return -static_cast<double>(code);
  }
  void onTouchStart(int id) override { calls.push_back("start " + std::to_string(id)); PhotoEditorToolCommon::onTouchStart(id); }
  void onTouchMove(int id) override { calls.push_back("move " + std::to_string(id)); PhotoEditorToolCommon::onTouchMove(id); }
  void onTouchFinish(int id) override { calls.push_back("finish " + std::to_string(id)); PhotoEditorToolCommon::onTouchFinish(id); }
  void onTouchSingle() override { calls.push_back("single"); }
  void onTouchDouble() override { calls.push_back("double"); PhotoEditorToolCommon::onTouchDouble(); }
  void onTouchLong() override { calls.push_back("long"); PhotoEditorToolCommon::onTouchLong(); }

  using PhotoEditorToolCommon::m_active_tool;
  using PhotoEditorToolCommon::m_drawing_in_action;
  using PhotoEditorToolCommon::m_global_history_current_index;
  using PhotoEditorToolCommon::m_global_history_initial_index;
  using PhotoEditorToolCommon::m_global_history_last_index;
  using PhotoEditorToolCommon::m_hint_edge_mode;
  using PhotoEditorToolCommon::m_hint_x;
  using PhotoEditorToolCommon::m_hint_y;
  using PhotoEditorToolCommon::m_magnifier_height;
  using PhotoEditorToolCommon::m_magnifier_width;
  using PhotoEditorToolCommon::m_undo_queue;
  using PhotoEditorToolCommon::m_stat_params;
  using PhotoEditorToolCommon::loadOldScreenFromUndoFile;
  using PhotoEditorToolCommon::releaseTexturesForMemory;
  using PhotoEditorToolCommon::saveRedrawnScreen;
  using PhotoEditorToolCommon::saveScreenToUndoFile;
  using PhotoEditorToolCommon::startAddChangedLayerActions;
  // Places the first finger for the magnifier placement.
  void putFirstFinger(float x, float y) {
    m_first.screen = {x, y};
  }

  std::vector<std::string> calls;
  std::vector<int> toolActions;
  int draws = 0;
  int magnifierDraws = 0;
};

}  // namespace mendora_test
