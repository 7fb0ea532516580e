// The common bridge fields and the default of every bridge operation.
#pragma once

#include "OpenGL/Tools/PhotoEditorToolMenu.h"

// Every touch leaves handled false, every hook does nothing; doAction and createMenu are left to
// each concrete bridge.
class PhotoEditorToolMenuCommon : public PhotoEditorToolMenu {
 public:
  void handleTouchStart(int, int, int, bool&) override {}
  void handleTouchMove(int, int, int, int, int, bool&) override {}
  void handleTouchFinish(int, int, int, bool&) override {}
  void handleTouchDouble(int, int, int, bool&) override {}
  void handleTouchLong(int, int, int, bool&) override {}
  void onStartScreenAttach() override {}
  void onAttach() override {}
  void onDetach() override {}
  void onRecreateGLResources() override {}
  void onRedraw(double, bool) override {}
  bool takeRedrawRequest(double time) override;
  bool isAtDefaults() override { return true; }
  void setToolMenuInterface(PhotoEditorToolMenuInterface* tool) override { m_toolMenuInterface = tool; }
  PhotoEditorToolMenuInterface* getToolMenuInterface() override { return m_toolMenuInterface; }
  void requestRedraw() override { m_redrawRequested = true; }

 protected:
  bool m_redrawRequested = false;
  // Not owned: the tool that handed itself over.
  PhotoEditorToolMenuInterface* m_toolMenuInterface = nullptr;
};
