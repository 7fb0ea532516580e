// Handing a written file to another program: the desktop's chooser of programs, or the one program
// registered for a kind of link.
#pragma once

#include <memory>
#include <string>

namespace platform {

class DocumentInteractionController;

// Hears how a hand-over ended, once, on the main run loop's thread. Either call may destroy the
// controller that reports it.
class DocumentInteractionDelegate {
 public:
  virtual ~DocumentInteractionDelegate() = default;
  // A program took the file; application names it where the desktop says which ("" from the
  // chooser, which does not tell).
  virtual void documentInteractionController(DocumentInteractionController& controller,
                                             const std::string& application) {
    (void)controller;
    (void)application;
  }
  // The menu went without handing the file over: the person cancelled it or, when the controller
  // answers handOverFailed(), the desktop could not finish the hand-over (logged).
  virtual void documentInteractionControllerDidDismissOpenInMenu(DocumentInteractionController& controller) {
    (void)controller;
  }
};

// One file offered to other programs, with the open-in menu at most once at a time. Main thread
// only.
//
// Without a type the menu is the desktop's chooser of programs, reached through the installed
// desktop portal (OpenFile with "ask"). With the Instagram type the hand-over is limited to the
// program the desktop registers for "instagram:" links, launched with the file's URI at once; the
// caption such a program would take with the file has no desktop counterpart and is not passed.
// The file is never removed here: the receiving program may open it after the hand-over ended.
class DocumentInteractionController {
 public:
  static constexpr char KInstagramPhotoType[] = "com.instagram.photo";

  // The delegate is not owned and outlives the controller; typeIdentifier may be empty.
  DocumentInteractionController(std::string path, std::string typeIdentifier, DocumentInteractionDelegate* delegate);
  ~DocumentInteractionController();
  DocumentInteractionController(const DocumentInteractionController&) = delete;
  DocumentInteractionController& operator=(const DocumentInteractionController&) = delete;

  const std::string& path() const { return m_path; }
  const std::string& typeIdentifier() const { return m_typeIdentifier; }

  // Shows the open-in menu for the file; false (logged, the delegate hears nothing) when no menu
  // could be shown: no portal installed, no program for the type, or this controller's menu is
  // already up.
  bool presentOpenInMenu();
  // Whether presentOpenInMenu could show a menu now; shows nothing and launches nothing.
  bool canPresentOpenInMenu() const;
  // The menu is up: presented, its end not yet reported.
  bool isPresented() const { return m_presented; }
  // The last hand-over ended because the desktop failed (the portal's Response 2, the portal
  // leaving the bus or not answering), not because the person cancelled.
  bool handOverFailed() const { return m_failed; }

 private:
  enum class MenuEnd { Sent, Dismissed, Failed };
  bool presentChooser();
  bool launchLinkHandler();
  // Reports the end to the delegate; nothing of the controller is touched after that.
  void menuEnded(MenuEnd end, const std::string& application);

  std::string m_path;
  std::string m_typeIdentifier;
  DocumentInteractionDelegate* m_delegate;
  bool m_presented = false;
  bool m_failed = false;
  // Answers that arrive after the controller went find out through it.
  std::shared_ptr<DocumentInteractionController*> m_self;
};

}  // namespace platform
