// The side of a tool that its menu bridge may call back.
#pragma once

// Twelve hooks a menu may use to reach its tool. None of the tools gives them behaviour except the
// removal tool, whose last hook acts as a double tap; the defaults answer null and 0.
class PhotoEditorToolMenuInterface {
 public:
  virtual ~PhotoEditorToolMenuInterface() = default;

  virtual void* menuQueryObject() { return nullptr; }
  virtual int menuQueryValue() { return 0; }
  virtual void menuHookA() {}
  virtual void menuHookB() {}
  virtual void menuHookC() {}
  virtual void menuHookD() {}
  virtual void menuHookE() {}
  virtual void menuHookF() {}
  virtual void menuHookG() {}
  virtual void menuHookH() {}
  virtual void menuHookI() {}
  virtual void menuDoubleTap() {}
};
