// A test's own connection to an X display: what the window manager publishes on its windows read back, and requests made to it as a window's program makes them.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace testsupport {

// A window's inside size on the X display, in pixels.
struct XWindowSize {
  int width = 0, height = 0;
  bool operator==(const XWindowSize&) const = default;
};

// Opened by the constructor, closed with the object. X errors (a window gone between two
// requests) are not fatal: the request that met one answers nothing.
class XDisplayConnection {
 public:
  explicit XDisplayConnection(const std::string& display);
  ~XDisplayConnection();
  XDisplayConnection(const XDisplayConnection&) = delete;
  XDisplayConnection& operator=(const XDisplayConnection&) = delete;

  explicit operator bool() const { return m_display != nullptr; }
  unsigned long rootWindow() const;
  unsigned long atom(const std::string& name) const;
  // The items of a property in 32-bit format (windows, atoms, cardinals); empty when the window
  // has no such property or is gone.
  std::vector<unsigned long> property(unsigned long window, const std::string& name) const;
  // The window's size inside its frame; nullopt when it is gone.
  std::optional<XWindowSize> size(unsigned long window) const;
  // A client message about the window to the window manager (sent to the root window, as the
  // window manager protocol asks of a window's own program), with up to five items.
  void askWindowManager(unsigned long window, const std::string& message, const std::vector<long>& items);

 private:
  _XDisplay* m_display;
};

}  // namespace testsupport
