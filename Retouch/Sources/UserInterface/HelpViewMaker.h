// The tool-help overlay as the root menu makes it.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

// Makes the help overlay over the root view. Until the program installs a maker the root menu
// shows no help.
class HelpViewMaker {
 public:
  virtual ~HelpViewMaker() = default;

  // The overlay telling the text, laid out for the root view; the root menu adds it there.
  virtual std::unique_ptr<ui::View> makeHelpView(const std::string& text, ui::View& rootView) = 0;

  // The installed maker (not owned), or null.
  static HelpViewMaker* installed();
  // Installs a maker (not owned); null removes it.
  static void install(HelpViewMaker* maker);
};
