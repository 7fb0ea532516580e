// The maker that gives the program's root menu its help overlay (the plug-in shows none).
#pragma once

#include "Retouch/Sources/UserInterface/HelpViewMaker.h"

class MendoraHelpViewMaker : public HelpViewMaker {
 public:
  // The one the program installs at its start.
  static MendoraHelpViewMaker& shared();

  std::unique_ptr<ui::View> makeHelpView(const std::string& text, ui::View& rootView) override;
};
