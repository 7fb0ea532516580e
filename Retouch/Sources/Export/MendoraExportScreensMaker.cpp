// The program's maker of the save-and-share screens.
#include "Retouch/Sources/Export/MendoraExportScreensMaker.h"

#include "Retouch/Sources/Export/NewExportViewController.h"
#include "Retouch/Sources/Export/NewExportViewControllerIPad.h"

// A function-local static: built on the first call, a single instance until the program exits, and
// its first construction is thread-safe.
MendoraExportScreensMaker& MendoraExportScreensMaker::shared() {
  static MendoraExportScreensMaker maker;
  return maker;
}

// Each call builds a new phone screen that the caller owns. The name is passed on, but the phone
// screen's constructor does not use it.
std::unique_ptr<ui::ViewController> MendoraExportScreensMaker::makeExportViewController(
    const std::string& name, const std::string& notificationName, NewExportViewControllerDelegate& delegate) {
  return std::make_unique<NewExportViewController>(name, notificationName, delegate);
}

// The tablet counterpart: the same three arguments go to the tablet screen, and the caller owns
// the result.
std::unique_ptr<ui::ViewController> MendoraExportScreensMaker::makeExportViewControllerIPad(
    const std::string& name, const std::string& notificationName, NewExportViewControllerDelegate& delegate) {
  return std::make_unique<NewExportViewControllerIPad>(name, notificationName, delegate);
}
