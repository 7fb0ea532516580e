// The maker that gives the root menu its tool-tip strips, in the program and in the plug-in.
#pragma once

#include "Retouch/Sources/UserInterface/QuickHintMaker.h"

class MendoraQuickHintMaker : public QuickHintMaker {
 public:
  // The one the program and the plug-in install at their start.
  static MendoraQuickHintMaker& shared();

  std::unique_ptr<QuickHintView> makeQuickHint(const std::string& text, const ui::Size& rootViewSize,
                                               const ui::Rect& frame) override;
};
