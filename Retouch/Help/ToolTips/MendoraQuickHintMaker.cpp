// The tool-tip strips the root menu shows.
#include "Retouch/Help/ToolTips/MendoraQuickHintMaker.h"

#include "Retouch/Help/ToolTips/QuickHintLabelView.h"

// A function-local static: it is built on the first call, and every later call returns that same
// object.
MendoraQuickHintMaker& MendoraQuickHintMaker::shared() {
  static MendoraQuickHintMaker maker;
  return maker;
}

// Always the strip form, framed exactly at frame. rootViewSize is passed along although the strip
// constructor ignores it. Each call gives the caller a new view to own.
std::unique_ptr<QuickHintView> MendoraQuickHintMaker::makeQuickHint(const std::string& text,
                                                                   const ui::Size& rootViewSize,
                                                                   const ui::Rect& frame) {
  return std::make_unique<QuickHintLabelView>(text, rootViewSize, frame);
}
