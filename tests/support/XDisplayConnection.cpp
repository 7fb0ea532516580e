// Reading window properties and sending window-manager requests with Xlib.
#include "tests/support/XDisplayConnection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace testsupport {
namespace {

// Xlib's default handler ends the process on any error; a test asks about windows that may have
// gone, and the request's own answer says so.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// XOpenDisplay yields null when the display cannot be opened; operator bool reports that, and the
// other methods take a non-null connection as given. Xlib's error handler is process-wide, so it
// is set even when opening failed.
XDisplayConnection::XDisplayConnection(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
  XSetErrorHandler(ignoreXError);
}

XDisplayConnection::~XDisplayConnection() {
  if (m_display != nullptr) XCloseDisplay(m_display);
}

unsigned long XDisplayConnection::rootWindow() const { return DefaultRootWindow(m_display); }

unsigned long XDisplayConnection::atom(const std::string& name) const {
  return XInternAtom(m_display, name.c_str(), False);
}

// Asks for at most 1024 32-bit units without deleting the property; any further items are reported
// in left and dropped, and a property in 8- or 16-bit format comes back empty.
std::vector<unsigned long> XDisplayConnection::property(unsigned long window, const std::string& name) const {
  constexpr long KMostItems = 1024;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(m_display, window, atom(name), 0, KMostItems, False, AnyPropertyType, &type,
                                        &format, &count, &left, &data);
  std::vector<unsigned long> items;
  // Xlib hands 32-bit items over as longs.
  if (status == Success && format == 32 && data != nullptr) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  // Freed whatever the format was, since Xlib may hand data back for a property this method does
  // not take.
  if (data != nullptr) XFree(data);
  return items;
}

std::optional<XWindowSize> XDisplayConnection::size(unsigned long window) const {
  XWindowAttributes attributes{};
  // With errors ignored, a gone window shows only as the zero status here.
  if (XGetWindowAttributes(m_display, window, &attributes) == 0) return std::nullopt;
  return XWindowSize{attributes.width, attributes.height};
}

void XDisplayConnection::askWindowManager(unsigned long window, const std::string& message,
                                          const std::vector<long>& items) {
  // Value-initialised, so items not given stay zero; items past the fifth are dropped.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(message);
  event.xclient.format = 32;
  std::copy_n(items.begin(), std::min<size_t>(items.size(), 5), event.xclient.data.l);
  // Propagate False with both substructure masks on the root, so the event goes to whoever
  // selected them there, the window manager. XFlush makes the request leave now instead of waiting
  // in Xlib's buffer for a later request.
  XSendEvent(m_display, rootWindow(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(m_display);
}

}  // namespace testsupport
