// The help screens the start screen presents: the information table, the tutorial list and the welcome pager.
#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

// Each call makes a new screen for the start screen to present, or null when this build has none
// (the start screen then presents nothing).
class HelpScreens {
 public:
  virtual ~HelpScreens() = default;

  // The settings-and-help table; startup is the screen presenting it.
  virtual std::unique_ptr<ui::ViewController> createInfoScreen(ui::ViewController& startup) = 0;
  // The same table as the editing screen opens it, with no start screen behind it; null where the
  // build has none.
  virtual std::unique_ptr<ui::ViewController> createInfoScreenForEditing() { return nullptr; }
  virtual std::unique_ptr<ui::ViewController> createTutorialsList() = 0;
  // The first-launch welcome, which closes itself.
  virtual std::unique_ptr<ui::ViewController> createWelcomeScreen() = 0;
};

// The help screens while the program has none: each request is logged and answered with null.
class UnavailableHelpScreens : public HelpScreens {
 public:
  std::unique_ptr<ui::ViewController> createInfoScreen(ui::ViewController& startup) override;
  std::unique_ptr<ui::ViewController> createTutorialsList() override;
  std::unique_ptr<ui::ViewController> createWelcomeScreen() override;
};
