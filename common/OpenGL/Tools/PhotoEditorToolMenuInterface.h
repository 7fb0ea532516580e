// The side of a tool that its menu bridge may call back.
#pragma once

#include <string>

struct FiltersList;

// What a menu may ask of its tool. The filter and mask operations serve the adjustments, brushes
// and liquify menus; no tool of the engine gives them behaviour, and the live tools keep the
// defaults (no list, nothing done). The removal tool's last hook acts as a double tap. The unnamed
// hooks keep the interface's shape for tools to come.
class PhotoEditorToolMenuInterface {
 public:
  virtual ~PhotoEditorToolMenuInterface() = default;

  // The tool's filters (adjustments, or brush types), owned by the tool; null without any.
  virtual FiltersList* getFiltersList() { return nullptr; }
  virtual int menuQueryValue() { return 0; }
  virtual void menuHookA() {}
  // The current value of the filter at index changed (the liquify menu sends its type, 0 to 5).
  virtual void onFilterChanged(int /*index*/) {}
  virtual void menuHookB() {}
  virtual void menuHookC() {}
  virtual void menuHookD() {}
  virtual void menuHookE() {}
  // 0 adjust without editing the mask, 1 paint the mask, 3 erase it.
  virtual void setMaskMode(int /*mode*/) {}
  // The tool's brush parameters changed (the menus send an empty text).
  virtual void onBrushParametersChanged(const std::string& /*what*/) {}
  virtual void menuHookF() {}
  virtual void menuDoubleTap() {}
};
