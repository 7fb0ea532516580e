// The program's maker of the save-and-share screens.
#pragma once

#include "Retouch/Sources/UserInterface/ExportScreens.h"

// Implements both `ExportScreensMaker` factory methods, one returning the phone's save-and-share
// screen and the other the tablet's.
class MendoraExportScreensMaker : public ExportScreensMaker {
 public:
  // The one maker shared by the whole program, made on first use.
  static MendoraExportScreensMaker& shared();

  // Each call returns a new screen that the caller owns. The delegate is passed by reference to
  // the new screen, which keeps no ownership of it.
  std::unique_ptr<ui::ViewController> makeExportViewController(const std::string& name,
                                                               const std::string& notificationName,
                                                               NewExportViewControllerDelegate& delegate) override;
  std::unique_ptr<ui::ViewController> makeExportViewControllerIPad(const std::string& name,
                                                                   const std::string& notificationName,
                                                                   NewExportViewControllerDelegate& delegate) override;
};
