// The help overlay the root menu shows.
#include "Retouch/Help/ToolTips/MendoraHelpViewMaker.h"

#include "Retouch/Help/ToolTips/HelpView.h"

// A function-local static: it is built on the first call, and every later call returns that same
// object.
MendoraHelpViewMaker& MendoraHelpViewMaker::shared() {
  static MendoraHelpViewMaker maker;
  return maker;
}

// Each call builds a new overlay, which the caller owns and adds to its hierarchy.
std::unique_ptr<ui::View> MendoraHelpViewMaker::makeHelpView(const std::string& text, ui::View& rootView) {
  return std::make_unique<HelpView>(text, rootView);
}
