// The host's window: the plug-in's editing screen under the host's bar, from the photo handed over to the output handed back.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "extension/Host/SendalixHostEndSignals.h"
#include "extension/SendalixRenderedContent.h"
#include "platform/AdjustmentData.h"
#include "platform/ContentEditingOutput.h"

namespace sendalix_host {

// The photo a host hands over: its full-size file, an earlier edit's record when the host keeps
// one, where the plug-in renders its output and what the host does with it.
struct HostPhoto {
  std::string fullSizeImagePath;
  std::optional<platform::AdjustmentData> earlierAdjustment;
  std::string renderedContentPath;
  sendalix::RenderedContent renderedContent = sendalix::RenderedContent::Photo;
};

// How one edit in the host's window ended: the window could not be made, Cancel, or the window
// closed or Done handed back output (null when the window was closed).
struct HostEdit {
  bool windowMade = false;
  bool cancelled = false;
  std::shared_ptr<const platform::ContentEditingOutput> output;
};

// What may end an edit from outside its window: the host that started this process going away
// (this process's end of a pipe to or from it), and this process asked to end (SIGTERM, SIGINT,
// SIGHUP), the signals caught by the caller, who keeps them caught until it has taken the output,
// so that none ends the process while the output is written.
struct OutsideEnds {
  std::optional<int> hostConnection;
  const EndSignals* endSignals = nullptr;
};

// Runs the plug-in's editing screen on the photo in a window of its own under the host's bar
// until Cancel, Done or the window is closed; the caller has prepared the process
// (preparePlugInProcess). The plug-in is asked whether it resumes the earlier edit; it gets the
// photo as it is in either case, since a host keeps no original to hand over in its place.
// Prints the markers "edit cancelled" on Cancel, "edit handing back" when Done begins and "edit
// handed back" once the window has closed with the plug-in's output; the caller says how the
// output was taken. Either outside end ends the edit as closing the window does, except that
// a Done that has begun finishes its hand-back when this process is asked to end (it takes well
// under a second; a host that has gone takes nothing back).
HostEdit editInHostWindow(const HostPhoto& photo, const OutsideEnds& outsideEnds);

}  // namespace sendalix_host
