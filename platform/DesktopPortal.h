// The desktop portal on the session bus: mail with an attachment and hand-overs to other programs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How a portal request ended, as the portal's Response signal numbers it.
enum class PortalResponse { Done = 0, Cancelled = 1, Other = 2 };

// The window a portal dialog belongs to: an X11 window's id, or none where the window system has no
// id the portal understands.
struct PortalParentWindow {
  std::optional<unsigned long> x11WindowId;

  // The portal's parent-window text: "x11:<id in hex>", or empty.
  std::string handle() const;
};

// A client of org.freedesktop.portal.Desktop on the session bus. It talks only to the real service
// (started by the bus where the desktop installs it) and never stands in for one: without it every
// request completes with Other at once and logs why.
//
// Each request ends exactly once: its completion runs on the main run loop's thread with the
// portal's answer, or with Other when the call fails, the portal leaves the bus, the answer does not
// come within the bound, or the client is destroyed first. The bus traffic runs on a thread of the
// client's own, so the caller's run loop never has to drive GLib's.
class DesktopPortal {
 public:
  using Completion = std::function<void(PortalResponse)>;

  // Connects to the session bus named by the environment. answerBoundSeconds is how long a request
  // waits for the portal's answer; choosers and mail programs are people's time, so the default is
  // long.
  explicit DesktopPortal(double answerBoundSeconds = 600);
  ~DesktopPortal();
  DesktopPortal(const DesktopPortal&) = delete;
  DesktopPortal& operator=(const DesktopPortal&) = delete;

  // Whether the portal offers its Email interface. Blocks for at most a few seconds.
  bool canSendMail();

  // Opens the user's mail program with a message holding subject, body and the file as attachment
  // (an empty path attaches nothing).
  void composeEmail(const std::string& subject, const std::string& body, const std::string& attachmentPath,
                    const PortalParentWindow& parent, Completion completion);
  // The same message addressed to the recipients (the portal's "addresses").
  void composeEmail(const std::vector<std::string>& recipients, const std::string& subject, const std::string& body,
                    const std::string& attachmentPath, const PortalParentWindow& parent, Completion completion);
  // Opens the file in its program, or with ask in the desktop's chooser of programs.
  void openFile(const std::string& path, bool ask, const PortalParentWindow& parent, Completion completion);
  // Opens a link (never a file: link) in the program taking its scheme; the text is passed unchanged.
  void openURI(const std::string& uri, const PortalParentWindow& parent, Completion completion);
  // Shows the folder holding the file in the file manager.
  void openDirectory(const std::string& path, const PortalParentWindow& parent, Completion completion);

  // The client the program installed for its life at launch (tests install their own), or null
  // where none is. The caller keeps the installed client alive; null uninstalls it.
  static DesktopPortal* shared();
  static void install(DesktopPortal* portal);

 private:
  class Connection;
  std::unique_ptr<Connection> m_connection;
};

}  // namespace platform
