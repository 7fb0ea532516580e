// Ending the process at once when its X connection breaks.
#include "platform/ui/DisplayConnectionLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace ui {
namespace {

constexpr int KDisplayLostStatus = 1;

int endAtOnce(Display*) {
  static const char KMessage[] = "The connection to the display is lost.\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, KMessage, std::strlen(KMessage));
  ::_exit(KDisplayLostStatus);
}

}  // namespace

void endAtOnceWhenTheDisplayGoes() { XSetIOErrorHandler(endAtOnce); }

}  // namespace ui
